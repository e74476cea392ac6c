// Meal-Master recipes unpacked (EditMealMaster on, as at a first start) in
// the layouts archives hold them, read back with the tests' strict reader:
// every row keeps its amount and unit, the directions stay directions, and
// what is written reads without a problem.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/run/run_fixture.h"
#include "tests/support/mealmaster_reader.h"

namespace lw::test {
namespace {

const std::string kHeader = "MMMMM----- Recipe via Meal-Master (tm) v8.02";

std::string Recipe(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class Unpacking : public RunTest {};

TEST_F(Unpacking, ArchiveLayoutsKeepEveryRowAndTheirDirections) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<ReadIngredient> rows;
    const char* in_directions;  // a text the directions must hold
  };
  const std::vector<std::string> head = {
      kHeader, "", "      Title: Probe", " Categories: Tests", "      Yield: 4 servings", ""};
  auto with_head = [&](std::vector<std::string> rest) {
    std::vector<std::string> all = head;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  const char* micro = "Micro-cook, uncovered, on 100% power for 3 1/2 to 4 1/2 minutes.";
  const std::vector<Case> cases = {
      {"a text ending in a colon keeps its amount and unit",
       with_head({"      2 tb Tomato paste; MIXED WITH:", "      3 c  Oatmeal or:",
                  "    1/2 ts Dry mustard", "           -mixed with:", "      1 c  Water", "",
                  "  Stir.", "", "MMMMM"}),
       {{"2", "tb", "Tomato paste; MIXED WITH:"},
        {"3", "c", "Oatmeal or:"},
        {"1/2", "ts", "Dry mustard mixed with:"},
        {"1", "c", "Water"}},
       "Stir."},
      {"a line of blanks only ends the list",
       with_head({"      2 c  Flour", "      1 ts Salt", " ", micro, "", "MMMMM"}),
       {{"2", "c", "Flour"}, {"1", "ts", "Salt"}},
       micro},
      {"so does a line of blanks and a TAB",
       with_head({"      2 c  Flour", "      1 ts Salt", " \t ", micro, "", "MMMMM"}),
       {{"2", "c", "Flour"}, {"1", "ts", "Salt"}},
       micro},
      {"directions right after the list, one blank before them",
       with_head({"      2 c  Flour", "      1 ts Salt", " First line.", "  Then 2 c more.", "",
                  "MMMMM"}),
       {{"2", "c", "Flour"}, {"1", "ts", "Salt"}},
       "First line."},
      {"a recipe one column left of its places",
       {kHeader, "", "     Title: Probe", "Categories: Tests", "     Yield: 4 servings", "",
        "     2 c  Flour", " 1 1/2 ts Salt", "", micro, "", "MMMMM"},
       {{"2", "c", "Flour"}, {"1 1/2", "ts", "Salt"}},
       micro},
      {"a list that starts with a continuation",
       with_head({"           -Jim Kessler", "      2 c  Flour", "", "  Mix.", "", "MMMMM"}),
       {{"", "", "-Jim Kessler"}, {"2", "c", "Flour"}},
       "Mix."},
      {"a recipe without ingredients", with_head({"  Just talk.", "", "MMMMM"}), {}, "Just talk."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    port = ScriptedPort();
    std::remove(Path("out.txt").c_str());
    PrepareRun(Recipe(c.lines) + "========\r\n");
    RunAnsweringEnter();
    const MealMasterFile read = ReadMealMasterFile(Output());
    EXPECT_TRUE(read.problems.empty()) << Describe(read.problems);
    ASSERT_EQ(read.recipes.size(), 1u) << Output();
    const ReadRecipe& r = read.recipes[0];
    EXPECT_EQ(r.title, "Probe");
    EXPECT_EQ(r.ingredients, c.rows) << Describe(r);
    std::string directions;
    for (const std::string& line : r.directions) directions += line + " ";
    EXPECT_NE(directions.find(c.in_directions), std::string::npos) << directions;
  }
}

// A posting whose first recipe has no ingredients and an empty categories
// line: each recipe is written with its own title, categories and yield.
TEST_F(Unpacking, EachRecipeOfAPostingHasItsOwnFields) {
  PrepareRun(Recipe({kHeader,
                     "",
                     "      Title: First",
                     " Categories:",
                     "      Yield: 2 servings",
                     "",
                     "  Just talk.",
                     "",
                     "MMMMM",
                     kHeader,
                     "",
                     "      Title: Second",
                     " Categories: Soups",
                     "      Yield: 6 servings",
                     "",
                     "      1 c  Water",
                     "",
                     "  Boil.",
                     "",
                     "MMMMM"}) +
             "========\r\n");
  RunAnsweringEnter();
  const MealMasterFile read = ReadMealMasterFile(Output());
  ASSERT_EQ(read.recipes.size(), 2u) << Output();
  EXPECT_EQ(read.recipes[0].title, "First");
  EXPECT_EQ(read.recipes[0].categories, "NONE");
  EXPECT_EQ(read.recipes[0].yield, "2 servings");
  EXPECT_EQ(read.recipes[1].title, "Second");
  EXPECT_EQ(read.recipes[1].categories, "Soups");
  EXPECT_EQ(read.recipes[1].yield, "6 servings");
  EXPECT_EQ(read.recipes[1].ingredients, (std::vector<ReadIngredient>{{"1", "c", "Water"}}));
}

}  // namespace
}  // namespace lw::test
