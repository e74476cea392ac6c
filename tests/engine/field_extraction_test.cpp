#include "engine/field_extraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run_state.h"
#include "tests/support/memory_ingredient_table.h"
#include "tests/support/scripted_port.h"

namespace lw {
namespace {

struct Line {
  std::string text;
  int flags = 0;
};

constexpr int T = TitleLine, C = CategoryLine, Y = YieldLine, I = IngredientLine, B = BlankLine,
              E = PostingEnd;

// The segmenter's recipe range ends on the line it stopped at, which the
// extraction leaves alone; the fixtures end with such a line.
// Most recipes here run to the posting's end line, where the directions end.
const Line kStop{"========", PostingEnd};

class Extraction : public ::testing::Test {
 protected:
  Extraction() {
    run.Words = WordList({{"YIELD", YieldKeyword},
                          {"SERVES", YieldKeyword},
                          {"CATEGORIES", CategoryKeyword},
                          {"TITLE", TitleKeyword}});
    run.Measures = MeasureList(
        {{"C", "c"}, {"CUP", "c"}, {"CUPS", "c"}, {"TS", "ts"}, {"T", "tb"}, {"LB", "lb"}});
  }

  void Load(const std::vector<Line>& lines) {
    run.Recipe.Clear();
    int i = 0;
    for (const Line& l : lines) {
      ++i;
      run.Recipe.SetLine(i, l.text);
      run.Recipe.SetFlags(i, l.flags);
    }
    run.RecipeLineCount = i;
    run.Cursor = 1;
  }

