// Extracts title, categories, yield, ingredient rows and directions of the
// recipe in run.Recipe, runs the checks and decides whether to pause.
#pragma once

#include <string>

namespace lw {

struct ConversionRun;
struct IngredientRow;

void ParseRecipe(ConversionRun& run);
void ExtractYield(ConversionRun& run);
void ExtractCategories(ConversionRun& run);
void ExtractTitle(ConversionRun& run);
void GatherLines(ConversionRun& run);
void StoreIngredient(ConversionRun& run, const std::string& line);
// Adds the row as the next ingredient of the recipe and runs the amount check
// on it (when InvalidAmount is on).
void StoreIngredientRow(ConversionRun& run, IngredientRow row);
// The amount check: an amount fails when it is not empty and not one that a
// Meal-Master reader takes in its seven columns.
bool AmountFails(const std::string& amount);

}  // namespace lw
