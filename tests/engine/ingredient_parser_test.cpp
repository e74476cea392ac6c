#include "engine/ingredient_parser.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/run_state.h"
#include "engine/text_helpers.h"
#include "engine/word_tables.h"
#include "tests/support/memory_ingredient_table.h"
#include "tests/support/scripted_port.h"

namespace lw {
namespace {

const MeasureList& KnownUnits() {
  static const MeasureList list(std::vector<MeasureRow>{{"C", "c"},
                                                        {"CUP", "c"},
                                                        {"TS", "ts"},
                                                        {"T", "tb"},
                                                        {"LARGE", "lg"},
                                                        {"ONION", "ea"},
                                                        {"SALT", "x"}});
  return list;
}

const MeasureList& NoUnits() {
  static const MeasureList list;
  return list;
}

struct ParseCase {
  std::string text;
  std::string amount;
  std::string unit_word;
  std::string found_code;
  std::string found_text;
  std::string unknown_text;  // with UnitCode "zz"; empty when it cannot arise
};

// The classifier's unit test gives what the whole parse gives, on lines drawn
// from amount characters, unit words, blanks, tabs and word ends.
TEST(UnitWordKnown, AgreesWithTheParse) {
  std::mt19937 random(5);
  const char* pieces[] = {"1", "/", "2",   "-",    ".",     " ", "\t", ",",   "c",   "C",
                          "t", "T", "cup", "salt", "Large", "x", "  ", "3-4", "\xe9"};
  for (int round = 0; round < 5000; ++round) {
    std::string line;
    for (int n = static_cast<int>(random() % 7); n > 0; --n)
      line += pieces[random() % std::size(pieces)];
    for (const MeasureList* units : {&KnownUnits(), &NoUnits()}) {
      EXPECT_EQ(UnitWordKnown(*units, line), ParseIngredientLine(*units, line).UnitCode != "zz")
          << "'" << line << "'";
    }
  }
}

// The run reads every ingredient line into one set of parts: whatever the
// line before left in them, a line gives what a fresh parse gives.
TEST(ParseIngredientLine, KeptPartsReadAsFreshOnes) {
  std::mt19937 random(7);
  const char* pieces[] = {"1",     "/",  "2",   " ",    "\t",
                          ",",     "c",  "t",   "cup",  "salt",
                          "Large", "  ", "3-4", "\xe9", "flour, sifted twice"};
  for (const MeasureList* units : {&KnownUnits(), &NoUnits()}) {
    IngredientParts kept;
    for (int round = 0; round < 3000; ++round) {
      std::string line;
      for (int n = static_cast<int>(random() % 9); n > 0; --n)
        line += pieces[random() % std::size(pieces)];
      ParseIngredientLineInto(*units, line, kept);
      const IngredientParts fresh = ParseIngredientLine(*units, line);
      ASSERT_EQ(kept.Amount, fresh.Amount) << "'" << line << "'";
      ASSERT_EQ(kept.UnitWord, fresh.UnitWord) << "'" << line << "'";
      ASSERT_EQ(kept.UnitCode, fresh.UnitCode) << "'" << line << "'";
      ASSERT_EQ(kept.IngredientText, fresh.IngredientText) << "'" << line << "'";
    }
  }
}

TEST(ParseIngredientLine, SplitsAmountUnitAndText) {
  const ParseCase cases[] = {
      {"1 1/2 c flour", "  1 1/2 ", "c", "c ", "flour", "c flour"},
      {"2 large eggs", "      2 ", "large", "lg", "eggs", "large eggs"},
      {"1 cup sugar", "      1 ", "cup", "c ", "sugar", "cup sugar"},
      {"1 t salt", "      1 ", "ts", "ts", "salt", "ts salt"},
      // A range keeps its '-'; a '-' elsewhere reads as a blank.
      {"1-2 c. milk", "    1-2 ", "c", "c ", "milk", "c milk"},
      {"1/2-1 c sugar", "  1/2-1 ", "c", "c ", "sugar", "c sugar"},
      {"1-1 1/2 c flour", "1-1 1/2 ", "c", "c ", "flour", "c flour"},
      {"4-6 green chilies", "    4-6 ", "green", "", "", "green chilies"},
      // Blanks around the "-" of a range go with it.
      {"2 - 3 lbs chicken", "    2-3 ", "lbs", "", "", "lbs chicken"},
      {"1 -\t1 1/2 c milk", "1-1 1/2 ", "c", "c ", "milk", "c milk"},
      {"2 -c milk", "      2 ", "c", "c ", "milk", "c milk"},
      {"1 16-oz can tomatoes", "   1 16 ", "oz", "", "", "oz can tomatoes"},
      // Seven characters and more keep their text.
      {"100 2/3 c oil", "100 2/3 ", "c", "c ", "oil", "c oil"},
      // Control characters read as blanks, as the classifier saw them.
      {"1\tc\tflour", "      1 ", "c", "c ", "flour", "c flour"},
      {"\t2 c milk", "      2 ", "c", "c ", "milk", "c milk"},
      {"1 onion, chopped", "      1 ", "onion", "ea", "chopped", "onion chopped"},
      // An upper-case "T" is not turned into a teaspoon.
      {"1 T butter", "      1 ", "T", "tb", "butter", "T butter"},
      {" 1 1/2  c   flour", "  1 1/2 ", "c", "c ", "flour", "c flour"},
      {"Salt and pepper", "        ", "Salt", "x ", "and pepper", "Salt and pepper"},
      {"123456 x", " 123456 ", "", " ", "x", ""},
      {"1.5/6. x", " 1.5/6. ", "", " ", "x", ""},
      // Bytes of 128 and above belong to the unit word.
      {"2 \xe9pices douces", "      2 ", "\xe9pices", "", "", "\xe9pices douces"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const IngredientParts found = ParseIngredientLine(KnownUnits(), c.text);
    if (!c.found_code.empty()) {
      EXPECT_EQ(found.Amount, c.amount);
      EXPECT_EQ(found.UnitWord, c.unit_word);
      EXPECT_EQ(found.UnitCode, c.found_code);
      EXPECT_EQ(found.IngredientText, c.found_text);
    }
    if (!c.unknown_text.empty()) {
      const IngredientParts unknown = ParseIngredientLine(NoUnits(), c.text);
      EXPECT_EQ(unknown.Amount, c.amount);
      EXPECT_EQ(unknown.UnitWord, c.unit_word);
      EXPECT_EQ(unknown.UnitCode, "zz");
      EXPECT_EQ(unknown.IngredientText, c.unknown_text);
    }
  }
}

TEST(ParseIngredientLine, NoUnitWordFindsTheEmptyRow) {
  struct Case {
    std::string text, amount, ingredient;
  };
  const Case cases[] = {
      {"2 eggs", "      2 ", "eggs"},      {"1/2 c", "    1/2 ", "c"},
      {"12345678 x", "12345678 ", "x"},    {"1234567 x", "1234567 ", "x"},
      {"1997", "        ", "1997"},    // amount characters only: they are the text
      {" 1 - 2 ", "        ", "1-2"},  // the blanks around a range go
      {"Salt", "        ", "Salt"},        {"", "        ", ""},
      {"3, sliced", "      3 ", "sliced"},
  };
  for (const auto& c : cases) {
    for (const MeasureList* list : {&KnownUnits(), &NoUnits()}) {
      const IngredientParts parts = ParseIngredientLine(*list, c.text);
      EXPECT_EQ(parts.Amount, c.amount) << c.text;
      EXPECT_EQ(parts.UnitWord, "") << c.text;
      EXPECT_EQ(parts.UnitCode, " ") << c.text;
      EXPECT_EQ(parts.IngredientText, c.ingredient) << c.text;
    }
  }
}

TEST(ParseIngredientLine, LongLinesKeepAllTheirText) {
  const std::string tail(400, 'x');
  const IngredientParts parts = ParseIngredientLine(KnownUnits(), "1 c " + tail + "  end");
  EXPECT_EQ(parts.IngredientText, tail + " end");
  const IngredientParts word = ParseIngredientLine(NoUnits(), "2 " + tail + " y");
  EXPECT_EQ(word.UnitWord, tail);
  EXPECT_EQ(word.IngredientText, tail + " y");
}

// --- two-column blocks ---

// A line with `left` from position 1 and `right` from position `column`.
std::string Columns(const std::string& left, int column, const std::string& right) {
  std::string line = left;
  line.resize(column - 1, ' ');
  return line + right;
}

struct Line {
  std::string text;
  int flags;
};

struct SplitFixture {
  test::ScriptedPort port;
  test::MemoryIngredientTable table;
  ConversionRun run{port, table};

  SplitFixture(const std::vector<Line>& lines, int cursor) {
    run.Measures = KnownUnits();
    int i = 0;
    for (const Line& l : lines) {
      run.Posting.SetLine(++i, l.text);
      run.Posting.SetFlags(i, l.flags);
    }
    run.LineCount = i;
    run.Cursor = cursor;
  }

  std::vector<Line> Lines() const {
    std::vector<Line> out;
    for (int i = 1; i <= run.LineCount; ++i)
      out.push_back({run.Posting.Line(i), run.Posting.Flags(i)});
    return out;
  }
};

void ExpectLines(const SplitFixture& f, const std::vector<Line>& expected) {
  const std::vector<Line> got = f.Lines();
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].text, expected[i].text) << "line " << i + 1;
    EXPECT_EQ(got[i].flags, expected[i].flags) << "line " << i + 1;
  }
}

