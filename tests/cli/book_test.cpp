// Books and JSON Lines as the programs that read them see them: every
// conversion example written with --format html and --format jsonld is read
// back by python3-recipe-scrapers (wild mode, a page at a time) and must give
// the recipes of the example's Meal-Master output; every page must parse in a
// strict HTML5 parser; and the index, opened in headless chromium, must list
// every page and filter them as the user types (tests/scripts). A missing
// package skips its test with the command that installs it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/recipe_book.h"
#include "engine/text_code.h"
#include "engine/web_text.h"
#include "tests/support/conversion_examples.h"
#include "tests/support/convert_process.h"
#include "tests/support/files.h"
#include "tests/support/mealmaster_reader.h"

namespace lw::test {
namespace {

// What a checking script gave: its exit status and its output.
struct ScriptResult {
  int status = -1;
  std::string out;
};

// The scripts' own "package missing" status.
constexpr int kScriptSkipped = 77;

ScriptResult RunScript(const std::string& script, const std::vector<std::string>& args,
                       const std::string& home) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", QString::fromStdString(home));
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::MergedChannels);
  QStringList list{QString::fromStdString(std::string(LW_SOURCE_DIR) + "/tests/scripts/" + script)};
  for (const std::string& a : args) list << QString::fromStdString(a);
  process.start("/usr/bin/python3", list);
  ScriptResult r;
  if (!process.waitForFinished(kConvertTimeoutMs)) {
    process.kill();
    process.waitForFinished();
    r.out = "did not finish: " + process.readAll().toStdString();
    return r;
  }
  r.out = process.readAll().toStdString();
  if (process.exitStatus() == QProcess::NormalExit) r.status = process.exitCode();
  return r;
}

// A field of the expected recipes: UTF-8 (the converter reads a posting that
// is no valid UTF-8 as Windows-1252), backslash, TAB, CR and LF escaped.
std::string Field(const std::string& bytes) {
  const std::string utf8 = IsValidUtf8(bytes) ? bytes : ToUtf8(bytes, TextCode::Windows1252);
  std::string out;
  for (char c : utf8) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// The recipes of a Meal-Master file in the form read_book.py takes.
std::string ExpectedRecipes(const MealMasterFile& file) {
  std::string out;
  for (const ReadRecipe& r : file.recipes) {
    out += "R\n";
    out += "T\t" + Field(r.title) + "\n";
    out += "C\t" + Field(r.categories) + "\n";
    out += "Y\t" + Field(r.yield) + "\n";
    for (const ReadIngredient& i : r.ingredients) {
      if (i.heading)
        out += "H\t" + Field(i.text) + "\n";
      else
        out += "I\t" + Field(i.amount) + "\t" + Field(i.unit) + "\t" + Field(i.text) + "\n";
    }
    for (const std::string& d : r.directions) out += "D\t" + Field(d) + "\n";
  }
  return out;
}

class BookExamples : public ::testing::TestWithParam<Example> {
 protected:
  std::string Path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }
  // Converts the example into OUTPUT with --format `format`.
  void Convert(const char* format, const std::string& output) {
    const Example& ex = GetParam();
    std::vector<std::string> args = {"--quiet", "--database", Path("Batch.mdb"), "--format",
                                     format};
    args.insert(args.end(), ex.options.begin(), ex.options.end());
    args.push_back(ExampleFile(ex.name, ".txt"));
    args.push_back(output);
    const ConvertResult r = RunConvert(args, dir_.path().toStdString());
    EXPECT_EQ(r.status, ex.status) << format << ": " << r.err;
  }
  QTemporaryDir dir_;
};

