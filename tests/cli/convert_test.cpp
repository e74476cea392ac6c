// The ladlewix-convert program: exit statuses, the review report, the
// leftover file, the settings and the database of a first start.
#include <unistd.h>

#include <QSettings>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/batch_convert.h"
#include "run/file_choice.h"
#include "tests/run/run_fixture.h"
#include "tests/support/convert_process.h"

namespace lw::test {
namespace {

using Args = std::vector<std::string>;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class Convert : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ASSERT_TRUE(dir_.isValid());
  }
  std::string Path(const std::string& name) const {
    return dir_.filePath(QString::fromLatin1(name.c_str())).toStdString();
  }
  std::string Home() const { return dir_.path().toStdString(); }
  // Runs the program with a database in the temporary folder.
  ConvertResult Run(Args args) {
    args.insert(args.begin(), {"--database", Path("Ladlewix.mdb")});
    return RunConvert(args, Home());
  }
  std::string TwoRecipes() {
    return RecipePosting("APPLE CRUMBLE") + "========\r\n" + RecipePosting("BERRY TART") +
           "========\r\n";
  }
  std::string Overlong() {
    std::string text = RecipePosting("APPLE CRUMBLE") + "========\r\n";
    for (int i = 1; i <= 520; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text + "========\r\n" + RecipePosting("BERRY TART") + "========\r\n";
  }

  QTemporaryDir dir_;
};

TEST_F(Convert, ExitStatusNamesWhatWentWrong) {
  WriteBytes(Path("in.txt"), TwoRecipes());
  // Ends right after a CR, as a file of CR-only line ends does.
  WriteBytes(Path("truncated.txt"), TwoRecipes() + "ends after a CR\r");
  WriteBytes(Path("overlong.txt"), Overlong());
  WriteBytes(Path("existing.mmf"), "OLD\r\n");
  ASSERT_EQ(::symlink(Path("in.txt").c_str(), Path("link.txt").c_str()), 0);
  const std::string full = FileExists("/dev/full") ? "/dev/full" : "";
  struct Case {
    const char* name;
    Args args;
    int status;
    const char* in_err;  // a text standard error must hold
  };
  std::vector<Case> cases = {
      {"converted", {Path("in.txt"), Path("out.mmf")}, kExitConverted, "Conversion Complete!"},
      {"no arguments", {}, kExitUsage, "INPUT and OUTPUT"},
      {"unknown option", {"--fast", Path("in.txt"), Path("out.mmf")}, kExitUsage, "--fast"},
      {"unknown switch",
       {"--set", "Bogus=1", Path("in.txt"), Path("out.mmf")},
       kExitUsage,
       "Bogus"},
      {"switch value",
       {"--set", "NoTitle=2", Path("in.txt"), Path("out.mmf")},
       kExitUsage,
       "NoTitle"},
      {"both modes", {"--append", "--overwrite", Path("in.txt"), Path("out.mmf")}, kExitUsage, ""},
      {"existing output", {Path("in.txt"), Path("existing.mmf")}, kExitUsage, "--append"},
      {"output is input", {"--overwrite", Path("in.txt"), Path("in.txt")}, kExitUsage, "input"},
      {"output is input via ./",
       {"--overwrite", Path("in.txt"), Home() + "/./in.txt"},
       kExitUsage,
       "input"},
      {"output is input via link",
       {"--overwrite", Path("in.txt"), Path("link.txt")},
       kExitUsage,
       "input"},
      {"output is the second input",
       {"--overwrite", Path("truncated.txt"), Path("in.txt"), Path("in.txt")},
       kExitUsage,
       "input"},
      {"leftover is input",
       {"--leftover", Path("link.txt"), Path("in.txt"), Path("out.mmf")},
       kExitUsage,
       "leftover"},
      {"review is input",
       {"--review", Path("link.txt"), Path("in.txt"), Path("out.mmf")},
       kExitUsage,
       "review"},
      {"review is the leftover file",
       {"--review", Path("rest.txt"), "--leftover", Path("rest.txt"), Path("in.txt"),
        Path("out.mmf")},
       kExitUsage,
       "review"},
      {"empty separator",
       {"--separator", "", Path("in.txt"), Path("out.mmf")},
       kExitUsage,
       "separator"},
      {"missing input", {Path("missing.txt"), Path("out.mmf")}, kExitUnreadable, "missing.txt"},
      {"unreadable end after a CR",
       {Path("truncated.txt"), Path("out.mmf")},
       kExitUnreadable,
       "This file is can not be converted!"},
      {"refused posting",
       {Path("overlong.txt"), Path("out.mmf")},
       kExitRefused,
       "This is not a valid recipe file! Check your seperator string."},
  };
  if (!full.empty()) {
    cases.push_back(
        {"full disk", {"--overwrite", Path("in.txt"), full}, kExitWriteFailed, full.c_str()});
    cases.push_back({"full disk for the leftover",
                     {"--leftover", full, Path("overlong.txt"), Path("out.mmf")},
                     kExitWriteFailed,
                     full.c_str()});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(Path("out.mmf").c_str());
    ConvertResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_TRUE(Has(r.err, c.in_err)) << r.err;
    EXPECT_FALSE(Has(r.err, "\r[")) << "a progress bar where no terminal is";
    if (c.status != kExitConverted) {
      EXPECT_FALSE(Has(r.err, "Conversion Complete!")) << r.err;
    }
    // Nothing the program refused changes a file.
    EXPECT_EQ(ReadBytes(Path("in.txt")), TwoRecipes());
    EXPECT_EQ(ReadBytes(Path("existing.mmf")), "OLD\r\n");
    if (c.status == kExitUsage) {
      EXPECT_FALSE(FileExists(Path("out.mmf")));
    }
  }
}

// A Meal-Master archive as such archives are found: recipe after recipe, no
// separator lines, LF line ends and none after the last line. With the
// default settings it converts whole, unpacked or copied, every recipe once
// and in its order; the closing empty line of the posting comes once, after
// the last recipe, also when that recipe gives nothing to write.
TEST_F(Convert, AMealMasterArchiveWithoutSeparatorsConvertsWhole) {
  const int recipes = 1000;
  std::string archive = "A few words before the first recipe.\n\n";
  for (int i = 1; i <= recipes; ++i) {
    archive += "MMMMM----- Recipe via Meal-Master (tm) v8.02\n\n      Title: Dish " +
               std::to_string(i) +
               "\n Categories: Tests\n      Yield: 4 servings\n\n      1 c  Flour\n"
               "      2 tb Sugar\n\n  Mix and bake.\n\nMMMMM\n\n";
  }
  // The last recipe has no ingredients (and so no recipe range).
  archive +=
      "MMMMM----- Recipe via Meal-Master (tm) v8.02\n\n      Title: Nothing\n"
      " Categories: Tests\n      Yield: 1 serving\n\nMMMMM";
  WriteBytes(Path("archive.txt"), archive);
  for (const char* edit : {"1", "0"}) {
    SCOPED_TRACE(std::string("EditMealMaster=") + edit);
    const std::string out = Path(std::string("archive-") + edit + ".mmf");
    const ConvertResult r =
        Run({"--quiet", "--set", std::string("EditMealMaster=") + edit, Path("archive.txt"), out});
    ASSERT_EQ(r.status, kExitConverted) << r.err;
    const std::string text = ReadBytes(out);
    size_t at = 0;
    for (int i = 1; i <= recipes; ++i) {
      at = text.find("Title: Dish " + std::to_string(i) + "\r\n", at);
      ASSERT_NE(at, std::string::npos) << "recipe " << i;
    }
    EXPECT_EQ(text.find("Title: Dish 1\r\n", text.find("Title: Dish 1\r\n") + 1),
              std::string::npos);
    if (edit[0] == '1') {
      EXPECT_EQ(text.substr(text.size() - 11), "\r\nMMMMM\r\n\r\n");
      EXPECT_EQ(text.find("\r\n\r\nMMMMM-----"), std::string::npos)
          << "an empty line between the recipes of one posting";
    }
  }
}

TEST_F(Convert, HelpAndVersionGoToStandardOutput) {
  ConvertResult help = RunConvert({"--help"}, Home());
  EXPECT_EQ(help.status, kExitConverted);
  for (int status : {kExitStoreFailed, kExitUsage, kExitUnreadable, kExitRefused, kExitWriteFailed,
                     kExitInternal})
    EXPECT_TRUE(Has(help.out, "  " + std::to_string(status) + "  ")) << status;
  ConvertResult version = RunConvert({"--version"}, Home());
  EXPECT_EQ(version.status, kExitConverted);
  EXPECT_TRUE(Has(version.out, "2.00"));
}

// An exception that reaches the converter's top is an internal error with its
// own status and message, not an abort.
TEST(ConvertInternalError, AnExceptionIsReportedWithItsOwnStatus) {
  struct Case {
    std::function<int()> body;
    int status;
    const char* said;
  };
  const Case cases[] = {
      {[]() -> int { throw std::runtime_error("the table broke"); }, kExitInternal,
       "ladlewix-convert: internal error: the table broke (please report it)\n"},
      {[]() -> int { throw 42; }, kExitInternal,
       "ladlewix-convert: internal error: an unknown exception (please report it)\n"},
      {[] { return kExitRefused; }, kExitRefused, ""},
  };
  for (const Case& c : cases) {
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(ReportInternalErrors(c.body, err), c.status);
    std::rewind(err);
    std::string said;
    for (int ch; (ch = std::fgetc(err)) != EOF;) said.push_back(static_cast<char>(ch));
    std::fclose(err);
    EXPECT_EQ(said, c.said);
  }
}

// The review names the input line of the recipe's first ingredient, also
// after a two-column block above it was unfolded into more lines.
TEST_F(Convert, ReviewNamesInputLinesAfterATwoColumnSplit) {
  const std::string input =
      CrLf({"PEAR TART", "", "Categories: Pies", "", "1 c flour                     2 eggs",
            "1 ts salt                     1 c milk", "2 tb sugar                    1 c pears", "",
            "Bake it.", "", "PLUM TART", "", "2 c plums", "", "Bake.", "========"});
  WriteBytes(Path("in.txt"), input);
  ConvertResult r = Run({Path("in.txt"), Path("out.mmf")});
  ASSERT_EQ(r.status, kExitConverted) << r.err;
  EXPECT_TRUE(Has(r.err, "1 recipe to review")) << r.err;
  EXPECT_TRUE(Has(r.err, "posting 1, line 13: Plum Tart: no categories")) << r.err;
  EXPECT_TRUE(Has(ReadBytes(Path("out.mmf")), "      1 c  Pears\r\n"));
}

TEST_F(Convert, AppendKeepsTheOldOutputAndOverwriteReplacesIt) {
  WriteBytes(Path("in.txt"), TwoRecipes());
  for (const char* mode : {"--append", "--overwrite"}) {
    SCOPED_TRACE(mode);
    WriteBytes(Path("out.mmf"), "OLD\r\n");
    ConvertResult r = Run({mode, "--quiet", Path("in.txt"), Path("out.mmf")});
    ASSERT_EQ(r.status, kExitConverted) << r.err;
    const std::string out = ReadBytes(Path("out.mmf"));
    EXPECT_EQ(out.substr(0, 5) == "OLD\r\n", std::string(mode) == "--append");
    EXPECT_TRUE(Has(out, "Title: Berry Tart"));
  }
}

TEST_F(Convert, RecipesThatWouldPauseAreWrittenAndListedForReview) {
  // Posting 1 has no title, posting 2 an invalid amount ("1 2"), posting 3
  // converts cleanly.
  const std::string input = CrLf({"From: a@example.com", "", "Categories: Soups", "Yield: 2", "",
                                  "2 c water", "1 ts salt", "", "boil it.", ""}) +
                            "========\r\n" + RecipePosting("BERRY TART", "1 2 c berries") +
                            "========\r\n" + RecipePosting("CHERRY PIE") + "========\r\n";
  WriteBytes(Path("in.txt"), input);
  ConvertResult r = Run({Path("in.txt"), Path("out.mmf")});
  ASSERT_EQ(r.status, kExitConverted) << r.err;
  EXPECT_TRUE(Has(r.err, "2 recipes to review")) << r.err;
  EXPECT_TRUE(Has(r.err, "posting 1, line 6: NONE: no title")) << r.err;
  EXPECT_TRUE(Has(r.err, "posting 2, line 20: Berry Tart: invalid amount")) << r.err;
  EXPECT_FALSE(Has(r.err, "Cherry Pie")) << r.err;
  EXPECT_TRUE(Has(r.err,
                  "3 postings read, 3 recipes written, 0 Meal-Master recipes copied, "
                  "2 recipes to review"))
      << r.err;
  const std::string out = ReadBytes(Path("out.mmf"));
  EXPECT_TRUE(Has(out, "Title: NONE"));
  EXPECT_TRUE(Has(out, "Title: Berry Tart"));

  // A switch turned off on the command line no longer stops for its check.
  ConvertResult off = Run({"--overwrite", "--set", "NoTitle=0", "--set", "InvalidAmount=0",
                           Path("in.txt"), Path("out.mmf")});
  ASSERT_EQ(off.status, kExitConverted) << off.err;
  EXPECT_FALSE(Has(off.err, "to review:")) << off.err;
}

TEST_F(Convert, LeftoverFileHoldsTheRefusedPostingOnward) {
  WriteBytes(Path("overlong.txt"), Overlong());
  ConvertResult r = Run({"--leftover", Path("rest.txt"), Path("overlong.txt"), Path("out.mmf")});
  EXPECT_EQ(r.status, kExitRefused) << r.err;
  // The refused posting from its carry-over line, the separator twice, and
  // the unread input unchanged.
  std::string expected = "\r\n";
  for (int i = 1; i <= 498; ++i) expected += "line " + std::to_string(i) + "\r\n";
  expected += "========\r\n========\r\n";
  for (int i = 499; i <= 520; ++i) expected += "line " + std::to_string(i) + "\r\n";
  expected += "========\r\n" + RecipePosting("BERRY TART") + "========\r\n";
  EXPECT_EQ(ReadBytes(Path("rest.txt")), expected);
  EXPECT_TRUE(Has(ReadBytes(Path("out.mmf")), "Title: Apple Crumble"));
  EXPECT_FALSE(Has(ReadBytes(Path("out.mmf")), "Berry Tart"));
}

TEST_F(Convert, FirstStartWritesTheSettingsAndCreatesTheDatabaseThenUsesThem) {
  WriteBytes(Path("in.txt"), CrLf({"From: a@example.com", "", "Categories: Soups", "Yield: 2", "",
                                   "2 c water", "1 ts salt", "", "boil it.", ""}) +
                                 "========\r\n");
  ConvertResult first = Run({Path("in.txt"), Path("out.mmf")});
  ASSERT_EQ(first.status, kExitConverted) << first.err;
  EXPECT_TRUE(FileExists(Path("Ladlewix.mdb")));
  const std::string conf = Path(".config/LadleWix/LadleWix.conf");
  ASSERT_TRUE(FileExists(conf));
  EXPECT_TRUE(Has(first.err, "NONE: no title")) << first.err;

  {
    QSettings stored(QString::fromStdString(conf), QSettings::IniFormat);
    EXPECT_EQ(stored.value("Startup/seperator").toString(), "========");
    stored.setValue("Startup/NoTitle", "0");
    stored.setValue("Startup/seperator", "%%%%");
  }
  // The stored switch and separator count from now on.
  WriteBytes(Path("in2.txt"),
             ReadBytes(Path("in.txt")) + "%%%%\r\n" + RecipePosting("PEAR PIE") + "%%%%\r\n");
  ConvertResult second = Run({"--overwrite", Path("in2.txt"), Path("out.mmf")});
  ASSERT_EQ(second.status, kExitConverted) << second.err;
  EXPECT_FALSE(Has(second.err, "no title")) << second.err;
  EXPECT_TRUE(Has(ReadBytes(Path("out.mmf")), "Title: Pear Pie"));
}

}  // namespace
}  // namespace lw::test