constexpr int kIng = IngredientLine;

TEST(SplitTwoColumnIngredients, UnfoldsTheBlockRightColumnAfterLeft) {
  SplitFixture f({{"Apple Pie", TitleLine},
                  {Columns("1 c flour", 31, "2 eggs"), kIng},
                  {"1 ts salt                     1 c milk", kIng},
                  {"", BlankLine},
                  {"========", PostingEnd}},
                 2);
  SplitTwoColumnIngredients(f.run);
  ExpectLines(f, {{"Apple Pie", TitleLine},
                  {"1 c flour", kIng},
                  {"1 ts salt", kIng},
                  {"2 eggs", kIng},
                  {"1 c milk", kIng},
                  {"", BlankLine},
                  {"========", PostingEnd}});
  EXPECT_EQ(f.run.Cursor, 2);
  EXPECT_EQ(f.port.status_texts, std::vector<std::string>{"Convert 2 per line Ingredients..."});
  EXPECT_EQ(f.port.pumps, 1);
}

TEST(SplitTwoColumnIngredients, SplitColumnOfTheCursorLineCutsTheWholeBlock) {
  // The block's first line has a right-hand entry that starts with a word, so
  // only the second line qualifies; its column fixes the cut for the line
  // above too. The third line has only a right-hand entry and disappears; the
  // fourth runs past the column and is cut inside its text.
  SplitFixture f({{"Dough", 0},
                  {Columns("2 c flour", 26, "pinch of salt"), kIng},
                  {Columns("1 c water", 26, "1/2 ts yeast"), kIng},
                  {Columns("", 26, "3 T oil"), kIng},
                  {"1 T sugar, heaped generously and more", kIng},
                  {"1 egg", kIng},
                  {"Knead well.", 0}},
                 3);
  SplitTwoColumnIngredients(f.run);
  ExpectLines(f, {{"Dough", 0},
                  {"2 c flour", kIng},
                  {"1 c water", kIng},
                  {"1 T sugar, heaped generou", kIng},
                  {"1 egg", kIng},
                  {"pinch of salt", kIng},
                  {"1/2 ts yeast", kIng},
                  {"3 T oil", kIng},
                  {"sly and more", kIng},
                  {"Knead well.", 0}});
  EXPECT_EQ(f.run.Cursor, 3);
}

