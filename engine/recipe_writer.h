// Writes the recipe the window shows as Meal-Master text into run.Output.
#pragma once

#include <string>
#include <string_view>

#include "engine/text_code.h"

namespace lw {

struct ConversionRun;

// Width of an output line; longer texts are wrapped at a blank. This width and
// every column of the writer count characters in the posting's code (so a
// UTF-8 letter of two bytes takes one column, as a reader shows it), and no
// wrap splits a character.
inline constexpr int kOutputWidth = 80;

void WriteRecipe(ConversionRun& run);
void AppendOutputLine(ConversionRun& run, std::string_view text);
std::string FormatSectionHeading(std::string_view text, TextCode code = TextCode::Windows1252);

}  // namespace lw
