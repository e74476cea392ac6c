// Whole runs over small input files: without a pause, with pauses answered by
// Enter and Skip, Stop, Reconvert, and the inputs that end a run early.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "run/run_end.h"
#include "tests/run/run_fixture.h"
#include "tests/support/line_ends.h"

namespace lw::test {
namespace {

using Strings = std::vector<std::string>;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class RunDriver : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // Checks on, so that a recipe pauses only when the test ticks EditRecipe.
    port.options[option::kAutoCompact] = false;
  }

  std::string ThreePostings() {
    return RecipePosting("APPLE CRUMBLE") + "========\r\n" + RecipePosting("BERRY TART") +
           "========\r\n" + RecipePosting("CHERRY PIE") + "========\r\n";
  }
};

TEST_F(RunDriver, RunWithoutPauseConvertsEveryPostingAndReportsCompletion) {
  PrepareRun(ThreePostings());
  EXPECT_EQ(StartConversion(run), RunOutcome::Converted);

  EXPECT_EQ(port.MessagePrompts(), Strings{"Conversion Complete!"});
  EXPECT_TRUE(port.completed);
  EXPECT_FALSE(run.InFile.IsOpen());
  EXPECT_FALSE(run.OutFile.IsOpen());
  EXPECT_EQ(port.calls.back(), "EnableFileCommands");
  const std::string out = Output();
  EXPECT_TRUE(Has(out, "Title: Apple Crumble"));
  EXPECT_TRUE(Has(out, "Title: Berry Tart"));
  EXPECT_TRUE(Has(out, "Title: Cherry Pie"));
  EXPECT_EQ(run.Stats.RecipesWritten, 3);
  // A run's output begins with the empty line written before the first posting.
  EXPECT_EQ(out.substr(0, 2), "\r\n");
}

TEST_F(RunDriver, CancellingADialogLeavesNoFileAndNoRun) {
  struct Case {
    const char* name;
    bool give_input;
  };
  for (const Case& c : {Case{"input dialog", false}, Case{"output dialog", true}}) {
    SCOPED_TRACE(c.name);
    port = ScriptedPort();  // a fresh port for each case
    ScriptedPort& fresh = port;
    WriteBytes(Path("in.txt"), ThreePostings());
    if (c.give_input) fresh.dialog_paths.push_back(Path("in.txt"));
    EXPECT_EQ(StartConversion(run), RunOutcome::NotStarted);
    EXPECT_TRUE(run.Cancelled);
    EXPECT_TRUE(fresh.messages.empty());
    EXPECT_FALSE(FileExists(Path("out.txt")));
    EXPECT_FALSE(run.InFile.IsOpen());
    EXPECT_EQ(std::count(fresh.calls.begin(), fresh.calls.end(), "DisableFileCommands"), 0);
  }
}

TEST_F(RunDriver, EmptySeparatorIsRefusedBeforeAnyDialog) {
  port.seperator.clear();
  PrepareRun(ThreePostings());
  EXPECT_EQ(StartConversion(run), RunOutcome::NotStarted);
  EXPECT_TRUE(run.Cancelled);
  EXPECT_TRUE(port.dialogs.empty());
  ASSERT_EQ(port.messages.size(), 1u);
  EXPECT_TRUE(Has(port.messages[0].prompt, "separator"));
  EXPECT_FALSE(FileExists(Path("out.txt")));
}

TEST_F(RunDriver, EnterWritesTheEditedRecipeAndSkipDropsIt) {
  port.edit_recipe_checked = true;
  PrepareRun(ThreePostings());

  ASSERT_EQ(StartConversion(run), RunOutcome::Paused);
  ASSERT_FALSE(port.completed);
  ASSERT_TRUE(run.StopForEdit);
  EXPECT_TRUE(port.skip_enabled);
  EXPECT_EQ(port.calls.back(), "EnableRecipeCommands");
  EXPECT_EQ(port.shown.title, "Apple Crumble");
  port.shown.title = "Grandma's Crumble";
  port.shown.categories = "Fruit";
  port.shown.ingredients.push_back({"3", "lg", "Apples", 3});

  // Enter: written with the edits, paused at the next
  ASSERT_EQ(ContinueAfterEdit(run), RunOutcome::Paused);
  EXPECT_EQ(port.shown.title, "Berry Tart");

  ASSERT_EQ(SkipRecipe(run), RunOutcome::Paused);  // Skip: dropped
  EXPECT_EQ(port.shown.title, "Cherry Pie");

  port.edit_recipe_checked = false;
  EXPECT_EQ(ContinueAfterEdit(run), RunOutcome::Converted);
  EXPECT_TRUE(port.completed);
  EXPECT_EQ(port.MessagePrompts(), Strings{"Conversion Complete!"});

  const std::string out = Output();
  EXPECT_TRUE(Has(out, "Title: Grandma's Crumble"));
  EXPECT_TRUE(Has(out, "Categories: Fruit"));
  EXPECT_TRUE(Has(out, "      3 lg Apples"));
  EXPECT_FALSE(Has(out, "Apple Crumble"));
  EXPECT_FALSE(Has(out, "Berry Tart"));
  EXPECT_TRUE(Has(out, "Title: Cherry Pie"));
}

