// Writes the recipe the window shows as Meal-Master text into run.Output.
#pragma once

#include <string>
#include <string_view>

namespace lw {

struct ConversionRun;

// Width of an output line; longer texts are wrapped at a blank.
inline constexpr int kOutputWidth = 80;

void WriteRecipe(ConversionRun& run);
void AppendOutputLine(ConversionRun& run, std::string_view text);
std::string FormatSectionHeading(std::string_view text);

}  // namespace lw
