// The fields of a recipe that the Meal-Master handler unpacked. Such a recipe
// already says what its fields are: the title, categories and yield are taken
// as it gives them and the ingredients by their columns, so that the recipe
// written again reads back with the fields it came with.
#pragma once

#include <string>

namespace lw {

struct ConversionRun;

// The recipe being extracted comes from an unpacked Meal-Master posting (the
// handler lets nothing else of such a posting through).
bool IsUnpackedMealMaster(const ConversionRun& run);

// Each takes its field from the first line flagged for it, as the field
// extraction does, and falls back to the same values and checks.
void TakeMealMasterYield(ConversionRun& run);
void TakeMealMasterCategories(ConversionRun& run);
void TakeMealMasterTitle(ConversionRun& run);
// Stores one unpacked ingredient line: amount, unit and text as the columns
// give them, a heading ('NAME:') as it stands. A line that is not in the
// columns is read by the free-text rules.
void StoreMealMasterIngredient(ConversionRun& run, const std::string& line);

}  // namespace lw
