#include "engine/mealmaster_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace lw {
namespace {

TEST(MealMasterLayout, AmountsAreThoseAReaderTakesInSevenColumns) {
  const std::pair<std::string, bool> cases[] = {
      {"1", true},       {"12", true},      {"1.5", true},     {".5", true},    {"0.50", true},
      {"1/2", true},     {"1 1/2", true},   {"1-2", true},     {"1/2-1", true}, {"1-1 1/2", true},
      {"4-6", true},     {"100 2/3", true}, {"1234567", true}, {"1 2", false},  {"12345678", false},
      {"1 1/2-2", true}, {"-1", false},     {"1 16", false},   {"1-", false},   {"2-3-4", false},
      {"1 - 2", false},  {"1/", false},     {"a", false},      {"", false},     {"1.5/6.", false},
      {"1 1/2 ", false}, {"10 1/16", true},
  };
  for (const auto& [amount, ok] : cases) EXPECT_EQ(IsMealMasterAmount(amount), ok) << amount;
}

TEST(MealMasterLayout, EntriesAreReadByTheirColumns) {
  struct Case {
    std::string entry;
    std::optional<MealMasterEntry> read;
  };
  const Case cases[] = {
      {"      1 c  Flour", MealMasterEntry{"1", "c", "Flour"}},
      {"1-1 1/2 c  Sliced Mushrooms", MealMasterEntry{"1-1 1/2", "c", "Sliced Mushrooms"}},
      {"   0.50 c  Olive oil", MealMasterEntry{"0.50", "c", "Olive oil"}},
      {"           Salt and pepper", MealMasterEntry{"", "", "Salt and pepper"}},
      {"      1 c  -Hot water", MealMasterEntry{"1", "c", "-Hot water"}},
      {"    3/4    c. sugar", MealMasterEntry{"3/4", "", "c. sugar"}},
      {"      2", MealMasterEntry{"2", "", ""}},
      // Not in the columns.
      {"1 c flour", std::nullopt},
      {"1 1/2c  Flour", std::nullopt},
      {"100 2/3c  Oil", std::nullopt},
      {"FILLING:", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<MealMasterEntry> read = ParseMealMasterEntry(c.entry);
    ASSERT_EQ(read.has_value(), c.read.has_value()) << c.entry;
    if (!read) continue;
    EXPECT_EQ(read->amount, c.read->amount) << c.entry;
    EXPECT_EQ(read->unit, c.read->unit) << c.entry;
    EXPECT_EQ(read->text, c.read->text) << c.entry;
  }
  EXPECT_EQ(FormatMealMasterEntry({"1-1 1/2", "c", "Flour"}), "1-1 1/2 c  Flour");
  EXPECT_EQ(FormatMealMasterEntry({"", "", "Salt"}), "           Salt");
  // A field too long for its columns pushes the rest on instead of losing it.
  EXPECT_EQ(FormatMealMasterEntry({"12 1/2-13", "lbs", "Beef"}), "12 1/2-13 lbs Beef");
  EXPECT_EQ(FormatMealMasterEntry({"1", "", ""}), "      1    ");
  // Into a buffer holding a longer line: nothing of the old line is left.
  std::string line = "1234567890123456789012345678901234567890";
  FormatMealMasterEntryInto(MealMasterEntryView{"2", "T", "Sugar"}, line);
  EXPECT_EQ(line, "      2 T  Sugar");
}

// Every byte in every column of the amount field, and in the blank columns
// after it, of entries short and long: an entry stands in the columns when
// its amount field holds blanks, digits, '.', '/' and '-' alone and the
// columns before and after the unit are blank.
TEST(MealMasterLayout, EntriesInTheColumnsByEveryByteOfTheirField) {
  auto plain = [](std::string_view entry) {
    for (size_t i = 0; i < std::min<size_t>(entry.size(), 7); ++i) {
      const char c = entry[i];
      if (c != ' ' && c != '-' && c != '.' && c != '/' && (c < '0' || c > '9')) return false;
    }
    return (entry.size() <= 7 || entry[7] == ' ') && (entry.size() <= 10 || entry[10] == ' ');
  };
  for (const std::string base : {"      1 c  Flour", "  1-1/2 tb", "    1/2 ", "      2"}) {
    for (size_t at = 0; at < std::min<size_t>(base.size(), 11); ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string entry = base;
        entry[at] = static_cast<char>(byte);
        ASSERT_EQ(IsMealMasterEntry(entry), plain(entry)) << "'" << entry << "' byte " << byte;
        ASSERT_EQ(ReadMealMasterEntry(entry).has_value(), plain(entry)) << entry;
      }
    }
  }
}

TEST(MealMasterLayout, ContinuationsHaveTheirDashInTheTextColumn) {
  EXPECT_TRUE(IsContinuationEntry("           -softened"));
  EXPECT_TRUE(IsContinuationEntry("           - well drained"));
  EXPECT_FALSE(IsContinuationEntry("          -softened"));
  EXPECT_FALSE(IsContinuationEntry("      1 c  -Hot water"));
  EXPECT_EQ(ContinuationText("           - well drained "), "well drained");
  EXPECT_EQ(JoinContinuation("Ricotta cheese; ", "well drained"), "Ricotta cheese; well drained");
  EXPECT_EQ(JoinContinuation("", "well drained"), "well drained");
}

TEST(MealMasterLayout, TwoColumnLinesSplitAtColumnFortyTwo) {
  auto at42 = [](std::string left, const std::string& right) {
    left.resize(41, ' ');
    return left + right;
  };
  struct Case {
    std::string line;
    std::string left, right;
  };
  const Case cases[] = {
      {at42("      2    Chiles; roast & peel", "      1    Eggs; separated"),
       at42("      2    Chiles; roast & peel", ""), "      1    Eggs; separated"},
      {at42("           - well drained", "           - coarsely chopped"),
       at42("           - well drained", ""), "           - coarsely chopped"},
      {at42("    1/3    Garlic clove", "        pn Cinnamon"), at42("    1/3    Garlic clove", ""),
       "        pn Cinnamon"},
      {at42("", "           Colored sprinkles"), std::string(41, ' '),
       "           Colored sprinkles"},
      // One column: nothing at column 42, or no entry in its columns there.
      {"      1 c  Flour", "      1 c  Flour", ""},
      {at42("      1 c  Flour", ""), at42("      1 c  Flour", ""), ""},
      {at42("      1 c  Semi-sweet chocolate chips", "and more"),
       at42("      1 c  Semi-sweet chocolate chips", "and more"), ""},
      {at42("      1 c  Flour", "1      c  Milk"), at42("      1 c  Flour", "1      c  Milk"), ""},
      {at42("Stir in the flour and", "      1 c  Milk"),
       at42("Stir in the flour and", "      1 c  Milk"), ""},
  };
  for (const Case& c : cases) {
    const auto [left, right] = SplitMealMasterColumns(c.line, TextCode::Windows1252);
    EXPECT_EQ(left, c.left) << c.line;
    EXPECT_EQ(right, c.right) << c.line;
  }
}

// A UTF-8 posting shows a letter of two bytes in one column: its right-hand
// entries start at character 42, however many bytes the left one holds.
TEST(MealMasterLayout, InUtf8TheColumnsAreCharacters) {
  const std::string e = "\xC3\xA9", i = "\xC3\xAE";  // e acute, i circumflex
  const std::string salt = "      1 ts Salt";
  struct Case {
    std::string left;  // 41 characters, the blank of column 41 included
    std::string right;
  };
  const Case cases[] = {
      {"      1 c  Cr" + e + "me fra" + i + "che" + std::string(17, ' '), salt},
      // The left text runs to column 40: in bytes, column 41 would be a letter.
      {"      2 tb Cr" + e + "me fra" + i + "che, " + e + "paisse et fra ", salt},
      {"           -" + e + "paisse" + std::string(22, ' '), "           -" + e + "paisse"},
  };
  for (const Case& c : cases) {
    const std::string line = c.left + c.right;
    const auto [left, right] = SplitMealMasterColumns(line, TextCode::Utf8);
    EXPECT_EQ(left, c.left) << line;
    EXPECT_EQ(right, c.right) << line;
  }
  // Read in a one-byte code, the second line has no blank in column 41.
  const std::string one_column = cases[1].left + cases[1].right;
  EXPECT_EQ(SplitMealMasterColumns(one_column, TextCode::Windows1252).second, "");
}

// The program's name makes a header wherever it stands on the line and in
// whatever case (also at the very end, and where the quicker search takes
// sixteen places at once); a name that differs in one letter, or a line that
// does not begin with the marks, is none.
TEST(MealMasterLayout, HeadersNameTheProgramAnywhereOnTheLine) {
  for (const std::string_view name : {"Meal-Master", "MEAL-MASTER", "meal-master", "mEaL-mAsTeR"}) {
    for (size_t at = 0; at <= 40; ++at) {
      std::string line = "MMMMM-----" + std::string(at, 'x') + std::string(name);
      SCOPED_TRACE(line);
      EXPECT_TRUE(IsMealMasterHeader(line));
      EXPECT_TRUE(IsMealMasterHeader(" -----" + line.substr(5) + " (tm) v8.05"));
      EXPECT_FALSE(IsMealMasterHeader("x" + line));
      for (size_t k = 0; k < name.size(); ++k) {
        std::string other = line;
        other[line.size() - name.size() + k] = k == 4 ? 'x' : '-';
        EXPECT_FALSE(IsMealMasterHeader(other)) << other;
      }
    }
  }
  EXPECT_FALSE(IsMealMasterHeader("MMMMM-----Meal-Maste"));
  EXPECT_FALSE(IsMealMasterHeader("MMMMM-----Meal Master, Meal_Master, MealMaster"));
}

TEST(MealMasterLayout, HeadersEndLinesRulesAndHeadings) {
  EXPECT_TRUE(IsMealMasterEndLine("  MMMMM "));
  EXPECT_TRUE(IsMealMasterEndLine("-----"));
  EXPECT_FALSE(IsMealMasterEndLine("------"));
  EXPECT_TRUE(IsDashRule(std::string(77, '-')));
  EXPECT_TRUE(IsDashRule(std::string(45, '-') + "  "));
  EXPECT_FALSE(IsDashRule("-----"));
  EXPECT_FALSE(IsDashRule(" " + std::string(45, '-')));
  EXPECT_FALSE(IsDashRule("------FILLING------"));
  EXPECT_FALSE(IsMealMasterHeader("-----"));

  const std::pair<std::string, std::optional<std::string>> headings[] = {
      {"MMMMM--------------------FILLING--------------------", "FILLING"},
      {"  MMMMM-----Sauce and topping-----  ", "Sauce and topping"},
      {"------------------------------Dry Ingredients------------------------------",
       "Dry Ingredients"},
      {"MMMMM----------------------------sponge mixture-----------------------------",
       "sponge mixture"},
      {"MMMMM----- Semi-sweet glaze -----", "Semi-sweet glaze"},
      {"MMMMM-----", std::nullopt},
      {"MMMMM", std::nullopt},
      {std::string(40, '-'), std::nullopt},
      {"---FILLING---", std::nullopt},
      {"           -softened", std::nullopt},
  };
  for (const auto& [line, name] : headings) EXPECT_EQ(MealMasterHeadingName(line), name) << line;
}

}  // namespace
}  // namespace lw