TEST_P(BookExamples, RecipeManagersReadTheMealMasterRecipes) {
  const Example& ex = GetParam();
  const MealMasterFile expected = ReadMealMasterFile(ReadBytes(ExampleFile(ex.name, ".mmf")));
  WriteBytes(Path("expected.txt"), ExpectedRecipes(expected));
  Convert("html", Path("book"));
  Convert("jsonld", Path("recipes.jsonl"));
  const ScriptResult r = RunScript("read_book.py",
                                   {Path("expected.txt"), Path("book"), Path("recipes.jsonl"),
                                    std::string(LW_SOURCE_DIR) + "/data/reference-rows.txt"},
                                   dir_.path().toStdString());
  if (r.status == kScriptSkipped) GTEST_SKIP() << r.out;
  EXPECT_EQ(r.status, 0) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Examples, BookExamples, ::testing::ValuesIn(FindExamples()),
                         [](const ::testing::TestParamInfo<Example>& info) {
                           return ExampleTestName(info.param.name);
                         });

TEST(BookSearch, TheIndexInABrowserListsEveryRecipeAndFiltersAsYouType) {
  QTemporaryDir dir;
  const std::string home = dir.path().toStdString();
  const std::string book = home + "/book";
  // Two inputs into one book, one of them Meal-Master recipes unpacked for it.
  const ConvertResult r = RunConvert(
      {"--quiet", "--database", home + "/Batch.mdb", "--format", "html",
       ExampleFile("sample-postings", ".txt"), ExampleFile("mealmaster-two-columns", ".txt"), book},
      home);
  ASSERT_EQ(r.status, 0) << r.err;
  const ScriptResult s =
      RunScript("check_book_search.py", {book, "chili", "BREAD", "garlic pasta", "zzqx"}, home);
  if (s.status == kScriptSkipped) GTEST_SKIP() << s.out;
  EXPECT_EQ(s.status, 0) << s.out;
}

// The converter's options with the other formats, on real files.
class FormatOptions : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }
  ConvertResult Convert(std::vector<std::string> args) {
    args.insert(args.begin(), {"--database", Path("Batch.mdb")});
    return RunConvert(args, dir_.path().toStdString());
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  std::set<std::string> Files(const std::string& folder) const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      names.insert(e.path().filename().string());
    return names;
  }
  QTemporaryDir dir_;
  const std::string sample_ = ExampleFile("sample-postings", ".txt");
  const std::string mealmaster_ = ExampleFile("mealmaster-two-columns", ".txt");
};

TEST_F(FormatOptions, AFolderOrFormatThatCannotTakeTheBookIsRefusedAndNothingChanges) {
  std::filesystem::create_directory(Path("mine"));
  WriteBytes(Path("mine/notes.txt"), "mine");
  WriteBytes(Path("plain"), "x");
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--format", "pdf", sample_, Path("out")}, "--format needs mealmaster, html or jsonld"},
      {{"--format", "html", sample_, Path("mine")}, "give --overwrite"},
      {{"--format", "html", "--overwrite", sample_, Path("mine")}, "holds no recipe book"},
      {{"--format", "html", "--append", sample_, Path("mine")}, "holds no recipe book"},
      {{"--format", "html", sample_, Path("plain")}, "is a file"},
  };
  for (const auto& c : cases) {
    const ConvertResult r = Convert(c.args);
    EXPECT_EQ(r.status, 2) << c.says << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_EQ(Files(Path("mine")), (std::set<std::string>{"notes.txt"}));
  EXPECT_EQ(ReadBytes(Path("plain")), "x");
  EXPECT_FALSE(std::filesystem::exists(Path("out")));
}

TEST_F(FormatOptions, JsonLinesTakeSeveralInputsAndAppendLikeMealMaster) {
  const std::string lines = Path("r.jsonl");
  ConvertResult r = Convert({"--quiet", "--format", "jsonld", sample_, mealmaster_, lines});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");  // --quiet
  const std::string first = ReadBytes(lines);
  EXPECT_EQ(Count(first, "\r"), 0u);  // JSON Lines end in LF alone
  EXPECT_EQ(Count(first, "\n"), Count(first, "{\"@context\""));
  EXPECT_EQ(Count(first, "\n"), 6u);  // four recipes and two Meal-Master ones, unpacked
  r = Convert({"--quiet", "--format", "jsonld", sample_, lines});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(ReadBytes(lines), first);
  r = Convert({"--quiet", "--format", "jsonld", "--append", mealmaster_, lines});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string both = ReadBytes(lines);
  EXPECT_EQ(both.substr(0, first.size()), first);
  EXPECT_EQ(Count(both, "\n"), 8u);
}