  test::ScriptedPort port;
  test::MemoryIngredientTable table;
  ConversionRun run{port, table};
};

TEST_F(Extraction, YieldIsCutFromTheFirstYieldLineWithANumber) {
  struct Case {
    std::vector<Line> lines;
    std::string yield;
    int taken;  // the line that lost YieldLine, 0 for none
  };
  const Case cases[] = {
      {{{"Mix well.", 0}, kStop}, "1", 0},
      {{{"Yield: 4 servings", Y}, kStop}, "4 servings", 1},
      {{{"Yield: 2 1/2 cups. Serves 6", Y}, kStop}, "2 1/2 cups", 1},
      {{{"Yield: 6 to 8 servings", Y}, kStop}, "6 to 8 servings", 1},
      {{{"Yield: 12, about", Y}, kStop}, "12", 1},
      {{{"Yield: 4 servings   (8 slices)", Y}, kStop}, "4 servings", 1},
      {{{"Yield: 4  large servings", Y}, kStop}, "4 large servings", 1},
      // Blanks that align the yield in its column come before it, not in it.
      {{{"Yield:     4", Y}, kStop}, "4", 1},
      {{{"Yield: about 4", Y}, kStop}, "1", 0},
      // The keyword ends the line: nothing after it, and no failure.
      {{{"Yield:", Y}, kStop}, "1", 0},
      {{{"Yield: about 4", Y}, {"Yield: 8 servings", Y}, kStop}, "8 servings", 2},
  };
  for (const Case& c : cases) {
    Load(c.lines);
    run.Switches.Read(run.Port);
    ExtractYield(run);
    EXPECT_EQ(run.Current.yield, c.yield) << c.lines[0].text;
    for (int i = 1; i <= run.RecipeLineCount; ++i) {
      const int flags = run.Recipe.Flags(i);
      if (i == c.taken) {
        EXPECT_EQ(flags & (Y | B), B) << c.lines[0].text;
      } else {
        EXPECT_EQ(flags, c.lines[i - 1].flags) << c.lines[0].text << " line " << i;
      }
    }
  }
}

TEST_F(Extraction, CategoriesComeFromTheFirstCategoryLineWithText) {
  struct Case {
    std::vector<Line> lines;
    bool no_categories_switch;
    std::string categories;
    bool stop_for_edit;
  };
  const Case cases[] = {
      {{{"Categories: Cakes, Desserts", C}, kStop}, true, "Cakes, Desserts", false},
      {{{"Categories: Low-fat; Quick!", C}, kStop}, true, "Low-fat Quick", false},
      {{{"Categories: *** !!!", C}, {"Categories: Pies", C}, kStop}, true, "Pies", false},
      {{{"Categories:", C}, kStop}, true, "NONE", true},
      {{{"Mix.", 0}, kStop}, true, "NONE", true},
      {{{"Mix.", 0}, kStop}, false, "NONE", false},
  };
  for (const Case& c : cases) {
    Load(c.lines);
    run.StopForEdit = false;
    port.options[option::kNoCategories] = c.no_categories_switch;
    run.Switches.Read(run.Port);
    ExtractCategories(run);
    EXPECT_EQ(run.Current.categories, c.categories) << c.lines[0].text;
    EXPECT_EQ(run.StopForEdit, c.stop_for_edit) << c.lines[0].text;
  }
}

const std::string kFigTart = "Fig Tart " + std::string(50, '*') + " Yield about twelve";

TEST_F(Extraction, TitleIsCleanedCutAndTaken) {
  struct Case {
    const char* what;
    std::vector<Line> lines;
    bool remove_no;
    std::string title;
    int title_line;  // 0 when no line is taken
  };
  const Case cases[] = {
      {"number removed", {{"CHOCOLATE CAKE No. 2", T}, kStop}, true, "Chocolate Cake", 1},
      {"number kept", {{"CHOCOLATE CAKE No. 2", T}, kStop}, false, "Chocolate Cake No. 2", 1},
      {"No. at the start stays", {{"No. 1 Chili", T}, kStop}, true, "No. 1 Chili", 1},
      {"symbols dropped, words capitalised",
       {{"  mom's  BEST apple-pie!!", T}, kStop},
       true,
       "Moms Best Apple-Pie",
       1},
      {"cut at 35",
       {{"Grandmother Smiths Famous Double Chocolate Layer Cake", T}, kStop},
       true,
       "Grandmother Smiths Famous Double Ch",
       1},
      {"a cut at 35 may end in a blank",
       {{"Great Grandmother Rosalind Jacobse Pie", T}, kStop},
       true,
       "Great Grandmother Rosalind Jacobse ",
       1},
      {"label cut", {{"Title: Apple Pie", T}, kStop}, true, "Apple Pie", 1},
      {"indented label cut", {{"     TITLE:   Apple Pie", T}, kStop}, true, "Apple Pie", 1},
      {"no title line", {{"Mix.", 0}, kStop}, true, "NONE", 0},
      {"cleans to nothing", {{"*** ***", T}, kStop}, true, "NONE", 1},
      {"nearest title line above the ingredients",
       {{"Pot Roast", T}, {"Gravy Boat", T}, {"2 c flour", I}, {"Later Title", T}, kStop},
       true,
       "Gravy Boat",
       2},
      {"title lines only below the ingredients: line 1",
       {{"from a friend", 0}, {"2 c flour", I}, {"Later Title", T}, kStop},
       true,
       "From A Friend",
       1},
      {"no ingredients: the last title line",
       {{"Pot Roast", T}, {"Gravy Boat", T}, {"Serve hot.", 0}, kStop},
       true,
       "Gravy Boat",
       2},
      // The first 55 characters of a line that is also an untaken yield line.
      {"long line still flagged yield", {{kFigTart, T | Y}, kStop}, true, "Fig Tart", 1},
      {"long title line", {{kFigTart, T}, kStop}, true, "Fig Tart Yield About Twelve", 1},
  };
  for (const Case& c : cases) {
    Load(c.lines);
    port.options[option::kRemoveNo] = c.remove_no;
    run.Switches.Read(run.Port);
    ExtractTitle(run);
    EXPECT_EQ(run.Current.title, c.title) << c.what;
    if (c.title_line > 0) {
      EXPECT_EQ(run.Recipe.Flags(c.title_line) & (T | B), B) << c.what;
    }
  }
}

TEST_F(Extraction, MissingTitlePausesOnlyWithItsSwitch) {
  for (bool on : {true, false}) {
    Load({{"Mix.", 0}, kStop});
    run.StopForEdit = false;
    port.options[option::kNoTitle] = on;
    run.Switches.Read(run.Port);
    ExtractTitle(run);
    EXPECT_EQ(run.StopForEdit, on);
  }
}

TEST_F(Extraction, IngredientLinesBecomeRows) {
  struct Case {
    const char* line;
    bool stored;
    IngredientRow row;
    bool amount_fails;
  };
  const Case cases[] = {
      {"1 1/2 c flour", true, {"1 1/2", "c", "Flour", 0}, false},
      {"2 CUPS WHITE SUGAR", true, {"2", "c", "White sugar", 0}, false},
      {"1 2 c milk", true, {"1 2", "c", "Milk", 0}, true},
      // Too long for the seven columns of the amount field: kept, and it fails.
      {"12345678 eggs", true, {"12345678", "", "Eggs", 0}, true},
      // Ranges and seven characters are Meal-Master amounts.
      {"1-2 c milk", true, {"1-2", "c", "Milk", 0}, false},
      {"1-1 1/2 c flour", true, {"1-1 1/2", "c", "Flour", 0}, false},
      {"1 16-oz can tomatoes", true, {"1 16", "", "Oz can tomatoes", 0}, true},
      // An unknown unit word stays in the text; the unit is empty.
      {"3 large eggs", true, {"3", "", "Large eggs", 0}, false},
      {"Salt and pepper", true, {"", "", "Salt and pepper", 0}, false},
      {"1 x", false, {}, false},
      {"AMOUNT  MEASURE  INGREDIENT", false, {}, false},
      {"  Amount  Measure  Ingredient", false, {}, false},
      {"Amounts vary", true, {"", "", "Amounts vary", 0}, false},
  };
  for (const Case& c : cases) {
    run.Current.ingredients.clear();
    run.IngredientIndex = 0;
    run.StopForEdit = false;
    run.InvalidAmountFound = false;
    run.Switches.Read(run.Port);
    StoreIngredient(run, c.line);
    if (!c.stored) {
      EXPECT_TRUE(run.Current.ingredients.empty()) << c.line;
      EXPECT_EQ(run.IngredientIndex, 0) << c.line;
      continue;
    }
    ASSERT_EQ(run.Current.ingredients.size(), 1u) << c.line;
    EXPECT_EQ(run.Current.ingredients[0], c.row) << c.line;
    EXPECT_EQ(run.IngredientIndex, 1) << c.line;
    EXPECT_EQ(run.InvalidAmountFound, c.amount_fails) << c.line;
    EXPECT_EQ(run.StopForEdit, c.amount_fails) << c.line;
  }
}

TEST_F(Extraction, BadAmountIsStoredUncheckedWithTheSwitchOff) {
  port.options[option::kInvalidAmount] = false;
  run.Switches.Read(run.Port);
  StoreIngredient(run, "1 2 c milk");
  ASSERT_EQ(run.Current.ingredients.size(), 1u);
  EXPECT_EQ(run.Current.ingredients[0].amount, "1 2");
  EXPECT_FALSE(run.InvalidAmountFound);
  EXPECT_FALSE(run.StopForEdit);
}

TEST_F(Extraction, EveryIngredientOfALongRecipeIsKept) {
  std::vector<Line> lines;
  for (int i = 0; i < 300; ++i) lines.push_back({std::to_string(i + 1) + " c flour", I});
  lines.push_back(kStop);
  Load(lines);
  run.Switches.Read(run.Port);
  GatherLines(run);
  ASSERT_EQ(run.Current.ingredients.size(), 300u);
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(run.Current.ingredients[i].ix, i);
    EXPECT_EQ(run.Current.ingredients[i].amount, std::to_string(i + 1));
  }
}

TEST_F(Extraction, GatherLinesCollectsTheDirections) {
  struct Case {
    const char* what;
    std::vector<Line> lines;
    bool skip_notice;
    std::string directions;
    size_t ingredients;
  };
  const std::vector<Line> notice = {{"From rec.food.recipes", 0},
                                    {"REC.FOOD.RECIPES digest 12", 0},
                                    {"moderated", 0},
                                    {"by someone", 0},
                                    {"archive", 0},
                                    {"at some site", 0},
                                    {"submissions to", 0},
                                    {"Serve  hot.", 0},
                                    kStop};
  const Case cases[] = {
      {"squeezed lines with CR LF, blank and ingredient lines left out",
       {{"Mix   well.", 0}, {"", B}, {"2 c flour", I}, {"Bake.", 0}, kStop},
       true,
       "Mix well.\r\nBake.\r\n",
       1},
      {"untaken title and yield lines join the directions",
       {{"Yield: about 4", Y}, {"2 c flour", I}, kStop},
       true,
       "Yield: about 4\r\n",
       1},
      {"the notice and the five lines after it are dropped", notice, true,
       "From rec.food.recipes\r\nServe hot.\r\n", 0},
      {"the notice stays with its switch off", notice, false,
       "From rec.food.recipes\r\nREC.FOOD.RECIPES digest 12\r\nmoderated\r\nby someone\r\n"
       "archive\r\nat some site\r\nsubmissions to\r\nServe hot.\r\n",
       0},
      // The sixth line after the notice is looked at for the directions only:
      // an ingredient line there is neither stored nor written.
      {"the line after a skip is not stored",
       {{"rec.food.recipes", 0},
        {"a", 0},
        {"b", 0},
        {"c", 0},
        {"d", 0},
        {"e", 0},
        {"3 c milk", I},
        {"Stir.", 0},
        kStop},
       true,
       "Stir.\r\n",
       0},
      {"a skip past the recipe's lines reads an empty line",
       {{"rec.food.recipes", 0}, {"a", 0}, kStop},
       true,
       "\r\n",
       0},
      {"the posting's end line ends the pass",
       {{"Mix.", 0}, {"--end--", E}, {"Later.", 0}, kStop},
       true,
       "Mix.\r\n",
       0},
      // A recipe cut off before the next recipe's title ends on the line just
      // above that title: it is the recipe's own last line.
      {"the line just above the next recipe's title is kept",
       {{"Mix.", 0}, {"4 c water", I}, {"Fill and bake.", 0}},
       true,
       "Mix.\r\nFill and bake.\r\n",
       1},
  };
  for (const Case& c : cases) {
    Load(c.lines);
    run.Current.ingredients.clear();
    run.Current.directions.clear();
    port.options[option::kRemoveRecFoodRecipes] = c.skip_notice;
    run.Switches.Read(run.Port);
    GatherLines(run);
    EXPECT_EQ(run.Current.directions, c.directions) << c.what;
    EXPECT_EQ(run.Current.ingredients.size(), c.ingredients) << c.what;
  }
}

// A whole recipe through ParseRecipe, with every check switched on.
const std::vector<Line> kGoodRecipe = {{"Pound Cake", T},
                                       {"Categories: Cakes", C},
                                       {"Yield: 16 slices", Y},
                                       {"", B},
                                       {"1 lb butter", I},
                                       {"2 c sugar", I},
                                       {"", B},
                                       {"Cream   them.", 0},
                                       {"Bake.", 0},
                                       kStop};

TEST_F(Extraction, ParseRecipeBuildsTheRecipeAndShowsIt) {
  port.options[option::kAutoCompact] = false;
  run.InputPath = "postings.txt";
  run.Stats.PostingsRead = 3;
  Load(kGoodRecipe);
  for (int i = 1; i <= 10; ++i) run.Recipe.SetOrigin(i, 40 + i);
  run.Switches.Read(run.Port);
  ParseRecipe(run);
  const Recipe& recipe = run.Current;
  EXPECT_EQ(recipe.title, "Pound Cake");
  EXPECT_EQ(recipe.categories, "Cakes");
  EXPECT_EQ(recipe.yield, "16 slices");
  EXPECT_EQ(recipe.directions, "Cream them.\r\nBake.\r\n");
  EXPECT_EQ(recipe.ingredients,
            (std::vector<IngredientRow>{{"1", "lb", "Butter", 0}, {"2", "c", "Sugar", 1}}));
  EXPECT_TRUE(recipe.failed_checks.empty());
  // Found by its first ingredient line.
  EXPECT_EQ(recipe.origin.input_path, "postings.txt");
  EXPECT_EQ(recipe.origin.posting, 3);
  EXPECT_EQ(recipe.origin.first_line, 45);
  // The window was shown the whole recipe, once.
  EXPECT_EQ(port.recipes_shown, 1);
  EXPECT_EQ(port.shown.title, recipe.title);
  EXPECT_EQ(port.shown.ingredients, recipe.ingredients);
  EXPECT_EQ(port.shown.directions, recipe.directions);
  EXPECT_FALSE(run.StopForEdit);
  EXPECT_TRUE(port.messages.empty());
  // Not paused: the pointer stays busy until the writer restores it.
  EXPECT_EQ(port.window_pointer, PointerKind::Hourglass);
  EXPECT_EQ(port.LastStatus(), "Converting posting to recipes...");
}

TEST_F(Extraction, ParseRecipeCompactsTheDirectionsWithItsSwitch) {
  Load(kGoodRecipe);
  run.Switches.Read(run.Port);
  ParseRecipe(run);
  EXPECT_EQ(run.Current.directions, "Cream them. Bake. ");
}

TEST_F(Extraction, ParseRecipeStartsEachRecipeAfresh) {
  run.Current.ingredients.push_back({"9", "c", "Left over", 7});
  run.Current.directions = "Left over.";
  run.Current.failed_checks.push_back(RecipeCheck::NoTitle);
  run.IngredientIndex = 8;
  Load(kGoodRecipe);
  run.Switches.Read(run.Port);
  ParseRecipe(run);
  ASSERT_EQ(run.Current.ingredients.size(), 2u);
  EXPECT_EQ(run.Current.ingredients[0].ix, 0);
  EXPECT_EQ(run.Current.ingredients[0].ingredient, "Butter");
  EXPECT_EQ(run.Current.directions, "Cream them. Bake. ");
  EXPECT_TRUE(run.Current.failed_checks.empty());
}

TEST_F(Extraction, ChecksShowMessagesAndDecideThePause) {
  struct Case {
    const char* what;
    std::vector<Line> lines;
    bool edit_recipe;
    bool tick_during_pass;
    std::vector<std::string> captions;
    bool stop_for_edit;
  };
  const Case cases[] = {
      {"nothing missing", kGoodRecipe, false, false, {}, false},
      {"no category line",
       {{"Pound Cake", T}, {"1 lb butter", I}, kStop},
       false,
       false,
       {"No Category Found"},
       true},
      {"categories that read NONE show the message without pausing",
       {{"Pound Cake", T}, {"Categories: NONE", C}, {"1 lb butter", I}, kStop},
       false,
       false,
       {"No Category Found"},
       false},
      {"no title",
       {{"Categories: Cakes", C}, {"1 lb butter", I}, kStop},
       false,
       false,
       {"No Title Found"},
       true},
      {"two bad amounts give one message",
       {{"Pound Cake", T},
        {"Categories: Cakes", C},
        {"1 2 lb butter", I},
        {"3 4 c sugar", I},
        kStop},
       false,
       false,
       {"Invalid Amount"},
       true},
      {"all three, in order",
       {{"1 2 lb butter", I}, kStop},
       false,
       false,
       {"No Category Found", "No Title Found", "Invalid Amount"},
       true},
      {"edit recipe ticked", kGoodRecipe, true, false, {}, true},
      {"edit recipe ticked while the recipe was read", kGoodRecipe, false, true, {}, true},
  };
  for (const Case& c : cases) {
    // A fresh port and table for each case.
    port = test::ScriptedPort();
    table = test::MemoryIngredientTable();
    test::ScriptedPort& p = port;
    // Compacting enables the directions box and restores the pointer itself.
    p.options[option::kAutoCompact] = false;
    p.edit_recipe_checked = c.edit_recipe;
    if (c.tick_during_pass) {
      p.on_pump = [&p] {
        if (p.status_texts.size() > 3) p.edit_recipe_checked = true;
      };
    }
    Load(c.lines);
    run.Switches.Read(run.Port);
    ParseRecipe(run);

    std::vector<std::string> captions;
    for (const auto& m : p.messages) {
      captions.push_back(m.title);
      EXPECT_EQ(m.buttons, kButtonsOk) << c.what;
      EXPECT_TRUE(m.prompt.ends_with("!\r\n")) << c.what;
    }
    EXPECT_EQ(captions, c.captions) << c.what;
    // The recipe carries the checks it failed, in the order of their messages.
    std::vector<std::string> failed;
    for (RecipeCheck check : run.Current.failed_checks) failed.push_back(msg::CheckTitle(check));
    EXPECT_EQ(failed, c.captions) << c.what;
    EXPECT_EQ(run.StopForEdit, c.stop_for_edit) << c.what;
    EXPECT_FALSE(run.InvalidAmountFound) << c.what;

    const bool paused = c.stop_for_edit;
    EXPECT_EQ(p.enabled[Control::TitleBox], paused) << c.what;
    EXPECT_EQ(p.enabled[Control::DirectionBox], paused) << c.what;
    EXPECT_EQ(p.enabled[Control::IngredientsBox], paused) << c.what;
    EXPECT_EQ(p.skip_enabled, paused) << c.what;
    EXPECT_EQ(p.window_pointer, paused ? PointerKind::Default : PointerKind::Hourglass) << c.what;
    if (paused) {
      EXPECT_EQ(p.LastStatus(), "Edit Recipe then Press the Cardfile icon...") << c.what;
    }
  }
}

TEST_F(Extraction, MessageTexts) {
  port.options[option::kInvalidAmount] = true;
  Load({{"1 2 lb butter", I}, kStop});
  run.Switches.Read(run.Port);
  ParseRecipe(run);
  EXPECT_EQ(port.MessagePrompts(),
            (std::vector<std::string>{"No Category was found!\r\n", "No Title was found!\r\n",
                                      "An invalid ingredient amount was found!\r\n"}));
}

}  // namespace
}  // namespace lw