TEST_F(RunDriver, ASwitchChangedWhileARecipeWaitsCountsFromTheNextRecipe) {
  port.edit_recipe_checked = true;
  PrepareRun(ThreePostings());
  ASSERT_EQ(StartConversion(run), RunOutcome::Paused);
  EXPECT_EQ(port.shown.directions,
            "From: cook@example.com\r\nSubject: APPLE CRUMBLE\r\nMix everything and bake.\r\n");

  port.options[option::kAutoCompact] = true;  // ticked in Setup during the pause
  ASSERT_EQ(ContinueAfterEdit(run), RunOutcome::Paused);
  EXPECT_EQ(port.shown.title, "Berry Tart");
  EXPECT_EQ(port.shown.directions,
            "From: cook@example.com Subject: BERRY TART Mix everything and bake. ");

  port.options[option::kAutoCompact] = false;
  ASSERT_EQ(SkipRecipe(run), RunOutcome::Paused);
  EXPECT_EQ(port.shown.title, "Cherry Pie");
  EXPECT_EQ(port.shown.directions,
            "From: cook@example.com\r\nSubject: CHERRY PIE\r\nMix everything and bake.\r\n");
}

TEST_F(RunDriver, TickingEditRecipeDuringTheRunPausesAtTheNextRecipe) {
  port.on_pump = [this] {
    if (run.Stats.RecipesWritten == 1) port.edit_recipe_checked = true;
  };
  PrepareRun(ThreePostings());
  StartConversion(run);
  ASSERT_FALSE(port.completed);
  EXPECT_EQ(port.shown.title, "Berry Tart");
}

TEST_F(RunDriver, StopOnTheLastPostingCompletesWithoutWritingItsRecipes) {
  port.on_pump = [this] {
    if (run.Stats.RecipesWritten == 2) port.edit_recipe_checked = true;
  };
  PrepareRun(ThreePostings());
  StartConversion(run);
  ASSERT_EQ(port.shown.title, "Cherry Pie");

  // Stop on the last posting: the input has been read to its end.
  EXPECT_EQ(FinishConversion(run), RunOutcome::Converted);
  EXPECT_EQ(port.MessagePrompts(), Strings{"Conversion Complete!"});
  EXPECT_TRUE(port.completed);
  const std::string out = Output();
  EXPECT_TRUE(Has(out, "Title: Berry Tart"));
  EXPECT_FALSE(Has(out, "Cherry Pie"));
}

TEST_F(RunDriver, ReconvertConvertsTheEditedPostingAndGoesOnIntoTheInput) {
  port.edit_recipe_checked = true;
  PrepareRun(ThreePostings());
  StartConversion(run);
  ASSERT_EQ(port.shown.title, "Apple Crumble");

  port.edit_recipe_checked = false;
  port.posting_view = RecipePosting("PEAR CRUMBLE", "1/2 c oats");
  ReconvertPosting(run);

  EXPECT_TRUE(port.completed);
  EXPECT_EQ(port.MessagePrompts(), Strings{"Conversion Complete!"});
  const std::string out = Output();
  EXPECT_TRUE(Has(out, "Title: Pear Crumble"));
  EXPECT_TRUE(Has(out, "    1/2 c  Oats"));
  EXPECT_FALSE(Has(out, "Apple Crumble"));
  EXPECT_TRUE(Has(out, "Title: Berry Tart"));
  EXPECT_TRUE(Has(out, "Title: Cherry Pie"));
}

// The text's lines end as the input file's do: at CR LF or at LF alone.
TEST_F(RunDriver, ReconvertTextWithLfAloneConvertsLikeCrLf) {
  port.edit_recipe_checked = true;
  PrepareRun(ThreePostings());
  StartConversion(run);

  port.edit_recipe_checked = false;
  port.posting_view = LfOnly(RecipePosting("PEAR CRUMBLE", "1/2 c oats"));
  ReconvertPosting(run);

  EXPECT_TRUE(port.completed);
  const std::string out = Output();
  EXPECT_TRUE(Has(out, "      Title: Pear Crumble\r\n"));
  EXPECT_TRUE(Has(out, "\r\n    1/2 c  Oats\r\n"));
  EXPECT_FALSE(Has(out, "\n\n"));
}

