// ladlewix-convert --jobs N writes what --jobs 1 writes: the output, the
// review list, the leftover file, standard error and the exit status, byte
// for byte. Tiny pieces (--piece-bytes) cut every input at each separator
// line, so every carried state (line and posting numbers, the text code an
// ASCII posting inherits, a posting started by a Meal-Master header, the
// refused posting that ends the run) crosses a cut somewhere.
#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/run/run_fixture.h"
#include "tests/support/conversion_examples.h"
#include "tests/support/convert_process.h"
#include "tests/support/diff.h"
#include "tests/support/files.h"
#include "tests/support/postings.h"

namespace lw::test {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// A conversion to compare: its options, its inputs (written to the test's
// folder under their names) and, when given, the OUTPUT that is there first.
struct JobsCase {
  std::string name;
  Args options;
  std::vector<std::pair<std::string, std::string>> inputs;  // name, bytes
  std::optional<std::string> existing_output;
  // A limit on the size of every file the converter writes, as a full disk
  // would set one (-1: none).
  long long file_size_limit = -1;
};

// Everything a run leaves.
struct RunResult {
  int status = -1;
  std::string err, output, leftover, review;
};

class Jobs : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ASSERT_TRUE(dir_.isValid());
  }
  std::string Path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }

  RunResult Run(const JobsCase& c, const Args& jobs) {
    for (const char* name : {"out.mmf", "left.txt", "review.tsv"}) fs::remove(Path(name));
    if (c.existing_output) WriteBytes(Path("out.mmf"), *c.existing_output);
    Args args = {"--database",     Path("Ladlewix.mdb"), "--leftover",
                 Path("left.txt"), "--review",           Path("review.tsv")};
    args.insert(args.end(), jobs.begin(), jobs.end());
    args.insert(args.end(), c.options.begin(), c.options.end());
    for (const auto& [name, bytes] : c.inputs) {
      WriteBytes(Path(name), bytes);
      args.push_back(Path(name));
    }
    args.push_back(Path("out.mmf"));
    ConvertLaunch launch;
    launch.file_size_limit = c.file_size_limit;
    const ConvertResult r = RunConvert(args, dir_.path().toStdString(), {}, launch);
    RunResult result;
    result.status = r.status;
    result.err = r.err;
    result.output = FileExists(Path("out.mmf")) ? ReadBytes(Path("out.mmf")) : "(none)";
    result.leftover = FileExists(Path("left.txt")) ? ReadBytes(Path("left.txt")) : "(none)";
    result.review = FileExists(Path("review.tsv")) ? ReadBytes(Path("review.tsv")) : "(none)";
    return result;
  }

  // Converts each case with one job and in pieces with several; both must
  // leave the same.
  void ExpectSameWithJobs(const std::vector<JobsCase>& cases) {
    const std::vector<Args> several = {{"--jobs", "3", "--piece-bytes", "1"},
                                       {"--jobs", "2", "--piece-bytes", "700"}};
    for (const JobsCase& c : cases) {
      SCOPED_TRACE(c.name);
      const RunResult one = Run(c, {"--jobs", "1"});
      ASSERT_GE(one.status, 0) << one.err;
      for (const Args& jobs : several) {
        SCOPED_TRACE(jobs[1] + " jobs, pieces of " + jobs[3] + " bytes");
        const RunResult many = Run(c, jobs);
        EXPECT_EQ(many.status, one.status);
        EXPECT_EQ(LineDiff(one.err, many.err), "") << "standard error";
        EXPECT_EQ(LineDiff(one.output, many.output), "") << "output";
        EXPECT_EQ(LineDiff(one.leftover, many.leftover), "") << "leftover";
        EXPECT_EQ(LineDiff(one.review, many.review), "") << "review list";
      }
    }
  }

  QTemporaryDir dir_;
};

