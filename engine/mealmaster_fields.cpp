#include "engine/mealmaster_fields.h"

#include <optional>

#include "engine/field_extraction.h"
#include "engine/mealmaster_layout.h"
#include "engine/port/main_window_port.h"
#include "engine/run_state.h"
#include "engine/text_helpers.h"

namespace lw {

namespace {

constexpr const char* kNone = "NONE";
constexpr const char* kDefaultYield = "1";

// The text after the label ("Categories:", "Yield:", "Servings:").
std::string TextAfterLabel(const std::string& line) {
  const size_t colon = line.find(':');
  return colon == std::string::npos ? TrimBlanks(line) : TrimBlanks(line.substr(colon + 1));
}

// The first line of the recipe flagged `flag` whose text after its label is
// not empty, and that text; 0 when there is none. A recipe range can hold
// the header lines of a recipe before it that has no ingredients: an empty
// line there gives way to the next one.
int FirstLineWithText(ConversionRun& run, int flag, std::string& text) {
  for (int line = 1; line <= run.RecipeLineCount; ++line) {
    if ((run.Recipe.Flags(line) & flag) == 0) continue;
    text = TextAfterLabel(run.Recipe.Line(line));
    if (!text.empty()) return line;
    // A label with nothing after it says nothing: not even in the directions.
    MarkTaken(run, line, flag);
  }
  text.clear();
  return 0;
}

// The title line of the recipe: the nearest one at or above its first
// ingredient line (or above its end, when it has none), else the first one;
// 0 when there is none.
int TitleLineOf(const ConversionRun& run) {
  int nearest = 0;
  for (int line = 1; line <= run.RecipeLineCount; ++line) {
    if (run.Recipe.Has(line, TitleLine)) nearest = line;
    if (run.Recipe.Has(line, IngredientLine)) break;
  }
  if (nearest != 0) return nearest;
  for (int line = 1; line <= run.RecipeLineCount; ++line)
    if (run.Recipe.Has(line, TitleLine)) return line;
  return 0;
}

}  // namespace

bool IsUnpackedMealMaster(const ConversionRun& run) {
  return run.IsMealMaster;
}

void TakeMealMasterYield(ConversionRun& run) {
  std::string yield;
  const int line = FirstLineWithText(run, YieldLine, yield);
  if (line != 0) MarkTaken(run, line, YieldLine);
  run.Current.yield = yield.empty() ? std::string(kDefaultYield) : std::move(yield);
}

void TakeMealMasterCategories(ConversionRun& run) {
  std::string categories;
  const int line = FirstLineWithText(run, CategoryLine, categories);
  if (line == 0) {
    run.Current.categories = kNone;
    if (run.SwitchOn(option::kNoCategories)) run.StopForEdit = true;
    return;
  }
  run.Current.categories = std::move(categories);
  MarkTaken(run, line, CategoryLine);
}

void TakeMealMasterTitle(ConversionRun& run) {
  const int line = TitleLineOf(run);
  // The handler has cut the "Title:" label off the line already.
  std::string title = line == 0 ? std::string() : TrimBlanks(run.Recipe.Line(line));
  if (line != 0) MarkTaken(run, line, TitleLine);
  if (title.empty()) {
    run.Current.title = kNone;
    if (run.SwitchOn(option::kNoTitle)) run.StopForEdit = true;
    return;
  }
  run.Current.title = std::move(title);
}

void StoreMealMasterIngredient(ConversionRun& run, const std::string& line) {
  // Read in place; only the row's own strings are made.
  std::optional<MealMasterEntryView> entry = ReadMealMasterEntry(line);
  if (!entry) {
    const size_t first = line.find_first_not_of(' ');
    const std::string_view text =
        first == std::string::npos
            ? std::string_view()
            : std::string_view(line).substr(first, line.find_last_not_of(' ') - first + 1);
    // A heading that names nothing (a rule of dashes) is no ingredient.
    if (text.size() < 2) return;
    // Not in the columns: read by the free-text rules, whatever it ends in
    // (the handler puts the headings it unwraps in the columns).
    StoreIngredient(run, line);
    return;
  }
  if (entry->amount.empty() && entry->unit.empty() && entry->text.empty()) return;
  IngredientRow& row = run.RowBuffer;
  SetRowText(row.amount, entry->amount);
  SetRowText(row.measure, entry->unit);
  SetRowText(row.ingredient, entry->text);
  StoreIngredientRow(run, row);
}

}  // namespace lw
