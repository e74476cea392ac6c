// Copies Meal-Master recipes of a posting through to the output file, or
// unpacks them into flagged lines for editing.
#pragma once

#include <string>
#include <string_view>

namespace lw {

struct ConversionRun;

void HandleMealMasterPosting(ConversionRun& run);
// 'MMMMM-----FILLING-----' -> 'FILLING:'
std::string UnwrapSectionHeading(std::string_view line);

}  // namespace lw
