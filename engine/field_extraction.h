// Extracts title, categories, yield, ingredient rows and directions of the
// recipe in run.Recipe, runs the checks and decides whether to pause.
#pragma once

#include <string>

namespace lw {

struct ConversionRun;

void ParseRecipe(ConversionRun& run);
void ExtractYield(ConversionRun& run);
void ExtractCategories(ConversionRun& run);
void ExtractTitle(ConversionRun& run);
void GatherLines(ConversionRun& run);
void StoreIngredient(ConversionRun& run, const std::string& line);

}  // namespace lw
