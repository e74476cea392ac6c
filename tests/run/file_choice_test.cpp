// Choosing the run's files and saving the unconverted rest of the input, on
// real files in a temporary folder.
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "run/file_choice.h"
#include "run/run_end.h"
#include "tests/run/run_fixture.h"

namespace lw::test {
namespace {

using Strings = std::vector<std::string>;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

const char* kRefuseInput =
    "You can not save to the file that you wish to convert! Please select another file.";

class FileChoice : public RunTest {
 protected:
  // First posting with indented ingredient lines, so the trimming shows.
  std::string FirstPosting() {
    return CrLf({"From: cook@example.com", "", "OAT COOKIES", "", "Categories: Cookies",
                 "Yield: 24", "", "   2 c  oats", "   1 c  butter", "", "  Bake until golden.",
                 ""});
  }
  // The rest after the first separator line: more than 100 bytes, ending in a
  // partial chunk.
  std::string Rest() {
    return RecipePosting("BERRY TART") + "========\r\n" + RecipePosting("CHERRY PIE") +
           "========\r\n" + "tail";
  }
  std::string Input() { return FirstPosting() + "========\r\n" + Rest(); }

  // Starts a run that pauses at its first recipe.
  void StartPaused() {
    port.edit_recipe_checked = true;
    PrepareRun(Input());
    StartConversion(run);
    ASSERT_FALSE(port.completed);
  }
};

TEST_F(FileChoice, ExistingOutputIsAppendedToOverwrittenOrChosenAgain) {
  struct Case {
    const char* name;
    std::vector<int> answers;
    bool keeps_old;
    bool cancelled;
  };
  const Case cases[] = {
      {"Yes appends", {kAnswerYes}, true, false},
      {"No then Yes overwrites", {kAnswerNo, kAnswerYes}, false, false},
      {"No then No shows the dialog again", {kAnswerNo, kAnswerNo}, true, true},
      {"Cancel then Cancel shows the dialog again", {kAnswerCancel, kAnswerCancel}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port = ScriptedPort();  // a fresh port for each case
    ScriptedPort& fresh = port;
    WriteBytes(Path("out.txt"), "OLD\r\n");
    WriteBytes(Path("in.txt"), RecipePosting("APPLE CRUMBLE") + "========\r\n");
    fresh.dialog_paths = {Path("in.txt"), Path("out.txt")};
    fresh.answers.assign(c.answers.begin(), c.answers.end());
    StartConversion(run);

    EXPECT_EQ(run.Cancelled, c.cancelled);
    ASSERT_GE(fresh.messages.size(), 1u);
    EXPECT_EQ(fresh.messages[0].prompt,
              Path("out.txt") + " already exists! Do you want to append new recipes to this file?");
    EXPECT_EQ(fresh.messages[0].title, "File Exists");
    const std::string out = ReadBytes(Path("out.txt"));
    EXPECT_EQ(out.substr(0, 5) == "OLD\r\n", c.keeps_old);
    EXPECT_EQ(Has(out, "Apple Crumble"), !c.cancelled);
    if (c.cancelled) {
      EXPECT_EQ(fresh.dialogs.size(), 3u);
    }
  }
}

TEST_F(FileChoice, InputFileIsRefusedAsOutputUnderEverySpelling) {
  const std::string input = RecipePosting("APPLE CRUMBLE") + "========\r\n";
  WriteBytes(Path("in.txt"), input);
  ASSERT_EQ(::symlink(Path("in.txt").c_str(), Path("link.txt").c_str()), 0);
  ASSERT_EQ(::link(Path("in.txt").c_str(), Path("hard.txt").c_str()), 0);
  const std::string dir = dir_.path().toStdString();
  struct Case {
    const char* name;
    std::string spelling;
  };
  const Case cases[] = {
      {"same text", Path("in.txt")},
      {"with ./", dir + "/./in.txt"},
      {"with ..", dir + "/../" + dir_.path().section('/', -1).toStdString() + "/in.txt"},
      {"symbolic link", Path("link.txt")},
      {"hard link", Path("hard.txt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port = ScriptedPort();  // a fresh port for each case
    ScriptedPort& fresh = port;
    fresh.dialog_paths = {Path("in.txt"), c.spelling, Path("out.txt")};
    fresh.answers = {kAnswerNo, kAnswerNo};  // should any "exists" question come
    StartConversion(run);

    ASSERT_FALSE(fresh.messages.empty());
    EXPECT_EQ(fresh.messages[0].prompt, kRefuseInput);
    EXPECT_EQ(ReadBytes(Path("in.txt")), input);
    EXPECT_TRUE(Has(ReadBytes(Path("out.txt")), "Apple Crumble"));
    ::unlink(Path("out.txt").c_str());
  }
}

TEST_F(FileChoice, MissingInputFileIsReportedAndChosenAgain) {
  WriteBytes(Path("in.txt"), RecipePosting("APPLE CRUMBLE") + "========\r\n");
  port.dialog_paths = {Path("missing.txt"), Path("in.txt"), Path("out.txt")};
  StartConversion(run);
  ASSERT_FALSE(port.messages.empty());
  EXPECT_EQ(port.messages[0].prompt, "File not found!");
  EXPECT_EQ(port.messages[0].title, "File Open Error");
  EXPECT_TRUE(port.completed);
  EXPECT_EQ(port.caption, "LadleWix Converter v2.00 - " + Path("in.txt"));
}

TEST_F(FileChoice, LeftoverAfterStopHoldsTheTrimmedPostingTheSeparatorTwiceAndTheRest) {
  StartPaused();
  port.answers = {kAnswerYes};
  port.dialog_paths = {Path("rest.txt")};
  FinishConversion(run);  // Stop

  EXPECT_EQ(port.MessagePrompts(), Strings{msg::kLeftoverQuestion});
  const std::string expected =
      CrLf({"", "From: cook@example.com", "", "OAT COOKIES", "", "Categories: Cookies", "Yield: 24",
            "", "2 c  oats", "1 c  butter", "", "Bake until golden.", "", "========", "========"}) +
      Rest();
  EXPECT_EQ(ReadBytes(Path("rest.txt")), expected);
  EXPECT_FALSE(Has(Output(), "Oat Cookies"));
  EXPECT_FALSE(run.InFile.IsOpen());
  EXPECT_FALSE(run.OutFile.IsOpen());
}

TEST_F(FileChoice, LeftoverSavingAnsweredNoOrCancelledWritesNothing) {
  struct Case {
    const char* name;
    std::vector<int> answers;
    std::vector<std::optional<std::string>> dialogs;
  };
  const Case cases[] = {
      {"No to the question", {kAnswerNo}, {}},
      {"dialog cancelled", {kAnswerYes}, {std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartPaused();
    port.answers.assign(c.answers.begin(), c.answers.end());
    port.dialog_paths.assign(c.dialogs.begin(), c.dialogs.end());
    FinishConversion(run);
    EXPECT_FALSE(FileExists(Path("rest.txt")));
    EXPECT_TRUE(port.completed);
    port = ScriptedPort();
    ::unlink(Path("out.txt").c_str());
  }
}

TEST_F(FileChoice, LeftoverTargetThatIsTheInputOrExistsIsAskedAbout) {
  StartPaused();
  WriteBytes(Path("rest.txt"), "keep me");
  // The input under another spelling is refused; an existing file is kept on
  // No and overwritten on Yes.
  const std::string spelled = dir_.path().toStdString() + "/./in.txt";
  port.answers = {kAnswerYes, kAnswerYes, kAnswerOk, kAnswerYes, kAnswerNo, kAnswerYes};
  port.dialog_paths = {spelled, Path("rest.txt"), Path("rest.txt")};
  FinishConversion(run);

  const std::string overwrite = " already exists!\r\nDo you want to overwrite it?";
  EXPECT_EQ(port.MessagePrompts(),
            (Strings{msg::kLeftoverQuestion, spelled + overwrite, "You can not use the same file!",
                     msg::kLeftoverQuestion, Path("rest.txt") + overwrite,
                     Path("rest.txt") + overwrite}));
  EXPECT_EQ(ReadBytes(Path("in.txt")), Input());
  EXPECT_TRUE(Has(ReadBytes(Path("rest.txt")), "OAT COOKIES"));
}

TEST_F(FileChoice, OverlongPostingIsRefusedAndItsLinesGoToTheLeftover) {
  std::string posting;
  for (int i = 1; i <= 520; ++i) posting += "line " + std::to_string(i) + "\r\n";
  const std::string rest = "line 521\r\n" + RecipePosting("BERRY TART") + "========\r\n";
  PrepareRun(posting + rest);
  port.answers = {kAnswerOk, kAnswerYes};
  port.dialog_paths.push_back(Path("rest.txt"));
  StartConversion(run);

  EXPECT_TRUE(port.completed);
  ASSERT_EQ(
      port.MessagePrompts(),
      (Strings{
          "This is not a valid recipe file! Check your seperator string.\r\n"
          "The posting from input line 1 on reaches 499 lines, the limit of the "
          "setting \"Longest Posting (Lines)\" in Setup (--max-lines for the batch converter).",
          msg::kLeftoverQuestion}));
  // The carry-over line, the 498 lines read (none lost to the end line), the
  // separator twice, then the input from line 499 on.
  std::string expected = "\r\n";
  for (int i = 1; i <= 498; ++i) expected += "line " + std::to_string(i) + "\r\n";
  expected += "========\r\n========\r\n";
  for (int i = 499; i <= 520; ++i) expected += "line " + std::to_string(i) + "\r\n";
  expected += rest;
  EXPECT_EQ(ReadBytes(Path("rest.txt")), expected);
}

TEST_F(FileChoice, FullDiskEndsTheRunWithAMessageInsteadOfCompletion) {
  if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  WriteBytes(Path("in.txt"), RecipePosting("APPLE CRUMBLE") + "========\r\n" +
                                 RecipePosting("BERRY TART") + "========\r\n");
  port.dialog_paths = {Path("in.txt"), std::string("/dev/full")};
  port.answers = {kAnswerYes};  // append to the existing file
  StartConversion(run);

  EXPECT_TRUE(port.completed);
  EXPECT_FALSE(run.WriteError.empty());
  const Strings prompts = port.MessagePrompts();
  EXPECT_EQ(std::count(prompts.begin(), prompts.end(), "Conversion Complete!"), 0);
  // The append question, the failure naming the file, the offer of the rest.
  ASSERT_EQ(prompts.size(), 3u);
  EXPECT_TRUE(Has(prompts[1], "/dev/full"));
  EXPECT_EQ(port.messages[1].title, "Write Error");
  EXPECT_EQ(prompts[2], msg::kLeftoverQuestion);
  EXPECT_FALSE(run.OutFile.IsOpen());
  EXPECT_FALSE(run.InFile.IsOpen());
}

TEST_F(FileChoice, FullDiskWhileSavingTheLeftoverIsReported) {
  if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  StartPaused();
  port.answers = {kAnswerYes, kAnswerYes};  // save; overwrite the existing file
  port.dialog_paths = {std::string("/dev/full")};
  FinishConversion(run);

  const Strings prompts = port.MessagePrompts();
  ASSERT_EQ(prompts.size(), 3u);
  EXPECT_TRUE(Has(prompts[2], "/dev/full"));
  EXPECT_EQ(port.messages[2].title, "Save Error");
  EXPECT_TRUE(port.completed);
}

TEST_F(FileChoice, ClosingWhilePausedOffersTheRestAndAsksAgainBeforeTheDialog) {
  StartPaused();
  port.answers = {kAnswerYes, kAnswerYes};
  port.dialog_paths = {Path("rest.txt")};
  OfferLeftoverSave(run);

  ASSERT_EQ(port.messages.size(), 2u);
  EXPECT_EQ(port.messages[0].prompt,
            "Would you like to save the remaining\r\nunconverted recipes to a different file?");
  EXPECT_EQ(port.messages[0].title, "Save Remaining Unconverted Recipes");
  EXPECT_EQ(port.messages[1].prompt, msg::kLeftoverQuestion);
  EXPECT_TRUE(Has(ReadBytes(Path("rest.txt")), "CHERRY PIE"));
  EXPECT_FALSE(run.InFile.IsOpen());

  FinishConversion(run);  // the exit sequence goes on: nothing more is asked
  EXPECT_EQ(port.messages.size(), 2u);
  EXPECT_TRUE(port.completed);
}

}  // namespace
}  // namespace lw::test