TEST(SplitTwoColumnIngredients, LeavesLinesThatAreNotTwoColumn) {
  struct Case {
    const char* why;
    std::string line;
    int flags;
  };
  const Case cases[] = {
      {"gap from position 8 to 19 only", "1 c oil            2 eggs", kIng},
      {"gap before position 15 only", "1 c      2 eggs and more milk", kIng},
      {"five blanks from position 15", "1 c flour, fin     2 eggs", kIng},
      {"right-hand text starts with a word", Columns("1 c flour", 31, "salt to taste"), kIng},
      {"right-hand amount below 1", Columns("1 c flour", 31, ".5 c milk"), kIng},
      {"right-hand amount too long", Columns("1 c flour", 31, "1234567 c milk"), kIng},
      {"ends in blanks", "1 c flour" + std::string(20, ' '), kIng},
      {"not an ingredient line", Columns("1 c flour", 31, "2 eggs"), TitleLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    SplitFixture f({{"1 c sugar                          2 ts soda", kIng}, {c.line, c.flags}}, 2);
    SplitTwoColumnIngredients(f.run);
    ExpectLines(f, {{"1 c sugar                          2 ts soda", kIng}, {c.line, c.flags}});
    EXPECT_TRUE(f.port.status_texts.empty());
    EXPECT_EQ(f.run.Cursor, 2);
  }
}

TEST(SplitTwoColumnIngredients, SplitsAtTheFirstQualifyingGap) {
  struct Case {
    const char* why;
    std::string line, left, right;
  };
  const Case cases[] = {
      {"bare fraction on the right", Columns("1 c flour", 31, "1/2 c milk"), "1 c flour",
       "1/2 c milk"},
      // Seven characters are a Meal-Master amount too.
      {"seven-character amount on the right", Columns("2 c flour", 31, "1-1 1/2 c sugar"),
       "2 c flour", "1-1 1/2 c sugar"},
      {"gap of six blanks from position 15", "1 c flour, fin      2 eggs", "1 c flour, fin",
       "2 eggs"},
      {"longer gap from position 15 on", Columns("1 c flour, fin", 40, "3 T oil"), "1 c flour, fin",
       "3 T oil"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    SplitFixture f({{c.line, kIng}}, 1);
    SplitTwoColumnIngredients(f.run);
    ExpectLines(f, {{c.left, kIng}, {c.right, kIng}});
  }
}

TEST(SplitTwoColumnIngredients, LongLinesAndLongBlocksLoseNothing) {
  // The right-hand column far past position 255, and a block of 150 lines:
  // every entry ends up after the block, in order.
  std::vector<Line> lines;
  std::vector<Line> expected_left, expected_right;
  const std::string long_left = "1 c " + std::string(280, 'f');
  for (int i = 0; i < 150; ++i) {
    const std::string left = i == 0 ? long_left : std::to_string(i) + " c left";
    const std::string right = std::to_string(i + 1) + " ts right" + std::to_string(i);
    lines.push_back({Columns(left, 301, right), kIng});
    expected_left.push_back({left, kIng});
    expected_right.push_back({right, kIng});
  }
  lines.push_back({"========", PostingEnd});
  SplitFixture f(lines, 1);
  SplitTwoColumnIngredients(f.run);

  std::vector<Line> expected = expected_left;
  expected.insert(expected.end(), expected_right.begin(), expected_right.end());
  expected.push_back({"========", PostingEnd});
  ExpectLines(f, expected);
  EXPECT_EQ(f.run.LineCount, 301);
}

}  // namespace
}  // namespace lw