TEST_F(FormatOptions, ABookGrowsByAppendAndIsWrittenAgainByOverwrite) {
  const std::string book = Path("book");
  ASSERT_EQ(Convert({"--quiet", "--format", "html", sample_, book}).status, 0);
  const std::set<std::string> first = Files(book);
  EXPECT_EQ(first.size(), 4u + 2u);  // the pages, the index and recipes.jsonl
  ConvertResult r = Convert({"--quiet", "--format", "html", "--append", sample_, book});
  ASSERT_EQ(r.status, 0) << r.err;
  // The same titles again: pages of their own, beside the first ones.
  EXPECT_EQ(Files(book).size(), 4u + 4u + 2u);
  EXPECT_EQ(ReadBookIndex(ReadBytes(book + "/index.html")).size(), 8u);
  EXPECT_EQ(Count(ReadBytes(book + "/recipes.jsonl"), "\n"), 8u);
  r = Convert({"--quiet", "--format", "html", "--overwrite", sample_, book});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Files(book), first);
  EXPECT_EQ(Count(ReadBytes(book + "/recipes.jsonl"), "\n"), 4u);
}

TEST_F(FormatOptions, APageThatCannotBeWrittenEndsTheRunAsAFailedWrite) {
  const std::string book = Path("book");
  ASSERT_EQ(Convert({"--quiet", "--format", "html", sample_, book}).status, 0);
  // A folder where the second recipe's page goes when the book is written
  // again.
  const std::string page = book + "/two-bean-vegetarian-chili.html";
  std::filesystem::remove(page);
  std::filesystem::create_directory(page);
  const ConvertResult r = Convert({"--quiet", "--format", "html", "--overwrite", sample_, book});
  EXPECT_EQ(r.status, 5) << r.err;
  EXPECT_NE(r.err.find("could not be written to " + book + "!"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("cannot write the book's page " + book + "/two-bean-vegetarian-chili.html"),
            std::string::npos)
      << r.err;
  // What was written before stays, whole and in the index; the old book's
  // other pages stay too, since the new one is not whole.
  const std::vector<BookEntry> entries = ReadBookIndex(ReadBytes(book + "/index.html"));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].file, "buttermilk-skillet-cornbread.html");
  EXPECT_TRUE(std::filesystem::is_directory(page));
  EXPECT_TRUE(std::filesystem::exists(book + "/lemon-bars.html"));
}

TEST_F(FormatOptions, TheReviewListAndTheSummaryAreTheSameForEveryFormat) {
  // Two recipes of this file stop for review (no categories, no title).
  const std::string input = ExampleFile("no-title", ".txt");
  std::string reviews[3];
  std::string summaries[3];
  const char* formats[] = {"mealmaster", "html", "jsonld"};
  for (int i = 0; i < 3; ++i) {
    // The same review path each time, since the summary names it.
    const std::string review = Path("review.txt");
    const ConvertResult r = Convert({"--set", "NoTitle=1", "--review", review, "--format",
                                     formats[i], input, Path(std::string("out-") + formats[i])});
    std::filesystem::rename(review, Path(std::string("review-") + formats[i]));
    reviews[i] = ReadBytes(Path(std::string("review-") + formats[i]));
    ASSERT_EQ(r.status, 0) << r.err;
    summaries[i] = r.err;
  }
  EXPECT_NE(reviews[0], "");
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(reviews[i], reviews[0]) << formats[i];
    EXPECT_EQ(summaries[i], summaries[0]) << formats[i];
  }
}

}  // namespace
}  // namespace lw::test
