#include "engine/mealmaster_handler.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/mealmaster_layout.h"
#include "engine/port/main_window_port.h"
#include "engine/port/messages.h"
#include "engine/run_state.h"
#include "engine/text_code.h"
#include "engine/text_helpers.h"

namespace lw {

namespace {

constexpr std::string_view kEndLine = "MMMMM";
constexpr std::string_view kOldEndLine = "-----";
constexpr std::string_view kHeadingStart = "MMMMM-----";
constexpr std::string_view kDashes = "-----";
constexpr std::string_view kHeadingMarks = "MMMMM-";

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

// A line of blanks only, TABs and other control characters among them, is
// as empty as an empty line: it ends the ingredients like one.
bool IsBlankOnly(std::string_view line) {
  for (char c : line)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

// An ingredient line as Meal-Master writes it: an entry in the fixed
// columns, a continuation, or two of them side by side.
bool IsInColumns(std::string_view line, TextCode code) {
  const std::string_view left = SplitMealMasterColumns(line, code).first;
  return IsContinuationEntry(left) || IsMealMasterEntry(left);
}

// Where the label of a header line ends ("      Title:" has its colon in
// column 12); a recipe whose header lines stand one column left of it has
// its ingredient lines one column left as well.
constexpr size_t kLabelColon = 11;

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Compared in place, without case. The labels are ASCII, and no byte above
// 127 has an ASCII letter for its capital, so ASCII case is enough.
bool BeginsWithLabel(std::string_view trimmed, std::string_view label) {
  if (trimmed.size() < label.size()) return false;
  for (size_t i = 0; i < label.size(); ++i) {
    const char c = trimmed[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != label[i]) return false;
  }
  return true;
}

// A rule without a name inside the ingredients: "MMMMM" and dashes, or
// dashes alone. It divides sections like a heading and names none.
bool IsUnnamedRule(std::string_view trimmed) {
  if (StartsWith(trimmed, kHeadingMarks))
    return trimmed.find_first_not_of('-', kHeadingMarks.size() - 1) == std::string_view::npos;
  return trimmed.size() > kDashes.size() &&
         trimmed.find_first_not_of('-') == std::string_view::npos;
}

// A line that opens a new section of the ingredients.
bool IsSectionBreak(std::string_view trimmed) {
  return MealMasterHeadingNameView(trimmed).has_value() || IsUnnamedRule(trimmed);
}

// After a blank line inside the ingredients: true when the next line does not
// look like a heading or a rule of dashes, so the directions begin. The middle
// character here is the one at position length / 2 rounded down, counted in
// characters of the posting's code. A single character is its own middle; an
// empty line decides nothing, so the ingredients go on and the next blank
// line looks again at what follows.
bool DirectionsFollow(std::string_view next_line, TextCode code) {
  std::string_view w = Trimmed(next_line);
  if (IsBlankOnly(w)) return false;
  if (IsSectionBreak(w)) return false;
  const size_t length = CharCount(w, code);
  const size_t pos = length < 2 ? 1 : length / 2;
  return !StartsWith(w, kHeadingStart) && !EndsWith(w, kDashes) &&
         w[CharOffset(w, pos - 1, code)] != '-';
}

// The posting's last line holds the separator; a recipe never runs past it.
bool AtPostingEnd(const ConversionRun& run, int line) {
  return line >= run.LineCount || (run.Posting.Flags(line) & PostingEnd) != 0;
}

// True when an end line follows `line` before the next header or the
// posting's end.
bool EndLineFollows(const ConversionRun& run, int line) {
  for (int i = line + 1; !AtPostingEnd(run, i); ++i) {
    const std::string& text = run.Posting.Line(i);
    if (IsMealMasterEndLine(text)) return true;
    if (IsMealMasterHeader(text)) return false;
  }
  return false;
}

// The line ends the recipe: an end line, or a rule of dashes where no end line
// follows before the next recipe (archives that close each recipe so).
// Whether the next line that is not blank is a Categories, Yield or
// Servings line: a blank line inside the header lines does not end them.
bool HeaderLineFollows(const ConversionRun& run, int line) {
  for (int i = line + 1; !AtPostingEnd(run, i); ++i) {
    const std::string_view v = Trimmed(run.Posting.Line(i));
    if (IsBlankOnly(v)) continue;
    return BeginsWithLabel(v, kCategoriesLabel) || BeginsWithLabel(v, kYieldLabel) ||
           BeginsWithLabel(v, kServingsLabel);
  }
  return false;
}

bool EndsRecipe(const ConversionRun& run, int line) {
  const std::string& text = run.Posting.Line(line);
  if (IsMealMasterEndLine(text)) return true;
  return IsDashRule(text) && !EndLineFollows(run, line);
}

// Only a line whose first byte other than a blank is 'M', 'm' or '-' can be
// a header, an end line, a rule of dashes, an old end line or a section
// heading or rule: the recipe walks take every other line without testing it
// for each of them.
bool MayMarkRecipe(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const char c = line[first];
  return c == 'M' || c == 'm' || c == '-';
}

// The recipe has no end line and stops before this line: the posting's end or
// the next recipe's header.
bool StopsRecipe(const ConversionRun& run, int line) {
  return AtPostingEnd(run, line) || IsMealMasterHeader(run.Posting.Line(line));
}

// Writes the recipe starting at the header on Cursor to the output file,
// lines beginning with "-----" in their "MMMMM" form (an end line of dashes
// becomes "MMMMM"), and then takes its lines out of the posting. Until the
// output file has taken them, the posting stays among the input kept for a
// failed write (PassPostingOutput); a write that has failed already leaves
// the recipe in the posting (and in any leftover saved from it). False when
// writing failed.
bool CopyRecipeThrough(ConversionRun& run) {
  const int header = run.Cursor;
  int taken = 0;
  for (int line = header;; ++line) {
    if (line > header && !MayMarkRecipe(run.Posting.Line(line))) {
      // Neither a header nor an end line: only the posting's end stops here.
      if (AtPostingEnd(run, line)) {
        run.OutFile.WriteLine(kEndLine);
        break;
      }
      run.OutFile.WriteLine(run.Posting.Line(line));
      ++taken;
      continue;
    }
    if (line > header && StopsRecipe(run, line)) {
      // No end line before the posting ends: close the recipe ourselves.
      run.OutFile.WriteLine(kEndLine);
      break;
    }
    const std::string& text = run.Posting.Line(line);
    const bool end = line > header && EndsRecipe(run, line);
    if (end && IsDashRule(text)) {
      run.OutFile.WriteLine(kEndLine);
    } else if (line == header && !text.empty() && text[0] == ' ') {
      // A reader looks for a header in column 1 only.
      std::string_view from_one(text);
      from_one.remove_prefix(1);
      if (StartsWith(from_one, kOldEndLine)) {
        run.OutFile.Write(kEndLine);
        from_one.remove_prefix(kOldEndLine.size());
      }
      run.OutFile.WriteLine(from_one);
    } else if (StartsWith(text, kOldEndLine)) {
      run.OutFile.Write(kEndLine);
      run.OutFile.WriteLine(std::string_view(text).substr(kOldEndLine.size()));
    } else {
      run.OutFile.WriteLine(text);
    }
    ++taken;
    if (end) break;
  }

  if (!PassPostingOutput(run)) {
    run.WriteError = msg::MealMasterNotCopied(run.OutFile.ErrorText());
    return false;
  }
  DeleteLines(run, taken);
  ++run.Stats.MealMasterCopied;
  return true;
}

// A line of the ingredients that is not in the columns starts the
// directions when no line in the columns follows it before the next blank
// line: directions that follow the list without a blank line between, or
// after a line of blanks only. A line out of the columns between entries
// ('1 cup milk:') is an ingredient written by hand, read by the free-text
// rules.
bool StartsDirections(const ConversionRun& run, int line) {
  if (IsInColumns(run.Posting.Line(line), run.PostingCode)) return false;
  for (int at = line + 1; !AtPostingEnd(run, at); ++at) {
    const std::string& text = run.Posting.Line(at);
    if (IsBlankOnly(text)) return true;
    if (MayMarkRecipe(text) &&
        (IsMealMasterHeader(text) || EndsRecipe(run, at) || IsSectionBreak(Trimmed(text))))
      return true;
    if (IsInColumns(text, run.PostingCode)) return false;
  }
  return true;
}

// Rewrites the section of ingredient lines that starts at Cursor as one
// ingredient a line: the left column of every line first, then the right
// column (Meal-Master fills the left column with the first half), each
// continuation ('-' in the text column) joined to the ingredient it
// continues. Leaves Cursor on the first line after the section.
void UnfoldSection(ConversionRun& run) {
  const int first = run.Cursor;
  int last = first;
  for (int next = first + 1; !AtPostingEnd(run, next); ++next) {
    const std::string& line = run.Posting.Line(next);
    const std::string_view t = Trimmed(line);
    if (IsBlankOnly(t)) break;
    if (MayMarkRecipe(t) &&
        (IsMealMasterHeader(line) || IsSectionBreak(t) || EndsRecipe(run, next)))
      break;
    if (StartsDirections(run, next)) break;
    last = next;
  }

  // The section's lines, copied once: the rows are read from the copy while
  // they are written over the lines. The buffers are the run's, kept from
  // section to section.
  SectionBuffers& buffers = run.Sections;
  size_t size = 0;
  for (int i = first; i <= last; ++i) size += run.Posting.Line(i).size();
  std::string& section = buffers.section;
  section.clear();
  section.reserve(size);  // no growing below: the views into it stay valid
  for (int i = first; i <= last; ++i) section += run.Posting.Line(i);

  std::vector<std::pair<std::string_view, int64_t>>& left = buffers.left;
  std::vector<std::pair<std::string_view, int64_t>>& right = buffers.right;
  left.clear();
  right.clear();
  size_t at = 0;
  for (int i = first; i <= last; ++i) {
    const std::string_view line = std::string_view(section).substr(at, run.Posting.Line(i).size());
    at += line.size();
    const auto [l, r] = SplitMealMasterColumns(line, run.PostingCode);
    if (!Trimmed(l).empty()) left.emplace_back(l, run.Posting.Origin(i));
    if (!Trimmed(r).empty()) right.emplace_back(r, run.Posting.Origin(i));
  }
  left.insert(left.end(), right.begin(), right.end());

  std::vector<SectionRow>& rows = buffers.rows;
  rows.clear();
  rows.reserve(left.size());
  for (const auto& [text, origin] : left) {
    if (IsContinuationEntry(text) && !rows.empty()) {
      SectionRow& row = rows.back();
      row.joined = JoinContinuation(row.Text(), ContinuationText(text));
      row.continued = true;
      continue;
    }
    SectionRow& row = rows.emplace_back();
    row.entry = ReadMealMasterEntry(text);
    row.text = row.entry ? row.entry->text : Trimmed(text);
    row.origin = origin;
  }

  // The rows take the section's place, as deleting its lines and inserting
  // the rows one by one would leave them, with one move of the lines after.
  const int lines = last - first + 1;
  const int count = static_cast<int>(rows.size());
  if (count < lines) DeleteLines(run, lines - count);
  if (count > lines) InsertLines(run, count - lines);
  for (const SectionRow& row : rows) {
    std::string& line = run.Posting.LineToWrite(run.Cursor);
    if (row.entry) {
      FormatMealMasterEntryInto(MealMasterEntryView{row.entry->amount, row.entry->unit, row.Text()},
                                line);
    } else {
      line.assign(row.Text());
    }
    run.Posting.SetFlags(run.Cursor, IngredientLine);
    run.Posting.SetOrigin(run.Cursor, row.origin);
    ++run.Cursor;
  }
}

// Moves the lines from `line` on that stand one column left of the entry
// columns one column on, up to the next blank line or the recipe's end: in a
// recipe written one column left, they are its ingredient lines. A line that
// is in the columns as it stands keeps its place.
void ShiftSectionOneColumn(ConversionRun& run, int line) {
  for (int at = line; !AtPostingEnd(run, at); ++at) {
    const std::string& text = run.Posting.Line(at);
    if (IsBlankOnly(text)) return;
    if (MayMarkRecipe(text) &&
        (IsMealMasterHeader(text) || EndsRecipe(run, at) || IsSectionBreak(Trimmed(text))))
      return;
    if (IsInColumns(text, run.PostingCode)) continue;
    std::string shifted = " " + text;
    if (!IsInColumns(shifted, run.PostingCode)) return;
    run.Posting.SetLine(at, shifted);
  }
}

// Gives the lines of the recipe starting at the header on Cursor the flags of
// a recipe found in free text. Leaves Cursor on the line after its end line,
// or, when it has none, on the posting's last line or the next header; the
// recipe's last line then keeps the flags the walk gave it, so no line of its
// directions is lost.
void UnpackRecipe(ConversionRun& run) {
  Mode mode = Mode::BeforeTitle;
  const int header = run.Cursor;
  // The recipe's lines stand one column left of their places (its header
  // lines say so): its ingredient lines are read one column on.
  bool one_left = false;
  // The blank line where the ingredients begin, and whether any came: a
  // recipe without ingredients still is a recipe, written with its
  // directions, so that line then counts as its (empty) ingredient line.
  int list_start = 0;
  bool any_ingredient = false;
  auto finish = [&] {
    if (!any_ingredient && list_start != 0) run.Posting.SetFlags(list_start, IngredientLine);
  };
  for (;;) {
    const int at = run.Cursor;
    if (at > header && (AtPostingEnd(run, at) || MayMarkRecipe(run.Posting.Line(at)))) {
      if (StopsRecipe(run, at)) {
        finish();
        return;
      }
      if (EndsRecipe(run, at)) {
        run.Posting.SetFlags(at, BlankLine);
        run.Cursor = at + 1;
        finish();
        return;
      }
    }

    // A view of the line: it is only replaced by a part of itself, or left
    // behind once UnfoldSection rewrites the section.
    const std::string_view v = Trimmed(run.Posting.Line(at));
    run.Posting.SetFlags(at, BlankLine);
    run.Cursor = at + 1;
    if (!IsBlankOnly(v)) {
      switch (mode) {
        case Mode::BeforeTitle:
          if (BeginsWithLabel(v, kTitleLabel)) {
            const std::string& raw = run.Posting.Line(at);
            one_left = raw.find(':') == kLabelColon - 1;
            run.Posting.SetLine(at, v.substr(kTitleLabel.size()));
            run.Posting.SetFlags(at, TitleLine);
            mode = Mode::BeforeCategories;
          }
          break;
        case Mode::BeforeCategories:
          if (BeginsWithLabel(v, kCategoriesLabel)) {
            run.Posting.SetFlags(at, CategoryLine);
            mode = Mode::BeforeYield;
            break;
          }
          // Archives hold recipes whose program left out an empty
          // Categories line: the yield may come right after the title.
          [[fallthrough]];
        case Mode::BeforeYield:
          if (BeginsWithLabel(v, kYieldLabel) || BeginsWithLabel(v, kServingsLabel)) {
            run.Posting.SetFlags(at, YieldLine);
            mode = Mode::AfterYield;
          }
          break;
        case Mode::AfterYield:
          // No blank line between the header lines and the list (trimmed
          // away by a mailer or an editor): a line in the columns starts the
          // list and is read again as its first row. Other text here (a
          // note) is kept in the directions rather than dropped.
          if (one_left) ShiftSectionOneColumn(run, at);
          if (IsInColumns(run.Posting.Line(at), run.PostingCode)) {
            mode = Mode::Ingredients;
            run.Cursor = at;
            continue;
          }
          run.Posting.SetFlags(at, 0);
          break;
        case Mode::Ingredients:
          // Headings are unwrapped from the trimmed line: blanks around one
          // would otherwise shift its name or end up before the colon.
          if (MayMarkRecipe(v) && IsSectionBreak(v)) {
            // In the entry columns, as a row without amount and unit: the
            // field extraction takes it as the heading it is, and only such
            // a line.
            const std::string name = UnwrapSectionHeading(v);
            FormatMealMasterEntryInto(MealMasterEntryView{{}, {}, name},
                                      run.Posting.LineToWrite(at));
            run.Posting.SetFlags(at, IngredientLine);
            any_ingredient = true;
            break;
          }
          if (one_left) ShiftSectionOneColumn(run, at);
          if (StartsDirections(run, at)) {
            // Text that starts before the ingredient column is no ingredient
            // line: the directions begin here.
            run.Posting.SetFlags(at, 0);
            mode = Mode::Directions;
            break;
          }
          run.Cursor = at;
          UnfoldSection(run);
          any_ingredient = true;
          break;
        case Mode::Directions:
          run.Posting.SetFlags(at, 0);
          break;
      }
    } else if (mode == Mode::Ingredients) {
      if (one_left) ShiftSectionOneColumn(run, at + 1);
      if (DirectionsFollow(run.Posting.Line(at + 1), run.PostingCode)) mode = Mode::Directions;
    } else if (mode == Mode::AfterYield ||
               ((mode == Mode::BeforeCategories || mode == Mode::BeforeYield) &&
                !HeaderLineFollows(run, at))) {
      // The blank line that closes the header lines opens the list, whether
      // or not the Categories and Yield lines came before it.
      mode = Mode::Ingredients;
      list_start = at;
    }
  }
}

}  // namespace

std::string UnwrapSectionHeading(std::string_view line) {
  std::string heading(MealMasterHeadingNameView(line).value_or(std::string_view()));
  heading.push_back(':');
  return heading;
}

void HandleMealMasterPosting(ConversionRun& run) {
  run.IsMealMaster = false;
  run.Cursor = 1;
  while (run.Cursor <= run.LineCount) {
    run.Posting.SetFlags(run.Cursor, BlankLine);
    // The end line holds the separator and can only look like a header when
    // the separator is one; a recipe cannot start there.
    if (run.Cursor < run.LineCount && IsMealMasterHeader(run.Posting.Line(run.Cursor))) {
      run.IsMealMaster = true;
      if (run.SwitchOn(option::kEditMealMaster) || run.Format != OutputFormat::MealMaster) {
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
