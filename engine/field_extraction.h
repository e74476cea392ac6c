// Builds the current recipe (run.Current) from the recipe lines in
// run.Recipe: title, categories, yield, ingredient rows and directions; runs
// the checks and decides whether to pause.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lw {

struct ConversionRun;
struct IngredientRow;

void ParseRecipe(ConversionRun& run);
// The input line a recipe is found by: that of its first ingredient line, or
// of its first line from the input when no ingredient line came from it; 0
// when none did (a rebuilt posting).
int64_t RecipeInputLine(const ConversionRun& run);
void ExtractYield(ConversionRun& run);
void ExtractCategories(ConversionRun& run);
void ExtractTitle(ConversionRun& run);
void GatherLines(ConversionRun& run);
void StoreIngredient(ConversionRun& run, const std::string& line);
// Adds a copy of the row as the next ingredient of the recipe (giving it its
// ix) and runs the amount check on it (when InvalidAmount is on). The row is
// built in run.RowBuffer as a rule, whose buffers serve every row.
void StoreIngredientRow(ConversionRun& run, IngredientRow& row);
// Sets a text of a row, in the buffer the field has.
void SetRowText(std::optional<std::string>& field, std::string_view text);
// The amount check: an amount fails when it is not empty and not one that a
// Meal-Master reader takes in its seven columns.
bool AmountFails(const std::string& amount);

// The recipe line gave one of the recipe's fields (the flag `flag`): it loses
// the flag and gains BlankLine, so that it does not also reach the
// directions.
void MarkTaken(ConversionRun& run, int line, int flag);
// The title's last steps: "No." and what follows cut off when RemoveNo is on,
// blanks squeezed, cut to the title width; "NONE" when nothing is left.
std::string FinishTitle(ConversionRun& run, std::string title);

}  // namespace lw
