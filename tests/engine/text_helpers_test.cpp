#include "engine/text_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/support/scripted_port.h"

namespace lw {
namespace {

struct TextCase {
  std::string input;
  std::string expected;
};

TEST(SqueezeSpaces, TurnsControlCharactersIntoSingleInnerBlanks) {
  const TextCase cases[] = {
      {"  Hello \t  big\x07world  ", "Hello big world"},
      {" \t \t  ", ""},
      {"a\tb", "a b"},
      {"", ""},
      {"\r\nx\r\n", "x"},
      {"one   two", "one two"},
      // Codes of 127 and above are text, not blanks.
      {"caf\xe9  \x7f \xa0x", "caf\xe9 \x7f \xa0x"},
  };
  for (const auto& c : cases) EXPECT_EQ(SqueezeSpaces(c.input), c.expected) << c.input;
}

TEST(StripSymbols, KeepsLettersDigitsBlanksAndSevenSymbols) {
  struct Case {
    std::string input, plain, keep_dash;
  };
  const Case cases[] = {
      {"Yield: 4 servings (about 2-3 cups)!", "Yield 4 servings (about 23 cups)",
       "Yield 4 servings (about 2-3 cups)"},
      {"&,.\"/()-", "&,.\"/()", "&,.\"/()-"},
      {"a;b:c'd*e", "abcde", "abcde"},
      // Blanks are kept as they stand; tabs and 8-bit characters go.
      {"  x\ty  \xe9z", "  xy  z", "  xy  z"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StripSymbols(c.input), c.plain) << c.input;
    EXPECT_EQ(StripSymbolsKeepDash(c.input), c.keep_dash) << c.input;
  }
}

TEST(CapitalizeWords, CapitalAfterBlankParenthesisAndHyphenOnly) {
  const TextCase cases[] = {
      {"CHOCOLATE-CHIP COOKIES (SOFT) o'brien", "Chocolate-Chip Cookies (Soft) O'brien"},
      {"a--b", "A--B"},
      {"o'brien's pie", "O'brien's Pie"},
      {"st.louis 1/2way", "St.louis 1/2way"},
      {"  two  blanks", "  Two  Blanks"},
      {"", ""},
      {"\xc9T\xc9 PIE", "\xc9t\xc9 Pie"},
  };
  for (const auto& c : cases) EXPECT_EQ(CapitalizeWords(c.input), c.expected) << c.input;
}

TEST(CapitalRatio, ShareOfWordsNotStartingLowerCase) {
  struct Case {
    std::string input;
    float expected;
  };
  const Case cases[] = {
      {"Mom's Best Apple pie", 0.75f},
      {"1 cup flour", 1.0f / 3.0f},
      {"mix well and serve", 0.0f},
      {"Apple pie", 0.5f},  // exactly half: not above 0.5
      {"(apple) pie", 0.5f},
      {" a  B ", 0.5f},
      {"Word", 1.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(CapitalRatio(c.input), c.expected) << c.input;
}

TEST(CapitalRatio, TextWithoutWordsGivesZero) {
  EXPECT_EQ(CapitalRatio(""), 0.0f);
  EXPECT_EQ(CapitalRatio("   "), 0.0f);
}

TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
  struct Case {
    std::string input;
    double expected;
  };
  const Case cases[] = {
      {" 4 servings", 4},
      {"4 1/2", 41},  // blanks are ignored, the slash ends the number
      {"2-3", 2},
      {"about 4", 0},
      {"-1", -1},
      {"1,000", 1},
      {"", 0},
      {"1 0\t0\n5", 1005},
      {"\r5", 0},  // a carriage return is not ignored
      {"- 3", -3},
      {"+2.5", 2.5},
      {"--1", 0},
      {"1.2.3", 1.2},
      {".5", 0.5},
      {"5.", 5},
      {".", 0},
      {"2 eggs", 2},  // the exponent letter without digits adds nothing
      {"2 dozen", 2},
      {"1e3", 1000},
      {"2D2", 200},
      {"1.5 E - 1", 0.15},
      {"3e+2x", 300},
      {"&H1F", 31},
      {"&hff tsp", 255},
      {"&H f c", 252},  // blanks are ignored here too
      {"& H 1 0", 16},
      {"&O17", 15},
      {"&o8", 0},
      {"&X1", 0},
      {"&", 0},
      {"-&H10", 0},
      // Amounts as the ingredient parser gives them.
      {"  1 1/2 ", 11},
      {"    1/2 ", 1},
      {"     .5 ", 0.5},
      {"     -1 ", -1},
      {"        ", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.input), c.expected) << c.input;
}

TEST(LeadingNumber, OutOfRangeExponentsSaturate) {
  EXPECT_EQ(LeadingNumber("1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(LeadingNumber("-1e99999999999999999999"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(LeadingNumber("1e-400"), 0.0);
  EXPECT_DOUBLE_EQ(LeadingNumber(std::string(400, '0') + "7"), 7);
}

TEST(AsciiHelpers, MapOnlyAsciiLettersAndTrimOnlyBlanks) {
  EXPECT_EQ(ToUpper("Yield: 4 \xe9t\xe9"), "YIELD: 4 \xe9T\xe9");
  EXPECT_EQ(ToLower("MIX \xc9T\xc9 Az"), "mix \xc9t\xc9 az");
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(TrimBlanks("\ta "), "\ta");
  EXPECT_EQ(TrimBlanks("   "), "");
  EXPECT_TRUE(StartsWith("MMMMM----", "MMMMM"));
  EXPECT_TRUE(StartsWith("x", ""));
  EXPECT_FALSE(StartsWith("MMM", "MMMMM"));
}

TEST(CompactDirections, JoinsLinesIntoOneParagraph) {
  const TextCase cases[] = {
      {"Mix well.\r\nBake  at 350.\r\n\r\nServe.\r\n", "Mix well. Bake at 350. Serve. "},
      {"\r\n\r\n\n", " "},
      {"", ""},
      {"\r\nStir\t\tgently", " Stir\t\tgently"},  // tabs are left alone
  };
  for (const auto& c : cases) {
    test::ScriptedPort port;
    port.fields[Field::DirectionBox] = c.input;
    CompactDirections(port);
    EXPECT_EQ(port.fields[Field::DirectionBox], c.expected) << c.input;
  }
}

TEST(CompactDirections, DisablesTheBoxWhileWorkingAndRestoresTheWindow) {
  test::ScriptedPort port;
  port.fields[Field::DirectionBox] = "ab\r\n";
  port.enabled[Control::DirectionBox] = false;
  std::vector<bool> enabled_during_pumps;
  std::vector<PointerKind> pointer_during_pumps;
  port.on_pump = [&] {
    enabled_during_pumps.push_back(port.enabled[Control::DirectionBox]);
    pointer_during_pumps.push_back(port.window_pointer);
  };
  CompactDirections(port);

  // One pump per character while the box is off, then one with it back on.
  EXPECT_EQ(enabled_during_pumps, (std::vector<bool>{false, false, false, false, true}));
  EXPECT_EQ(pointer_during_pumps.front(), PointerKind::Hourglass);
  EXPECT_EQ(port.window_pointer, PointerKind::Default);
  EXPECT_EQ(port.status_texts,
            (std::vector<std::string>{"Compressing Directions...",
                                      "Edit Recipe then Press the Cardfile icon..."}));
}

}  // namespace
}  // namespace lw