std::vector<std::string> FilesIn(const std::string& folder, const std::string& ext) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    if (e.path().extension() == ext) names.push_back(e.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The options a data file carries in NAME.options, as the examples do.
Args OptionsOf(const std::string& file) {
  const std::string options_file = fs::path(file).replace_extension(".options").string();
  Args words;
  if (!FileExists(options_file)) return words;
  const std::string options = ReadBytes(options_file);
  std::istringstream line(options.substr(0, options.find('\n')));
  for (std::string word; line >> word;) words.push_back(word);
  return words;
}

// Every conversion example, the truth table's real postings and the
// Meal-Master archives, as Meal-Master and as JSON Lines.
TEST_F(Jobs, EveryExampleAndRealFileConvertsTheSameInPieces) {
  std::vector<JobsCase> cases;
  std::vector<std::string> files;
  for (const Example& ex : FindExamples()) files.push_back(ExampleFile(ex.name, ".txt"));
  for (const std::string& f : FilesIn(LW_TEST_DATA_DIR "/truth", ".txt")) files.push_back(f);
  for (const std::string& f : FilesIn(LW_TEST_DATA_DIR "/archives", ".mmf")) files.push_back(f);
  for (const std::string& file : files) {
    const std::string name = fs::path(file).filename().string();
    cases.push_back({name, OptionsOf(file), {{name, ReadBytes(file)}}, std::nullopt});
  }
  // JSON Lines names each recipe's posting and line.
  for (const std::string& f : FilesIn(LW_TEST_DATA_DIR "/truth", ".txt")) {
    Args options = OptionsOf(f);
    options.insert(options.end(), {"--format", "jsonld", "--clean"});
    const std::string name = fs::path(f).filename().string();
    cases.push_back({name + " as JSON Lines", options, {{name, ReadBytes(f)}}, std::nullopt});
  }
  ExpectSameWithJobs(cases);
}

// The states that cross a cut, one case each.
TEST_F(Jobs, WhatCarriesAcrossPostingsComesOutTheSame) {
  const std::string sep = kSeparatorLine;
  std::string many;
  for (int i = 0; i < 30; ++i)
    many += RecipePosting("CAKE NUMBER " + std::to_string(i)) + sep + "a note between\r\n" + sep;
  std::string overlong;
  for (int i = 0; i < 30; ++i) overlong += "a line of a posting far too long\r\n";
  const std::string untitled =
      CrLf({"from cook", "", "1 c flour", "2 tb sugar", "", "stir in the untitledmark."});
  const std::string header = "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n";
  const std::string mealmaster =
      CrLf({"", "      Title: Plain Bread", " Categories: Breads", "      Yield: 1 loaf", "",
            "      2 c  flour", "      1 ts salt", "", "  Bake it.", "", "MMMMM", ""});
  const std::string utf8 = RecipePosting("CAF\xC3\x89 CAKE",
                                         "1 c cr\xC3\xA8me fra\xC3\xAE"
                                         "che");
  const std::string latin = RecipePosting("CR\xC8ME PIE", "1 c cr\xE8me");
  const std::string ascii = RecipePosting("PLAIN CAKE");

  const std::vector<JobsCase> cases = {
      {"many postings and chatter between them", {}, {{"in.txt", many}}, std::nullopt},
      {"a refused posting in the middle ends the run and starts the leftover",
       {"--max-lines", "20"},
       {{"in.txt", many + overlong + sep + many}},
       std::nullopt},
      {"a posting split at the line limit",
       {"--max-lines", "12"},
       {{"in.txt", RecipePosting("FIRST CAKE") + sep + untitled + overlong + sep + ascii}},
       std::nullopt},
      {"recipes to review, numbered by posting and line",
       {},
       {{"in.txt", many + untitled + sep + many + untitled + sep + ascii}},
       std::nullopt},
      {"postings started by a Meal-Master header without a separator",
       {},
       {{"in.txt", ascii + header + mealmaster + header + mealmaster + "chatter\r\n" + sep +
                       header + mealmaster + header + mealmaster + sep + ascii}},
       std::nullopt},
      {"ASCII postings after UTF-8 and Windows-1252 ones",
       {"--format", "jsonld"},
       {{"in.txt", utf8 + sep + ascii + sep + ascii + sep + latin + sep + ascii + sep + utf8 +
                       header + mealmaster + sep + ascii}},
       std::nullopt},
      {"several inputs, the second refused",
       {"--max-lines", "20"},
       {{"a.txt", many}, {"b.txt", ascii + sep + overlong + sep + ascii}, {"c.txt", many}},
       std::nullopt},
      {"several inputs appended to an OUTPUT from before",
       {"--append"},
       {{"a.txt", many}, {"b.txt", utf8 + sep + ascii}},
       std::string("OLD RECIPES\r\n")},
      {"overwriting, quietly",
       {"--overwrite", "--quiet"},
       {{"in.txt", many + untitled}},
       std::string("OLD RECIPES\r\n")},
      {"an input that ends after a CR", {}, {{"in.txt", many + "ends after a CR\r"}}, std::nullopt},
      // Each piece's output fits, OUTPUT does not: the input is converted
      // again as one run, which fails where it always does.
      {"a full disk while the pieces are merged",
       {"--overwrite"},
       {{"in.txt", many + untitled + sep + many}},
       std::string("OLD RECIPES\r\n"),
       static_cast<long long>(2 * many.size() + untitled.size() + 1000)},
      {"a full disk while appending",
       {"--append"},
       {{"in.txt", many + untitled + sep + many}},
       std::string("OLD RECIPES\r\n"),
       static_cast<long long>(2 * many.size() + untitled.size() + 1000)},
      {"a separator of its own, its line's rest the next line 1",
       {"--separator", "--cut--"},
       {{"in.txt", ascii + "--cut--" + "PEAR TART\r\n" + ascii + "--cut----cut--\r\n" + ascii}},
       std::nullopt},
  };
  ExpectSameWithJobs(cases);
}

}  // namespace
}  // namespace lw::test
