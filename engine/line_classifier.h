// Gives every line of the current posting its flags.
#pragma once

#include <string>

namespace lw {

struct ConversionRun;

void MarkBlankLines(ConversionRun& run);
void ClassifyLines(ConversionRun& run);
// Step of ClassifyLines: with Cursor on the line and `normalized` its squeezed
// text, takes TitleLine away again from a capitalised line that is not a title.
void RefineTitle(ConversionRun& run, const std::string& normalized);
// Keeps only the bits 2, 4, 8 and 16 of Posting line `line`.
void ClearTitleFlag(ConversionRun& run, int line);

}  // namespace lw
