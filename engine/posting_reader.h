// Turns the input file into postings.
#pragma once

#include <string>

namespace lw {

struct ConversionRun;

// The next line of the input file without its line end; after a read failure
// an empty text with run.Aborted = 1.
std::string ReadInputLine(ConversionRun& run);
// Fills run.Posting with the next posting (or, while Reconverting, only turns
// the rebuilt posting's last line into its end line).
void ReadNextPosting(ConversionRun& run);

}  // namespace lw