// An edited text need not end in a line end: its last line is a line of the
// posting like the others, not taken for its end line.
TEST_F(RunDriver, ReconvertKeepsALastLineWithoutLineEnd) {
  port.edit_recipe_checked = true;
  PrepareRun(ThreePostings());
  StartConversion(run);

  port.edit_recipe_checked = false;
  port.posting_view = RecipePosting("PEAR CRUMBLE", "1/2 c oats") + "Enjoy.";
  ReconvertPosting(run);

  EXPECT_TRUE(port.completed);
  EXPECT_TRUE(Has(Output(), "Enjoy."));
}

TEST_F(RunDriver, ReconvertOfAnOverlongTextKeepsTheRunPaused) {
  port.edit_recipe_checked = true;
  PrepareRun(ThreePostings());
  StartConversion(run);
  const int line_count = run.LineCount;

  for (const char* line_end : {"\r\n", "\n"}) {
    std::string text;
    for (int i = 0; i < 600; ++i) text += std::string("1 c flour") + line_end;
    port.posting_view = text;
    port.messages.clear();
    EXPECT_EQ(ReconvertPosting(run), RunOutcome::Paused);

    EXPECT_FALSE(port.completed);
    EXPECT_EQ(run.LineCount, line_count);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_TRUE(Has(port.messages[0].prompt, "too many lines"));
    EXPECT_EQ(port.calls.back(), "EnableRecipeCommands");
  }
}

TEST_F(RunDriver, ALastLineWithoutLineEndIsReadAndTheRunCompletes) {
  PrepareRun(RecipePosting("APPLE CRUMBLE") + "========\r\n" + RecipePosting("BERRY TART") +
             "Unended.");
  EXPECT_EQ(StartConversion(run), RunOutcome::Converted);

  EXPECT_FALSE(run.Aborted);
  EXPECT_TRUE(port.completed);
  EXPECT_EQ(port.MessagePrompts(), Strings{"Conversion Complete!"});
  EXPECT_FALSE(run.InFile.IsOpen());
  const std::string out = Output();
  EXPECT_TRUE(Has(out, "Title: Apple Crumble"));
  EXPECT_TRUE(Has(out, "Title: Berry Tart"));
  EXPECT_TRUE(Has(out, "Unended."));
}

TEST_F(RunDriver, SecondRunAfterStopStartsWithAnEmptyOutputBuffer) {
  port.edit_recipe_checked = true;
  PrepareRun(ThreePostings());
  StartConversion(run);
  // Stop; the leftover question is answered No
  ASSERT_EQ(FinishConversion(run), RunOutcome::Stopped);
  ASSERT_TRUE(port.completed);

  port.edit_recipe_checked = false;
  port.dialog_paths = {Path("in.txt"), Path("second.txt")};
  StartConversion(run);
  EXPECT_TRUE(port.completed);
  const std::string out = ReadBytes(Path("second.txt"));
  EXPECT_EQ(out.substr(0, 2), "\r\n");
  EXPECT_TRUE(Has(out, "Title: Apple Crumble"));
}

// The ends a front end tells apart by the outcome alone.
TEST_F(RunDriver, ARunThatEndsEarlySaysHow) {
  struct Case {
    const char* what;
    std::string input;
    std::string output;  // the output file's path; empty: out.txt
    RunOutcome outcome;
  };
  std::string too_long = RecipePosting("APPLE CRUMBLE") + "========\r\n";
  for (int i = 0; i < 600; ++i) too_long += "chatter\r\n";
  too_long += "========\r\n" + RecipePosting("BERRY TART");
  std::vector<Case> cases = {
      {"a posting too long to be one", too_long, "", RunOutcome::Refused},
      {"an input that ends right after a CR", RecipePosting("APPLE CRUMBLE") + "cr end\r", "",
       RunOutcome::Unreadable},
  };
  if (FileExists("/dev/full"))
    cases.push_back({"a full disk", ThreePostings(), "/dev/full", RunOutcome::WriteFailed});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    port = ScriptedPort();
    port.options[option::kAutoCompact] = false;
    WriteBytes(Path("in.txt"), c.input);
    port.dialog_paths = {Path("in.txt"), c.output.empty() ? Path("out.txt") : c.output};
    // Overwrite /dev/full when asked; leave the rest unsaved.
    port.answers = {kAnswerNo, kAnswerYes};
    if (c.output.empty()) port.answers.clear();
    EXPECT_EQ(StartConversion(run), c.outcome);
    EXPECT_TRUE(port.completed);
    std::remove(Path("out.txt").c_str());
  }
}

}  // namespace
}  // namespace lw::test
