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
#include <string>
#include <vector>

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

}  // namespace
}  // namespace lw::test
