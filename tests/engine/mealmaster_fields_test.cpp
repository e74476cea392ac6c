#include "engine/mealmaster_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/field_extraction.h"
#include "engine/run_state.h"
#include "tests/support/memory_ingredient_table.h"
#include "tests/support/scripted_port.h"

namespace lw {
namespace {

constexpr int T = TitleLine, C = CategoryLine, Y = YieldLine, I = IngredientLine, B = BlankLine,
              E = PostingEnd;

struct Line {
  std::string text;
  int flags = 0;
};

// A recipe range of an unpacked Meal-Master posting, with the flags and texts
// the handler gives its lines.
class UnpackedFields : public ::testing::Test {
 protected:
  UnpackedFields() {
    run.IsMealMaster = true;
    run.Words = WordList({{"YIELD", YieldKeyword}, {"CATEGORIES:", CategoryKeyword}});
    run.Measures = MeasureList({{"C", "c"}, {"TB", "tb"}});
  }

  void Parse(const std::vector<Line>& lines) {
    run.Recipe.Clear();
    int i = 0;
    for (const Line& l : lines) {
      run.Recipe.SetLine(++i, l.text);
      run.Recipe.SetFlags(i, l.flags);
    }
    run.RecipeLineCount = i;
    run.Switches.Read(run.Port);
    ParseRecipe(run);
  }

  test::ScriptedPort port;
  test::MemoryIngredientTable table;
  ConversionRun run{port, table};
};

TEST_F(UnpackedFields, TitleCategoriesAndYieldAreTakenAsTheRecipeGivesThem) {
  Parse({{"MMMMM----- Recipe via Meal-Master (tm) v8.02", B},
         {" Chiles Rellenos de Queso with Grandma's Tomato Sauce", T},
         {" Categories: Appetizers, Main dish; Mexican", C},
         {"   Servings:  6", Y},
         {"      2    Chiles", I},
         {"========", E}});
  EXPECT_EQ(run.Current.title, "Chiles Rellenos de Queso with Grandma's Tomato Sauce");
  EXPECT_EQ(run.Current.categories, "Appetizers, Main dish; Mexican");
  EXPECT_EQ(run.Current.yield, "6");
  EXPECT_FALSE(run.StopForEdit);
  // The lines that gave a field do not reach the directions.
  EXPECT_EQ(run.Current.directions, "");
}

TEST_F(UnpackedFields, EmptyFieldsFallBackAsInFreeText) {
  port.options[option::kNoCategories] = true;
  Parse({{" ", T}, {" Categories:", C}, {"      Yield:", Y}, {"      2    Eggs", I}, {"=", E}});
  EXPECT_EQ(run.Current.title, "NONE");
  EXPECT_EQ(run.Current.categories, "NONE");
  EXPECT_EQ(run.Current.yield, "1");
  EXPECT_TRUE(run.StopForEdit);
}

TEST_F(UnpackedFields, IngredientsAreStoredByTheirColumns) {
  port.options[option::kInvalidAmount] = true;
  Parse({{" Title", T},
         {" Categories: X", C},
         {" Yield: 1", Y},
         {"1-1 1/2 c  Sliced Mushrooms", I},
         {"  1/2-1 tb Blanched Whole Almonds", I},
         // A heading as the handler leaves it, in the columns.
         {"           GLAZE:", I},
         {"   0.50 c  -Hot water", I},
         {"           Freshly ground black pepper", I},
         {":", I},
         // Out of the columns: read by the free-text rules, also where they
         // end in a colon.
         {"2 C SUGAR", I},
         {"P\xC2TE:", I},
         {"1 C MILK:", I},
         {"  Mix.", 0},
         {"=", E}});
  const std::vector<IngredientRow> expected = {
      {"1-1 1/2", "c", "Sliced Mushrooms", 0},
      {"1/2-1", "tb", "Blanched Whole Almonds", 1},
      {"", "", "GLAZE:", 2},
      {"0.50", "c", "-Hot water", 3},
      {"", "", "Freshly ground black pepper", 4},
      {"2", "c", "Sugar", 5},
      {"", "", "P\xE2te:", 6},
      {"1", "c", "Milk:", 7},
  };
  EXPECT_EQ(run.Current.ingredients, expected);
  EXPECT_FALSE(run.InvalidAmountFound);
  EXPECT_EQ(run.Current.directions, "Mix. ");  // compacted
}

TEST_F(UnpackedFields, AnAmountThatIsNoMealMasterAmountPauses) {
  port.options[option::kInvalidAmount] = true;
  Parse(
      {{" Title", T}, {" Categories: X", C}, {" Yield: 1", Y}, {"  1 1 1 c  Flour", I}, {"=", E}});
  ASSERT_EQ(run.Current.ingredients.size(), 1u);
  EXPECT_EQ(run.Current.ingredients[0].amount, "1 1 1");
  EXPECT_TRUE(run.StopForEdit);
  const std::vector<std::string> prompts = port.MessagePrompts();
  EXPECT_NE(
      std::find(prompts.begin(), prompts.end(), "An invalid ingredient amount was found!\r\n"),
      prompts.end());
}

}  // namespace
}  // namespace lw
