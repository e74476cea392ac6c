#include "engine/mealmaster_handler.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/run_state.h"
#include "tests/support/files.h"
#include "tests/support/memory_ingredient_table.h"
#include "tests/support/scripted_port.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSeparator = "========";

// A posting as the reader leaves it: the given lines, then the separator as
// end line with flags 32.
void LoadPosting(ConversionRun& run, const std::vector<std::string>& lines) {
  run.Posting.Clear();
  int i = 0;
  for (const std::string& line : lines) run.Posting.SetLine(++i, line);
  run.Posting.SetLine(++i, kSeparator);
  run.Posting.SetFlags(i, PostingEnd);
  run.LineCount = i;
}

std::vector<std::string> PostingLines(const ConversionRun& run) {
  std::vector<std::string> out;
  for (int i = 1; i <= run.LineCount; ++i) out.push_back(run.Posting.Line(i));
  return out;
}

std::vector<int> PostingFlags(const ConversionRun& run) {
  std::vector<int> out;
  for (int i = 1; i <= run.LineCount; ++i) out.push_back(run.Posting.Flags(i));
  return out;
}

class MealMasterHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mmhandler-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    run.OutputPath = (dir / "out.txt").string();
  }
  void TearDown() override {
    run.OutFile.Close();
    fs::remove_all(dir);
  }

  void Unpack(const std::vector<std::string>& lines) {
    port.options[option::kEditMealMaster] = true;
    LoadPosting(run, lines);
    run.Switches.Read(run.Port);
    HandleMealMasterPosting(run);
  }

  // Copies through into a fresh output file and returns what the file holds.
  std::string CopyThrough(const std::vector<std::string>& lines) {
    port.options[option::kEditMealMaster] = false;
    LoadPosting(run, lines);
    EXPECT_TRUE(run.OutFile.Open(run.OutputPath, /*append=*/false));
    run.Switches.Read(run.Port);
    HandleMealMasterPosting(run);
    EXPECT_TRUE(run.OutFile.Close());
    return test::ReadBytes(run.OutputPath);
  }

  test::ScriptedPort port;
  test::MemoryIngredientTable table;
  ConversionRun run{port, table};
  fs::path dir;
};

constexpr int B = BlankLine, T = TitleLine, C = CategoryLine, Y = YieldLine, I = IngredientLine;

