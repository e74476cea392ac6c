// ladlewix-convert in scripts: the review list in a file or cut short on
// standard error, --quiet, and several inputs converted into one output.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <string>
#include <vector>

#include "cli/batch_convert.h"
#include "cli/review_list.h"
#include "engine/files.h"
#include "tests/faults/converter_run.h"
#include "tests/support/line_ends.h"

namespace lw::test {
namespace {

using Args = std::vector<std::string>;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A posting without a title, listed for review; its first ingredient is its
// sixth line.
std::string Untitled(int n) {
  return CrLf({"From: cook" + std::to_string(n) + "@example.com", "", "Categories: Soups",
               "Yield: 2", "", "2 c water", "1 ts salt", "", "boil it.", ""}) +
         kSeparatorLine;
}

// The input line of the first ingredient of Untitled posting `n` of a file
// of Untitled postings.
int64_t UntitledLine(int n) {
  return 11 * (n - 1) + 6;
}

class BatchScripts : public ConverterTest {
 protected:
  // OUTPUT (and the review list, with `review`) of a run of its own on `input`.
  struct Single {
    std::string out;
    std::string review;
  };
  Single ConvertAlone(const std::string& input) {
    ::unlink(Path("alone.mmf").c_str());
    const ConvertResult r =
        Convert({"--quiet", "--review", Path("alone.tsv"), input, Path("alone.mmf")});
    EXPECT_TRUE(r.status == kExitConverted || r.status == kExitRefused ||
                r.status == kExitUnreadable)
        << r.err;
    return {ReadBytes(Path("alone.mmf")), ReadBytes(Path("alone.tsv"))};
  }
  // The review lines of a run alone, as a run of several inputs lists them:
  // each behind its input's column.
  static std::string WithInputColumn(const std::string& input, const std::string& lines) {
    std::string out;
    for (size_t at = 0; at < lines.size();) {
      const size_t end = lines.find('\n', at) + 1;
      out += input + '\t' + lines.substr(at, end - at);
      at = end;
    }
    return out;
  }
};

TEST_F(BatchScripts, ReviewFileHoldsEveryListedRecipeAndStandardErrorOnlyItsCount) {
  WriteBytes(Path("in.txt"), Untitled(1) + RecipePosting("BERRY TART", "1 2 c berries") +
                                 kSeparatorLine + RecipePosting("CHERRY PIE") + kSeparatorLine);
  const std::string expected = "1\t6\tNONE\tno title\n2\t20\tBerry Tart\tinvalid amount\n";
  for (bool quiet : {false, true}) {
    SCOPED_TRACE(quiet ? "--quiet" : "not quiet");
    Args args = {"--overwrite", "--review", Path("review.tsv"), Path("in.txt"), Path("out.mmf")};
    if (quiet) args.insert(args.begin(), "--quiet");
    const ConvertResult r = Convert(args);
    ASSERT_EQ(r.status, kExitConverted) << r.err;
    EXPECT_EQ(ReadBytes(Path("review.tsv")), expected);
    EXPECT_FALSE(Has(r.err, "posting 1")) << r.err;
    if (quiet) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_TRUE(Has(r.err,
                      "ladlewix-convert: 2 recipes to review (written as extracted), "
                      "listed in " +
                          Path("review.tsv") + "\n"))
          << r.err;
      EXPECT_TRUE(Has(r.err, "3 postings read, 3 recipes written")) << r.err;
    }
  }
}

// A review file that cannot take its lines fails the call, after the
// conversion, which is not held back by it.
TEST_F(BatchScripts, AReviewFileThatCannotBeWrittenFailsTheCall) {
  if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  WriteBytes(Path("in.txt"), Untitled(1) + RecipePosting("CHERRY PIE") + kSeparatorLine);
  const ConvertResult r =
      Convert({"--quiet", "--review", "/dev/full", Path("in.txt"), Path("out.mmf")});
  EXPECT_EQ(r.status, kExitWriteFailed) << r.err;
  EXPECT_EQ(r.err,
            "ladlewix-convert: cannot write the review list to /dev/full: No space left on "
            "device\n");
  EXPECT_TRUE(Has(ReadBytes(Path("out.mmf")), "Title: Cherry Pie"));
}

TEST_F(BatchScripts, StandardErrorShowsTheFirstTwentyReviewLinesAndCountsTheRest) {
  struct Case {
    int recipes;
    const char* more;  // the line after the twentieth, if any
  };
  for (const Case c : {Case{20, nullptr}, Case{25,
                                               "  ... and 5 more (give --review FILE for "
                                               "the whole list)\n"}}) {
    SCOPED_TRACE(c.recipes);
    std::string input;
    for (int n = 1; n <= c.recipes; ++n) input += Untitled(n);
    WriteBytes(Path("in.txt"), input);
    const ConvertResult r = Convert({"--overwrite", Path("in.txt"), Path("out.mmf")});
    ASSERT_EQ(r.status, kExitConverted) << r.err;
    std::string listed = "ladlewix-convert: " + std::to_string(c.recipes) +
                         " recipes to review (written as extracted):\n";
    for (int n = 1; n <= 20; ++n)
      listed += "  posting " + std::to_string(n) + ", line " + std::to_string(UntitledLine(n)) +
                ": NONE: no title\n";
    if (c.more) listed += c.more;
    listed += "ladlewix-convert: " + std::to_string(c.recipes) + " postings read";
    EXPECT_TRUE(Has(r.err, listed)) << r.err;
    EXPECT_FALSE(Has(r.err, "posting 21,")) << r.err;
  }
}

TEST_F(BatchScripts, QuietPrintsNothingButErrors) {
  WriteBytes(Path("in.txt"), Untitled(1) + Untitled(2));
  const ConvertResult ok = Convert({"--quiet", Path("in.txt"), Path("out.mmf")});
  EXPECT_EQ(ok.status, kExitConverted);
  EXPECT_EQ(ok.err, "");
  const ConvertResult refused = Convert({"--quiet", Path("missing.txt"), Path("out2.mmf")});
  EXPECT_EQ(refused.status, kExitUnreadable);
  EXPECT_EQ(refused.err, "ladlewix-convert: cannot open " + Path("missing.txt") + "\n");
}

// Several inputs give what runs of their own on each give, one after the
// other: each starts with its own first posting, the last posting of one
// ends at its end (the next input's first line does not join it), and the
// review list counts postings and lines in each input, behind its name. The
// names hold a backslash and a TAB, which the review file escapes.
TEST_F(BatchScripts, SeveralInputsGiveTheOutputsOfSeparateRunsOneAfterTheOther) {
  const std::vector<std::string> inputs = {Path("first\\part.txt"), Path("second\tpart.txt"),
                                           Path("third.txt")};
  // Ends without a separator line.
  WriteBytes(inputs[0], Untitled(1) + RecipePosting("APPLE CRUMBLE"));
  // Begins with its title and has LF line ends.
  WriteBytes(inputs[1], LfOnly(CrLf({"BERRY TART", "", "Categories: Pies", "", "2 c berries", "",
                                     "Bake.", "========"}) +
                               Untitled(2)));
  WriteBytes(inputs[2], RecipePosting("DATE LOAF", "1 2 c dates") + kSeparatorLine);
  std::vector<Single> alone;
  for (const std::string& input : inputs) alone.push_back(ConvertAlone(input));

  for (size_t count : {2u, 3u}) {
    SCOPED_TRACE(count);
    Args args = {"--append", "--review", Path("review.tsv")};
    std::string out = "OLD\r\n";
    std::string review;
    for (size_t i = 0; i < count; ++i) {
      args.push_back(inputs[i]);
      out += alone[i].out;
      review += WithInputColumn(ReviewField(inputs[i]), alone[i].review);
    }
    args.push_back(Path("out.mmf"));
    WriteBytes(Path("out.mmf"), "OLD\r\n");
    const ConvertResult r = Convert(args);
    ASSERT_EQ(r.status, kExitConverted) << r.err;
    EXPECT_EQ(ReadBytes(Path("out.mmf")), out);
    EXPECT_EQ(ReadBytes(Path("review.tsv")), review);
    EXPECT_TRUE(Has(review, "first\\\\part.txt\t1\t6\tNONE\tno title\n")) << review;
    EXPECT_TRUE(Has(review, "second\\tpart.txt\t2\t14\tNONE\tno title\n")) << review;
  }
  // Standard error names each review line's input.
  const ConvertResult r = Convert({"--overwrite", inputs[0], inputs[1], Path("out.mmf")});
  ASSERT_EQ(r.status, kExitConverted) << r.err;
  EXPECT_TRUE(Has(r.err, "  " + inputs[1] + ": posting 2, line 14: NONE: no title\n")) << r.err;
}

// A run that ends early in the second of three inputs: OUTPUT holds what
// runs of their own on the first two would have written, the leftover file
// the unconverted rest of the second, and the third is named as not
// converted.
TEST_F(BatchScripts, ARunThatEndsEarlyNamesTheInputsAfterIt) {
  std::string overlong = RecipePosting("APPLE CRUMBLE") + kSeparatorLine;
  for (int i = 1; i <= 520; ++i) overlong += "line " + std::to_string(i) + "\r\n";
  overlong += kSeparatorLine + RecipePosting("BERRY TART") + kSeparatorLine;
  WriteBytes(Path("first.txt"), RecipePosting("CHERRY PIE") + kSeparatorLine);
  WriteBytes(Path("overlong.txt"), overlong);
  // Ends right after a CR, as a file of CR-only line ends does: unreadable.
  WriteBytes(Path("truncated.txt"),
             RecipePosting("PEAR PIE") + kSeparatorLine + "ends after a CR\r");
  WriteBytes(Path("last.txt"), RecipePosting("DATE LOAF") + kSeparatorLine);
  const Single first = ConvertAlone(Path("first.txt"));

  struct Case {
    const char* second;
    bool leftover;
    int status;
    const char* said;  // by the second's run, behind its name
  };
  const Case cases[] = {
      {"overlong.txt", true, kExitRefused,
       "This is not a valid recipe file! Check your seperator string."},
      {"overlong.txt", false, kExitRefused,
       "This is not a valid recipe file! Check your seperator string."},
      {"truncated.txt", false, kExitUnreadable, "This file is can not be converted!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.second) + (c.leftover ? " with --leftover" : ""));
    const std::string second = Path(c.second);
    // The second's rest as a run of its own saves it.
    ::unlink(Path("alone-rest.txt").c_str());
    ::unlink(Path("alone.mmf").c_str());
    Convert({"--quiet", "--leftover", Path("alone-rest.txt"), second, Path("alone.mmf")});
    const std::string second_out = ReadBytes(Path("alone.mmf"));

    ::unlink(Path("rest.txt").c_str());
    Args args = {"--overwrite"};
    if (c.leftover) args.insert(args.end(), {"--leftover", Path("rest.txt")});
    args.insert(args.end(), {Path("first.txt"), second, Path("last.txt"), Path("out.mmf")});
    const ConvertResult r = Convert(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(ReadBytes(Path("out.mmf")), first.out + second_out);
    EXPECT_TRUE(Has(r.err, "ladlewix-convert: " + second + ": " + c.said)) << r.err;
    EXPECT_TRUE(Has(r.err, "ladlewix-convert: not converted: " + Path("last.txt") + "\n")) << r.err;
    if (c.leftover) {
      EXPECT_EQ(ReadBytes(Path("rest.txt")), ReadBytes(Path("alone-rest.txt")));
      EXPECT_FALSE(Has(ReadBytes(Path("rest.txt")), "DATE LOAF"));
    } else if (c.status == kExitRefused) {
      EXPECT_TRUE(Has(r.err, "the rest of " + second + " was not converted")) << r.err;
    }
  }
}

// Every input is checked before anything is written: a second input that
// cannot be read leaves OUTPUT and the review file as they were.
TEST_F(BatchScripts, AnInputThatCannotBeReadIsRefusedBeforeAnythingIsWritten) {
  WriteBytes(Path("first.txt"), RecipePosting("CHERRY PIE") + kSeparatorLine);
  WriteBytes(Path("locked.txt"), RecipePosting("PEAR PIE") + kSeparatorLine);
  ASSERT_EQ(::chmod(Path("locked.txt").c_str(), 0), 0);
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("folder.txt"))));
  std::vector<std::string> unreadable = {Path("missing.txt"), Path("folder.txt")};
  if (::geteuid() != 0) unreadable.push_back(Path("locked.txt"));  // root reads it anyway
  for (const std::string& second : unreadable) {
    SCOPED_TRACE(second);
    WriteBytes(Path("out.mmf"), "OLD\r\n");
    const ConvertResult r = Convert(
        {"--append", "--review", Path("review.tsv"), Path("first.txt"), second, Path("out.mmf")});
    EXPECT_EQ(r.status, kExitUnreadable) << r.err;
    EXPECT_EQ(r.err, "ladlewix-convert: cannot open " + second + "\n");
    EXPECT_EQ(ReadBytes(Path("out.mmf")), "OLD\r\n");
    EXPECT_FALSE(FileExists(Path("review.tsv")));
  }
}

}  // namespace
}  // namespace lw::test
