// The line tests the cleaning switches share, on lines of the kinds real
// postings hold.
#include "engine/clean_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace lw {
namespace {

struct Case {
  const char* line;
  bool expected;
};

template <size_t N>
void ExpectAll(bool (*test)(std::string_view), const Case (&cases)[N], const char* name) {
  for (const Case& c : cases) EXPECT_EQ(test(c.line), c.expected) << name << ": " << c.line;
}

TEST(CleanLines, RunningTextIsToldFromIngredientsTitlesAndLabels) {
  const Case cases[] = {
      // directions and chatter
      {"Combine all ingredients in a bowl and marinate refrigerated for 1 to 2", true},
      {"Blend the ingredients until thoroughly combined. Serve slightly chilled", true},
      {"Nothing much, although I do the heretical bit of sugar in mine.", true},
      {"2 or 3 days later the dough will have doubled; punch it down and", true},
      // ingredients, with notes in parentheses that read like sentences
      {"Salt and freshly ground pepper to taste", false},
      {"1 cup whole wheat flour (I used regular ol' white flour, I think)", false},
      {"30-40 whole cloves or 5t sugar and a pinch of powdered cloves", false},
      {"3 large onions, chopped, or 3 medium leeks, each cut into 1-inch slices", false},
      {"1 c. dried lentils or split peas (if using split peas soak overnight)", false},
      // titles and labels
      {"Boneless Breast of Chicken with Currant Jelly", false},
      {"In a separate bowl, mix together:", false},
  };
  ExpectAll(IsProse, cases, "IsProse");
}

TEST(CleanLines, DatesHeadersLabelsStepsAndAmounts) {
  const Case dates[] = {{"Thu, 17 Sep 1998 09:24:41 -0500", true},
                        {"Thu Jan 27 07:44:08 PST 2005", true},
                        {"November 15, 2007", true},
                        {"Saturday, May 8, 2010", true},
                        {"1/22/72", true},
                        {"Sat, 13-Oct-84 21:28:27 EDT", true},
                        {"March of the Wooden Soldiers", false},
                        {"2 cups sugar", false}};
  ExpectAll(IsDateLine, dates, "IsDateLine");

  const Case headers[] = {{"From: cook@example.com", true},
                          {"Message-ID: <1@example>", true},
                          {"X-Newsreader: TIN", true},
                          {"to: list@example.org", true},
                          {"Note: use fresh basil", false},
                          {"Serves: 6", false},
                          {"From the kitchen of Aunt May", false}};
  ExpectAll(IsHeaderLine, headers, "IsHeaderLine");

  const Case labels[] = {{"Sauce:", true},
                         {"For the filling:", true},
                         {"In the morning, add:", true},
                         {"2 cups:", false},
                         {"Here is the recipe that my grandmother used to make every year:", false},
                         {"Soup Sauce", false}};
  ExpectAll(IsLabel, labels, "IsLabel");

  const Case steps[] = {
      {"1. Whip the cream.", true}, {"(2) Chop fruit coarsely", true}, {"3) Bake", true},
      {"1) 2 cups flour", false},   {"1.5 tsp cumin", false},          {"2 eggs", false}};
  ExpectAll(IsNumberedStep, steps, "IsNumberedStep");

  const Case amounts[] = {
      {"2 eggs", true},        {".5 tsp salt", true}, {"\xC2\xBD cup milk", true},  // ½ in UTF-8
      {"\xBE cup milk", true},  // ¾ in Windows-1252
      {"- 2 eggs", false},     {"Salt", false},       {"...rochester!ritcv!mmr", false}};
  ExpectAll(StartsWithAmount, amounts, "StartsWithAmount");
}

TEST(CleanLines, ParenthesesLeftOutKeepStrayClosesAndDropUnclosedRests) {
  const struct {
    const char* line;
    const char* outside;
  } cases[] = {{"1 cup flour (sifted)", "1 cup flour "},
               {"salt (to taste", "salt "},
               {"a) b (c (d) e) f", "a) b  f"},
               {"(all of it)", ""},
               {"no notes at all", "no notes at all"}};
  for (const auto& c : cases) EXPECT_EQ(WithoutParentheses(c.line), c.outside) << c.line;
}

// The tests read long lines in blocks of bytes: what they find must not
// depend on where in the line it stands.
TEST(CleanLines, AnswersHoldWhereverInALineTheirSignsStand) {
  for (size_t shift = 0; shift < 40; ++shift) {
    const std::string first(shift + 1, 'w');  // the first word, `shift` bytes longer
    // A sentence break after the first words, then after many.
    EXPECT_TRUE(IsProse(first + " two three four ends. Then six")) << shift;
    EXPECT_TRUE(IsProse(first + " two three four five six seven eight nine ends. Then")) << shift;
    // "Dr." breaks no sentence; seven words have too few for running text.
    EXPECT_FALSE(IsProse(first + " two three four five Dr. Who")) << shift;
    // Function words counted wherever they stand, past a parenthesis too.
    EXPECT_TRUE(IsProse(first + " cups (sifted) flour then butter and sugar with eggs")) << shift;
    // Seven words outside the parentheses, two blanks where the note stood.
    EXPECT_TRUE(IsLabel(first + " (note) three four five six seven eight:")) << shift;
    EXPECT_FALSE(IsLabel(first + " two three four five six seven eight:")) << shift;
  }
}

}  // namespace
}  // namespace lw