TEST(UnwrapSectionHeading, KeepsTheNameWithoutDashes) {
  const std::string long_name(300, 'X');
  struct Case {
    std::string line, expected;
  } cases[] = {
      {"MMMMM--------------------FILLING--------------------", "FILLING:"},
      {"MMMMM-----SAUCE AND TOPPING-----", "SAUCE AND TOPPING:"},
      {"MMMMM-----", ":"},
      {"MMMMM", ":"},
      // Names past the 255th position are kept whole.
      {"MMMMM-----" + long_name + "-----", long_name + ":"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnwrapSectionHeading(c.line), c.expected) << c.line;
}

TEST_F(MealMasterHandler, UnpacksARecipeIntoFlaggedLines) {
  Unpack({"MMMMM----- Recipe via Meal-Master", "", "      Title: Apple Pie",
          " Categories: Desserts", "      Yield: 8 servings", "", "      2 c  Flour", "",
          "MMMMM--------------------FILLING--------------------", "      6    Apples", "",
          "  Mix and bake.", "", "MMMMM"});
  EXPECT_TRUE(run.IsMealMaster);
  // The end line of the posting is walked too; the segmenter sets it back to 32.
  EXPECT_EQ(PostingFlags(run), (std::vector<int>{B, B, T, C, Y, B, I, B, I, I, B, 0, B, B, B}));
  EXPECT_EQ(run.Posting.Line(3), " Apple Pie");
  EXPECT_EQ(run.Posting.Line(4), " Categories: Desserts");
  // The heading in the entry columns, as a row without amount and unit.
  EXPECT_EQ(run.Posting.Line(9), "           FILLING:");
  EXPECT_EQ(run.Posting.Line(10), "      6    Apples");
  EXPECT_EQ(run.LineCount, 15);
}

// One recipe per case, from its header on; the flags of its lines (the end line
// of the posting left out) and any line texts that change.
TEST_F(MealMasterHandler, UnpackingFollowsTheStagesOfARecipe) {
  const std::string head = "MMMMM----- Recipe via Meal-Master (tm) v8.02";
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<int> flags;
    std::vector<std::pair<int, std::string>> texts;
  } cases[] = {
      {"older versions label the yield Servings:",
       {head, "Title: Stew", "Categories: Soups", "  Servings:  6", "", "      1 c  Beans", "",
        "Cook.", "MMMMM"},
       {B, T, C, Y, B, I, B, 0, B},
       {}},
      {"a recipe without a categories line is read whole",
       {head, "Title: Stew", "Yield: 4", "", "      1 c  Beans", "", "Cook.", "MMMMM"},
       {B, T, Y, B, I, B, 0, B},
       {}},
      {"a recipe without categories and yield lines is read whole",
       {head, "Title: Stew", "", "      1 c  Beans", "", "Cook.", "MMMMM"},
       {B, T, B, I, B, 0, B},
       {}},
      {"a blank line inside the header lines does not end them",
       {head, "Title: Stew", "", "Categories: Soups", "Yield: 4", "", "      1 c  Beans", "MMMMM"},
       {B, T, B, C, Y, B, I, B},
       {}},
      {"a list right under the yield line, without a blank line, is the list",
       {head, "Title: A", "Categories: B", "Yield: 1", "      1    Egg", "      2 c  Milk", "",
        "Beat.", "MMMMM"},
       {B, T, C, Y, I, I, B, 0, B},
       {}},
      {"a rule of MMMMM and dashes is a heading without a name",
       {head, "Title: A", "Categories: B", "Yield: 1", "", "MMMMM-----", "MMMMM------",
        "      1    Egg", "-----"},
       {B, T, C, Y, B, I, I, I, B},
       {{6, "           :"}, {7, "           :"}}},
      {"headings in the other usual styles keep their name, inner dashes and case",
       {head, "Title: A", "Categories: B", "Yield: 1", "",
        "MMMMM-------------------------------meringue---------------------",
        "------------------------------Dry Ingredients------------------------------",
        "MMMMM----------------------TOMATO SAUCE-----------------------------",
        "MMMMM-----Semi-sweet glaze-----", "      1 c  Milk", "MMMMM"},
       {B, T, C, Y, B, I, I, I, I, I, B},
       {{6, "           meringue:"},
        {7, "           Dry Ingredients:"},
        {8, "           TOMATO SAUCE:"},
        {9, "           Semi-sweet glaze:"}}},
      {"a rule of dashes ends the recipe where no end line follows",
       {head, "Title: A", "Categories: B", "Yield: 1", "", "      1 c  Milk", "", "Stir.",
        std::string(77, '-'), "more text"},
       {B, T, C, Y, B, I, B, 0, B, B},
       {}},
      {"a rule of dashes before an end line belongs to the directions",
       {head, "Title: A", "Categories: B", "Yield: 1", "", "      1 c  Milk", "", "Stir.",
        std::string(45, '-'), "Serve.", "MMMMM"},
       {B, T, C, Y, B, I, B, 0, 0, 0, B},
       {}},
      {"a header ends a recipe that has no end line",
       {head, "Title: A", "Categories: B", "Yield: 1", "", "      1 c  Milk", "", "Stir.", head,
        "Title: C", "Categories: D", "Yield: 2", "", "      2    Eggs", "MMMMM"},
       {B, T, C, Y, B, I, B, 0, B, T, C, Y, B, I, B},
       {{2, " A"}, {10, " C"}}},
      {"a short name off the middle of its heading is still a heading",
       {head, "Title: A", "Categories: B", "Yield: 1", "",
        "MMMMM--------------------SAUCE--------------------", "      1    Egg", "MMMMM"},
       {B, T, C, Y, B, I, I, B},
       {{6, "           SAUCE:"}}},
      {"a heading with blanks around it loses them",
       {head, "Title: A", "Categories: B", "Yield: 1", "", "  MMMMM-----FILLING-----  ",
        "      1    Egg", "MMMMM"},
       {B, T, C, Y, B, I, I, B},
       {{6, "           FILLING:"}}},
      {"a blank line before a dashed middle keeps the ingredients",
       {head, "Title: A", "Categories: B", "Yield: 1", "", "      1    Egg", "",
        "           ab--cd", "", "Beat.", "MMMMM"},
       {B, T, C, Y, B, I, B, I, B, 0, B},
       {}},
      {"after two blank lines the line that follows them decides",
       {head, "Title: A", "Categories: B", "Yield: 1", "", "      1    Egg", "", "",
        "MMMMM-----BIG SAUCE-----", "      1 c  Milk", "", "", "Beat.", "MMMMM"},
       {B, T, C, Y, B, I, B, B, I, I, B, B, 0, B},
       {{9, "           BIG SAUCE:"}}},
      {"a single character after a blank line is its own middle",
       {head, "Title: A", "Categories: B", "Yield: 1", "", "      1    Egg", "", "-", "", "*",
        "MMMMM"},
       {B, T, C, Y, B, I, B, I, B, 0, B},
       {}},
      {"text between the yield and the first blank line is kept in the directions",
       {head, "Title: A", "Categories: B", "Yield: 1", "Note", "", "      1    Egg", "MMMMM"},
       {B, T, C, Y, 0, B, I, B},
       {}},
      {"without an end line the last line keeps its flags",
       {head, "Title: A", "Categories: B", "Yield: 1", "", "      1    Egg", "", "Beat well."},
       {B, T, C, Y, B, I, B, 0},
       {}},
      {"a second header right after the end line starts a recipe of its own",
       {head, "Title: A", "Categories: B", "Yield: 1", "", "      1    Egg", "MMMMM",
        "---------- Recipe via Meal-Master (tm) v6.10", "Title: C", "Categories: D", "Yield: 2", "",
        "      2    Eggs", "", "Boil.", "-----"},
       {B, T, C, Y, B, I, B, B, T, C, Y, B, I, B, 0, B},
       {{2, " A"}, {9, " C"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Unpack(c.lines);
    std::vector<int> flags = PostingFlags(run);
    flags.pop_back();
    EXPECT_EQ(flags, c.flags);
    for (const auto& [line, text] : c.texts) EXPECT_EQ(run.Posting.Line(line), text);
    EXPECT_EQ(run.LineCount, static_cast<int>(c.lines.size()) + 1);
  }
}

// In a UTF-8 posting the middle of a line is its middle character, not the
// byte halfway: 'éé--cd' has a dash there, so the ingredients go on.
TEST_F(MealMasterHandler, InUtf8TheMiddleCharacterIsCountedInCharacters) {
  run.PostingCode = TextCode::Utf8;
  Unpack({"MMMMM----- Recipe via Meal-Master (tm) v8.02", "Title: A", "Categories: B", "Yield: 1",
          "", "      1    Egg", "", "           \xC3\xA9\xC3\xA9--cd", "", "Beat.", "MMMMM"});
  std::vector<int> flags = PostingFlags(run);
  flags.pop_back();
  EXPECT_EQ(flags, (std::vector<int>{B, T, C, Y, B, I, B, I, B, 0, B}));
}

// A line of two ingredient entries: the left one in columns 1 to 41, the
// right one from column 42, where Meal-Master puts it.
std::string TwoColumns(const std::string& left, const std::string& right) {
  std::string line = left;
  line.resize(41, ' ');
  return line + right;
}

TEST_F(MealMasterHandler, UnfoldsTwoColumnsLeftFirstAndJoinsContinuations) {
  const std::string head = "---------- Recipe via Meal-Master (tm) v8.01";
  Unpack({head, "", "      Title: Cannoli", " Categories: Desserts", "      Yield: 16 servings", "",
          "-----------------------FILLING-----------------------",
          TwoColumns("  1 1/2 c  Ricotta cheese;", "  1 1/2 c  Milk chocolate;"),
          TwoColumns("           - well drained", "           - coarsely chopped"),
          TwoColumns("      3 tb Sugar", "    1/4 c  Pistachio nuts"), "",
          "-----------------------DOUGH-----------------------",
          // The right column starts by continuing the last entry of the left.
          TwoColumns("      1 c  Flour", "           - or dry white wine"),
          TwoColumns("      4 tb To 5 Tbl sweet Marsala", "      2 c  Vegetable oil"),
          TwoColumns("", "           Colored sprinkles"), "", "  Fill the shells.", "", "-----"});
  EXPECT_EQ(PostingLines(run),
            (std::vector<std::string>{head,
                                      "",
                                      " Cannoli",
                                      " Categories: Desserts",
                                      "      Yield: 16 servings",
                                      "",
                                      "           FILLING:",
                                      "  1 1/2 c  Ricotta cheese; well drained",
                                      "      3 tb Sugar",
                                      "  1 1/2 c  Milk chocolate; coarsely chopped",
                                      "    1/4 c  Pistachio nuts",
                                      "",
                                      "           DOUGH:",
                                      "      1 c  Flour",
                                      "      4 tb To 5 Tbl sweet Marsala or dry white wine",
                                      "      2 c  Vegetable oil",
                                      "           Colored sprinkles",
                                      "",
                                      "  Fill the shells.",
                                      "",
                                      "-----",
                                      kSeparator}));
  EXPECT_EQ(PostingFlags(run),
            (std::vector<int>{B, B, T, C, Y, B, I, I, I, I, I, B, I, I, I, I, I, B, 0, B, B, B}));
}

TEST_F(MealMasterHandler, UnfoldedRowsKeepTheInputLineTheyCameFrom) {
  port.options[option::kEditMealMaster] = true;
  LoadPosting(run, {"MMMMM----- Recipe via Meal-Master", "Title: A", "Categories: B", "Yield: 1",
                    "", TwoColumns("      1 c  Flour", "      2    Eggs"),
                    TwoColumns("      1 ts Salt,", "      1 c  Milk"), "           -fine", "",
                    "Mix.", "MMMMM"});
  for (int i = 1; i <= run.LineCount; ++i) run.Posting.SetOrigin(i, 100 + i);
  run.Switches.Read(run.Port);
  HandleMealMasterPosting(run);
  EXPECT_EQ((std::vector<std::string>{run.Posting.Line(6), run.Posting.Line(7), run.Posting.Line(8),
                                      run.Posting.Line(9)}),
            (std::vector<std::string>{"      1 c  Flour", "      1 ts Salt, fine",
                                      "      2    Eggs", "      1 c  Milk"}));
  EXPECT_EQ((std::vector<int64_t>{run.Posting.Origin(6), run.Posting.Origin(7),
                                  run.Posting.Origin(8), run.Posting.Origin(9)}),
            (std::vector<int64_t>{106, 107, 106, 107}));
}

TEST_F(MealMasterHandler, LinesOutOfTheColumnsStayOneColumnAsTheyStand) {
  const std::string long_entry =
      "      1 c  Semi-sweet chocolate chips, m      1 1/2 cups of it";  // no entry at 42
  Unpack({"MMMMM----- Recipe via Meal-Master", "Title: A", "Categories: B", "Yield: 1", "",
          long_entry, "2 eggs, beaten", "", "Mix.", "MMMMM"});
  EXPECT_EQ(run.Posting.Line(6), long_entry);
  EXPECT_EQ(run.Posting.Line(7), "2 eggs, beaten");
  EXPECT_EQ(run.LineCount, 11);
}

TEST_F(MealMasterHandler, CopiesEveryHeaderFormWithItsEndLineInTheNewForm) {
  struct Case {
    std::string header;
    std::string end;          // the recipe's end line in the posting
    std::string copied_head;  // the header as copied
  } cases[] = {
      {"MMMMM----- Recipe via Meal-Master (tm) v8.05", "MMMMM",
       "MMMMM----- Recipe via Meal-Master (tm) v8.05"},
      {"---------- Recipe via Meal-Master (tm) v6.14", "-----",
       "MMMMM----- Recipe via Meal-Master (tm) v6.14"},
      {"------------- Recipe Extracted from Meal-Master (tm) Database --------------",
       std::string(77, '-'),
       "MMMMM-------- Recipe Extracted from Meal-Master (tm) Database --------------"},
      // One blank before the header: it is copied from column 1, where
      // readers look for a header, and so in the new form too.
      {" ------------- Recipe Extracted from Meal-Master (tm) Database --------------",
       std::string(45, '-'),
       "MMMMM-------- Recipe Extracted from Meal-Master (tm) Database --------------"},
      {"MMMMM----------------Meal-Master recipe exported by AnyMeal-----------------", "MMMMM",
       "MMMMM----------------Meal-Master recipe exported by AnyMeal-----------------"},
      {"----- Exported by Krecipes v1.0 [Meal-Master Export Format] -----", "-----",
       "MMMMM Exported by Krecipes v1.0 [Meal-Master Export Format] -----"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    run.Stats.MealMasterCopied = 0;
    const std::string out = CopyThrough({"Hi",
                                         c.header,
                                         "",
                                         "Title: A",
                                         "Categories: B",
                                         "Yield: 1",
                                         "",
                                         "------------------Dry Ingredients------------------",
                                         "      1 c  Flour",
                                         "",
                                         "  Stir.",
                                         c.end,
                                         "",
                                         c.header,
                                         "Title: C",
                                         "Categories: D",
                                         "Yield: 2",
                                         "",
                                         "      2    Eggs",
                                         "",
                                         "  Boil.",
                                         c.end,
                                         "Bye"});
    const std::string heading = "MMMMM-------------Dry Ingredients------------------";
    const std::string one = c.copied_head +
                            "\r\n\r\nTitle: A\r\nCategories: B\r\nYield: 1\r\n\r\n" + heading +
                            "\r\n      1 c  Flour\r\n\r\n  Stir.\r\nMMMMM\r\n";
    const std::string two =
        c.copied_head +
        "\r\nTitle: C\r\nCategories: D\r\nYield: 2\r\n\r\n      2    Eggs\r\n\r\n"
        "  Boil.\r\nMMMMM\r\n";
    EXPECT_EQ(out, one + two);
    EXPECT_EQ(run.Stats.MealMasterCopied, 2);
    EXPECT_EQ(PostingLines(run), (std::vector<std::string>{"Hi", "", "Bye", kSeparator}));
  }
}

TEST_F(MealMasterHandler, FindsHeadersInTheFirstColumnInAnyCase) {
  struct Case {
    std::string header;
    bool is_mealmaster;
  } cases[] = {
      {"MMMMM----- Recipe via Meal-Master (tm) v8.05", true},
      {"mmmmm----- recipe via meal-master", true},
      {"---------- Recipe via Meal-Master (tm) v7.07", true},
      {" MMMMM----- Recipe via Meal-Master", true},
      {"  MMMMM----- Recipe via Meal-Master", false},
      {"MMMMM----- Recipe via Meal-Maste", false},
      {"MMMMM---- Recipe via Meal-Master", true},
      {"------------- Recipe Extracted from Meal-Master (tm) Database --------------", true},
      {" ------------- Recipe Extracted from Meal-Master (tm) Database --------------", true},
      {"MMMMM----------------Meal-Master recipe exported by AnyMeal-----------------", true},
      {"----- Exported by Krecipes v1.0 [Meal-Master Export Format] -----", true},
      {"From my Meal-Master collection:", false},
      {"----- Forwarded message -----", false},
  };
  for (const Case& c : cases) {
    Unpack({"Hello", c.header, "Title: A", "Categories: B"});
    EXPECT_EQ(run.IsMealMaster, c.is_mealmaster) << c.header;
  }
}

TEST_F(MealMasterHandler, PostingWithoutHeaderIsAllBlank) {
  Unpack({"From: someone", "Title: Soup", "", "1 c water"});
  EXPECT_FALSE(run.IsMealMaster);
  EXPECT_EQ(PostingFlags(run), (std::vector<int>{B, B, B, B, B}));
  EXPECT_EQ(run.Posting.Line(2), "Title: Soup");
}

TEST_F(MealMasterHandler, SeparatorThatLooksLikeAHeaderEndsTheWalk) {
  // The end line holds the separator; it cannot start a recipe, or the walk
  // would stay on it for ever.
  port.options[option::kEditMealMaster] = false;
  for (bool edit : {false, true}) {
    port.options[option::kEditMealMaster] = edit;
    run.Posting.Clear();
    run.Posting.SetLine(1, "text");
    run.Posting.SetLine(2, "MMMMM----- Recipe via Meal-Master");
    run.Posting.SetFlags(2, PostingEnd);
    run.LineCount = 2;
    run.Switches.Read(run.Port);
    HandleMealMasterPosting(run);
    EXPECT_FALSE(run.IsMealMaster);
    EXPECT_EQ(run.LineCount, 2);
  }
}

TEST_F(MealMasterHandler, CopiesAnOlderRecipeThroughInTheNewForm) {
  std::string out =
      CopyThrough({"", "Here is one:", "---------- Recipe via Meal-Master (tm) v6.10", "",
                   "      Title: Apple Pie", "-----------FILLING-----------", "      6    Apples",
                   "  ----- not a heading", "-----", "Enjoy, Ann"});
  EXPECT_EQ(out,
            "MMMMM----- Recipe via Meal-Master (tm) v6.10\r\n"
            "\r\n"
            "      Title: Apple Pie\r\n"
            "MMMMM------FILLING-----------\r\n"
            "      6    Apples\r\n"
            "  ----- not a heading\r\n"
            "MMMMM\r\n");
  EXPECT_TRUE(run.IsMealMaster);
  EXPECT_EQ(run.Stats.MealMasterCopied, 1);
  EXPECT_EQ(PostingLines(run),
            (std::vector<std::string>{"", "Here is one:", "Enjoy, Ann", kSeparator}));
  EXPECT_EQ(PostingFlags(run), (std::vector<int>{B, B, B, B}));
}

TEST_F(MealMasterHandler, CopiesTwoRecipesOfOnePosting) {
  std::string out = CopyThrough({"MMMMM----- Recipe via Meal-Master", "Title: A", "  MMMMM  ",
                                 "MMMMM----- Recipe via Meal-Master", "Title: B", "MMMMM", "bye"});
  EXPECT_EQ(out,
            "MMMMM----- Recipe via Meal-Master\r\nTitle: A\r\n  MMMMM  \r\n"
            "MMMMM----- Recipe via Meal-Master\r\nTitle: B\r\nMMMMM\r\n");
  EXPECT_EQ(run.Stats.MealMasterCopied, 2);
  EXPECT_EQ(PostingLines(run), (std::vector<std::string>{"bye", kSeparator}));
}

TEST_F(MealMasterHandler, RecipeWithoutEndLineIsClosedAtThePostingEnd) {
  std::string out = CopyThrough({"hi", "MMMMM----- Recipe via Meal-Master", "Title: A", "1 egg"});
  EXPECT_EQ(out, "MMMMM----- Recipe via Meal-Master\r\nTitle: A\r\n1 egg\r\nMMMMM\r\n");
  EXPECT_EQ(run.Stats.MealMasterCopied, 1);
  EXPECT_EQ(PostingLines(run), (std::vector<std::string>{"hi", kSeparator}));
}

TEST_F(MealMasterHandler, FailedCopyIsReportedAndKeepsTheRecipeInThePosting) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand in for a full disk";
  port.options[option::kEditMealMaster] = false;
  const std::vector<std::string> lines = {"hi", "MMMMM----- Recipe via Meal-Master", "Title: A",
                                          "MMMMM", "bye"};
  LoadPosting(run, lines);
  ASSERT_TRUE(run.OutFile.Open("/dev/full", /*append=*/false));
  run.Switches.Read(run.Port);
  HandleMealMasterPosting(run);
  EXPECT_NE(run.WriteError.find("Meal-Master"), std::string::npos) << run.WriteError;
  EXPECT_EQ(run.Stats.MealMasterCopied, 0);
  std::vector<std::string> expected = lines;
  expected.push_back(kSeparator);
  EXPECT_EQ(PostingLines(run), expected);
}

}  // namespace
}  // namespace lw
