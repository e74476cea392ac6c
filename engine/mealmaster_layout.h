// The line forms of Meal-Master text: recipe headers and end lines, section
// headings, ingredient entries in their fixed columns (one or two to a line,
// continued on '-' lines), and the amount forms a Meal-Master reader takes.
// Pure text functions, shared by the posting handler, the field extraction of
// unpacked recipes, the recipe writer and the amount check.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/text_code.h"

namespace lw {

// Columns of an ingredient entry, counted from 0: the amount right-aligned in
// the first seven, a blank, the unit code in two, a blank, then the text.
inline constexpr size_t kMealMasterAmountWidth = 7;
inline constexpr size_t kMealMasterUnitStart = 8;
inline constexpr size_t kMealMasterUnitWidth = 2;
inline constexpr size_t kMealMasterTextStart = 11;
// A continuation entry has blanks up to its text column and a '-' there.
inline constexpr char kContinuationMark = '-';
// A two-column line: the left entry fills columns 1 to 40, column 41 is
// blank, and the right entry starts in column 42 (0-based 41).
inline constexpr size_t kMealMasterRightColumn = 41;

// A recipe header: "MMMMM" or "-----" in column 1 (or after one blank), and
// the words Meal-Master, in any case, somewhere on the line.
bool IsMealMasterHeader(std::string_view line);
// "MMMMM" or "-----" alone, blanks around it allowed.
bool IsMealMasterEndLine(std::string_view line);
// A rule of dashes from column 1, longer than an end line (some archives end
// their recipes with one): "-----" followed by more dashes and blanks only.
bool IsDashRule(std::string_view line);
// The name of a section heading in any of the usual styles, a run of dashes
// around the name with or without a leading "MMMMM":
// 'MMMMM-----FILLING-----', '------Dry Ingredients------'. The name keeps
// its inner dashes and its case; nullopt for other lines and for rules
// without a name.
std::optional<std::string> MealMasterHeadingName(std::string_view line);
// The same name as a view into the line.
std::optional<std::string_view> MealMasterHeadingNameView(std::string_view line);

// True for the amounts a Meal-Master reader takes in its seven columns: a
// number, a decimal, a fraction, a number and a fraction, or a range of two
// of them ('12', '0.50', '1/2', '1 1/2', '1-2', '1/2-1', '1-1 1/2'), at
// most seven characters. The empty text is no amount.
bool IsMealMasterAmount(std::string_view amount);

struct MealMasterEntry {
  std::string amount;  // trimmed
  std::string unit;    // trimmed
  std::string text;    // trimmed
};

// The same parts as views into the entry's text.
struct MealMasterEntryView {
  std::string_view amount;
  std::string_view unit;
  std::string_view text;
};

// Reads one entry by its columns; nullopt when its first columns are not an
// amount field, a blank, a unit and a blank (a line in free form).
std::optional<MealMasterEntry> ParseMealMasterEntry(std::string_view entry);
// ParseMealMasterEntry(entry).has_value(), without building the entry.
bool IsMealMasterEntry(std::string_view entry);
// ParseMealMasterEntry as views into `entry`, without copies.
std::optional<MealMasterEntryView> ReadMealMasterEntry(std::string_view entry);
// An entry that continues the text of the entry before it: blanks up to the
// text column, a '-' there.
bool IsContinuationEntry(std::string_view entry);
// The text of a continuation entry, after its '-', trimmed.
std::string ContinuationText(std::string_view entry);
// The text of an entry with a continuation's text added, one blank between.
std::string JoinContinuation(std::string_view text, std::string_view more);
// The left and right entries of an ingredient line; the right one is empty
// for a line in one column. Column 42 is counted in characters of the
// posting's code, as a reader shows the line: a byte of a DOS or Windows code
// page, a whole character of UTF-8. Within an entry the columns before its
// text are bytes: amounts and unit codes are ASCII, and an entry with other
// bytes there is not one in the columns.
std::pair<std::string_view, std::string_view> SplitMealMasterColumns(std::string_view line,
                                                                     TextCode code);
// The entry as one line in the fixed columns.
std::string FormatMealMasterEntry(const MealMasterEntry& entry);
// The same into `line` (its old text replaced, its buffer reused).
void FormatMealMasterEntryInto(const MealMasterEntryView& entry, std::string& line);

}  // namespace lw
