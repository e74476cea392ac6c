#include "engine/mealmaster_handler.h"

#include <cstddef>
#include <string>
#include <vector>

#include "engine/run_state.h"
#include "engine/text_helpers.h"
#include "ui/port/main_window_port.h"
#include "ui/port/messages.h"

namespace lw {

namespace {

// Header lines: the current form and the older one of Meal-Master before v8.
constexpr std::string_view kHeaderNew = "MMMMM----- RECIPE VIA MEAL-MASTER";
constexpr std::string_view kHeaderOld = "---------- RECIPE VIA MEAL-MASTER";
constexpr std::string_view kEndLine = "MMMMM";
constexpr std::string_view kOldEndLine = "-----";
constexpr std::string_view kHeadingStart = "MMMMM-----";
constexpr std::string_view kDashes = "-----";
// Where a heading's name starts: everything before it is the "MMMMM" marker.
constexpr size_t kHeadingNameStart = 5;  // zero-based position 6

constexpr std::string_view kTitleLabel = "TITLE:";
constexpr std::string_view kCategoriesLabel = "CATEGORIES:";
constexpr std::string_view kYieldLabel = "YIELD:";
// Meal-Master v7 and earlier label the yield line "Servings:".
constexpr std::string_view kServingsLabel = "SERVINGS:";

// The stages of unpacking one recipe.
enum class Mode { BeforeTitle, BeforeCategories, BeforeYield, AfterYield, Ingredients, Directions };

std::string_view Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool BeginsWithLabel(std::string_view trimmed, std::string_view label) {
  return StartsWith(ToUpper(trimmed.substr(0, label.size())), label);
}

// A header must start in the first column; whatever follows its first 33
// characters (version, trade mark) does not matter.
bool IsHeader(std::string_view line) {
  std::string head = ToUpper(line.substr(0, kHeaderNew.size()));
  return head == kHeaderNew || head == kHeaderOld;
}

bool IsEndLine(std::string_view line) {
  std::string_view t = Trimmed(line);
  return t == kEndLine || t == kOldEndLine;
}

// The middle character of a heading line: position length / 2 rounded to a
// whole number, halves to the even neighbour, counted from 1.
char MiddleCharacter(std::string_view trimmed) {
  size_t half = trimmed.size() / 2;
  size_t pos = half;
  if (trimmed.size() % 2 == 1 && half % 2 == 1) pos = half + 1;
  if (pos < 1) return '\0';
  return trimmed[pos - 1];
}

// A heading whose name is short sits off the middle of its line: our own
// writer pads "SAUCE" to 'MMMMM' + 20 dashes + 'SAUCE' + 20 dashes, whose
// middle character is a dash. Such a line still names a section, so a name
// anywhere after the leading "MMMMM" counts as well as a name in the middle.
bool HasNameAfterMarks(std::string_view trimmed) {
  constexpr size_t kMarks = 5;  // the leading "MMMMM"
  return trimmed.find_first_not_of('-', kMarks) != std::string_view::npos;
}

bool IsSectionHeading(std::string_view trimmed) {
  return StartsWith(trimmed, kHeadingStart) && EndsWith(trimmed, kDashes) &&
         (MiddleCharacter(trimmed) != '-' || HasNameAfterMarks(trimmed));
}

// After a blank line inside the ingredients: true when the next line does not
// look like a heading or a rule of dashes, so the directions begin. The middle
// character here is the one at position length / 2 rounded down. A single
// character is its own middle; an empty line decides nothing, so the
// ingredients go on and the next blank line looks again at what follows.
bool DirectionsFollow(std::string_view next_line) {
  std::string_view w = Trimmed(next_line);
  if (w.empty()) return false;
  size_t pos = w.size() < 2 ? 1 : w.size() / 2;
  return !StartsWith(w, kHeadingStart) && !EndsWith(w, kDashes) && w[pos - 1] != '-';
}

// The posting's last line holds the separator; a recipe never runs past it.
bool AtPostingEnd(const ConversionRun& run, int line) {
  return line >= run.LineCount || (run.Posting.Flags(line) & PostingEnd) != 0;
}

// Writes the recipe starting at the header on Cursor to the output file,
// lines beginning with "-----" in their "MMMMM" form, and then takes its lines
// out of the posting. The lines are removed only once the file has taken
// them, so that a failed write leaves the recipe in the posting (and in any
// leftover saved from it). False when the write failed.
bool CopyRecipeThrough(ConversionRun& run) {
  std::vector<std::string> lines;
  int line = run.Cursor;
  int taken = 0;
  std::string last = run.Posting.Line(line);
  while (!IsEndLine(last)) {
    if (AtPostingEnd(run, line)) {
      // No end line before the posting ends: close the recipe ourselves.
      lines.emplace_back(kEndLine);
      break;
    }
    std::string text = run.Posting.Line(line);
    if (StartsWith(text, kOldEndLine)) text.replace(0, kOldEndLine.size(), kEndLine);
    lines.push_back(text);
    last = std::move(text);
    ++line;
    ++taken;
  }

  for (const std::string& text : lines) run.OutFile.WriteLine(text);
  run.OutFile.Flush();
  if (run.OutFile.Failed()) {
    run.WriteError = msg::MealMasterNotCopied(run.OutFile.ErrorText());
    return false;
  }
  for (int i = 0; i < taken; ++i) DeleteLine(run);
  ++run.Stats.MealMasterCopied;
  return true;
}

// Gives the lines of the recipe starting at the header on Cursor the flags of
// a recipe found in free text. Leaves Cursor on the line after its end line,
// or on the posting's last line when it has none; the recipe's last line then
// keeps the flags the walk gave it, so no line of its directions is lost.
void UnpackRecipe(ConversionRun& run) {
  Mode mode = Mode::BeforeTitle;
  std::string previous = run.Posting.Line(run.Cursor);
  for (;;) {
    if (IsEndLine(previous)) {
      run.Posting.SetFlags(run.Cursor - 1, BlankLine);
      return;
    }
    if (AtPostingEnd(run, run.Cursor)) return;

    const int at = run.Cursor;
    const std::string text = run.Posting.Line(at);
    const std::string_view v = Trimmed(text);
    run.Posting.SetFlags(at, BlankLine);
    if (!v.empty()) {
      switch (mode) {
        case Mode::BeforeTitle:
          if (BeginsWithLabel(v, kTitleLabel)) {
            run.Posting.SetLine(at, std::string(v.substr(kTitleLabel.size())));
            run.Posting.SetFlags(at, TitleLine);
            mode = Mode::BeforeCategories;
          }
          break;
        case Mode::BeforeCategories:
          if (BeginsWithLabel(v, kCategoriesLabel)) {
            run.Posting.SetFlags(at, CategoryLine);
            mode = Mode::BeforeYield;
          }
          break;
        case Mode::BeforeYield:
          if (BeginsWithLabel(v, kYieldLabel) || BeginsWithLabel(v, kServingsLabel)) {
            run.Posting.SetFlags(at, YieldLine);
            mode = Mode::AfterYield;
          }
          break;
        case Mode::AfterYield:
          break;
        case Mode::Ingredients:
          // Unwrapped from the trimmed line: blanks around a heading would
          // otherwise shift its name or end up before the colon.
          if (IsSectionHeading(v)) run.Posting.SetLine(at, UnwrapSectionHeading(v));
          run.Posting.SetFlags(at, IngredientLine);
          break;
        case Mode::Directions:
          run.Posting.SetFlags(at, 0);
          break;
      }
    } else if (mode == Mode::Ingredients) {
      if (DirectionsFollow(run.Posting.Line(at + 1))) mode = Mode::Directions;
    } else if (mode == Mode::AfterYield) {
      mode = Mode::Ingredients;
    }
    previous = run.Posting.Line(at);
    run.Cursor = at + 1;
  }
}

}  // namespace

std::string UnwrapSectionHeading(std::string_view line) {
  std::string name;
  if (line.size() > kHeadingNameStart) {
    for (char c : line.substr(kHeadingNameStart)) {
      if (c != '-') name += c;
    }
  }
  name += ':';
  return name;
}

void HandleMealMasterPosting(ConversionRun& run) {
  run.IsMealMaster = 0;
  run.Cursor = 1;
  while (run.Cursor <= run.LineCount) {
    run.Posting.SetFlags(run.Cursor, BlankLine);
    // The end line holds the separator and can only look like a header when
    // the separator is one; a recipe cannot start there.
    if (run.Cursor < run.LineCount && IsHeader(run.Posting.Line(run.Cursor))) {
      run.IsMealMaster = -1;
      if (run.Port.OptionOn(option::kEditMealMaster)) {
        UnpackRecipe(run);
      } else if (!CopyRecipeThrough(run)) {
        return;  // the run ends with run.WriteError
      }
      continue;
    }
    ++run.Cursor;
  }
}

}  // namespace lw
