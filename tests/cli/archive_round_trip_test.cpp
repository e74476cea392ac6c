// Meal-Master recipes as real archives hold them (tests/data/archives, see
// its README) and as the conversion examples hold them, unpacked under the
// settings of a first start and read back with the tests' strict reader:
// - every recipe of the archives comes back with the title, categories,
//   yield and every ingredient row and heading it had (the share found equal
//   is printed; recipes that differ are listed);
// - no amount or unit of an input row is lost: each is on a row of the same
//   recipe written again, or, where that row could not stay a row, in its
//   text.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tests/run/run_fixture.h"
#include "tests/support/conversion_examples.h"
#include "tests/support/mealmaster_reader.h"

namespace lw::test {
namespace {

namespace fs = std::filesystem;

// The share of archive recipes that must come back equal in every field.
constexpr double kLeastEqualShare = 0.995;

std::vector<std::string> ArchiveFiles() {
  std::vector<std::string> out;
  for (const fs::directory_entry& e : fs::directory_iterator(LW_TEST_DATA_DIR "/archives"))
    if (e.path().extension() == ".mmf") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Every input of the examples that holds Meal-Master recipes.
std::vector<std::string> ExampleInputs() {
  std::vector<std::string> out;
  for (const Example& ex : FindExamples()) {
    const std::string path = ExampleFile(ex.name, ".txt");
    if (!ReadMealMasterFile(ReadBytes(path)).recipes.empty()) out.push_back(path);
  }
  return out;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string AllText(const ReadRecipe& r) {
  std::string text;
  for (const ReadIngredient& i : r.ingredients)
    text += i.amount + " " + i.unit + " " + i.text + "\n";
  for (const std::string& line : r.directions) text += line + "\n";
  return text;
}

class ArchiveRoundTrip : public RunTest {
 protected:
  // The recipes of `path`, unpacked and written again, read back.
  MealMasterFile Convert(const std::string& path) {
    port = ScriptedPort();
    std::remove(Path("out.txt").c_str());
    PrepareRun(ReadBytes(path));
    RunAnsweringEnter();
    return ReadMealMasterFile(Output());
  }
};

// The archives and the Meal-Master inputs of the examples that a strict
// reader reads without a problem (the recipes of those are real archives'
// too, see the examples' README), unpacked.
TEST_F(ArchiveRoundTrip, RecipesComeBackWithEveryFieldAndRow) {
  int recipes = 0, equal = 0;
  std::string differences;
  std::vector<std::string> inputs = ArchiveFiles();
  for (const Example& ex : FindExamples()) {
    const bool copied =
        std::find(ex.options.begin(), ex.options.end(), "EditMealMaster=0") != ex.options.end();
    const MealMasterFile read = ReadMealMasterFile(ReadBytes(ExampleFile(ex.name, ".txt")));
    if (!copied && !read.recipes.empty() && read.problems.empty())
      inputs.push_back(ExampleFile(ex.name, ".txt"));
  }
  for (const std::string& path : inputs) {
    SCOPED_TRACE(path);
    const MealMasterFile source = ReadMealMasterFile(ReadBytes(path));
    const MealMasterFile ours = Convert(path);
    EXPECT_TRUE(ours.problems.empty()) << Describe(ours.problems);
    // Ours in the order of the source's (an input may hold recipes in free
    // text too), found by their titles.
    size_t next = 0;
    for (const ReadRecipe& want : source.recipes) {
      ++recipes;
      while (next < ours.recipes.size() && ours.recipes[next].title != want.title) ++next;
      if (next == ours.recipes.size()) {
        differences +=
            fs::path(path).filename().string() + ": not written again: " + Describe(want) + "\n";
        next = 0;
        continue;
      }
      const ReadRecipe& got = ours.recipes[next++];
      if (got.title == want.title && got.categories == want.categories && got.yield == want.yield &&
          got.ingredients == want.ingredients) {
        ++equal;
        continue;
      }
      differences += fs::path(path).filename().string() + ":\n  source " + Describe(want) +
                     "\n  ours   " + Describe(got) + "\n";
    }
  }
  ASSERT_GT(recipes, 0);
  const double share = static_cast<double>(equal) / recipes;
  std::cout << "[ archives ] " << equal << " of " << recipes
            << " recipes equal in every field and row\n"
            << differences;
  EXPECT_GE(share, kLeastEqualShare) << differences;
}

TEST_F(ArchiveRoundTrip, NoAmountOrUnitOfAnInputRowIsLost) {
  std::vector<std::string> inputs = ArchiveFiles();
  const std::vector<std::string> examples = ExampleInputs();
  inputs.insert(inputs.end(), examples.begin(), examples.end());
  int rows = 0;
  for (const std::string& path : inputs) {
    SCOPED_TRACE(path);
    const MealMasterFile source = ReadMealMasterFile(ReadBytes(path));
    const MealMasterFile ours = Convert(path);
    // Our recipes in the order of the source's, found by their titles.
    size_t next = 0;
    for (const ReadRecipe& want : source.recipes) {
      SCOPED_TRACE(want.title);
      while (next < ours.recipes.size() && ours.recipes[next].title != want.title) ++next;
      ASSERT_LT(next, ours.recipes.size()) << "not written again";
      const ReadRecipe& got = ours.recipes[next++];
      const std::string text = Lower(AllText(got));
      for (const ReadIngredient& row : want.ingredients) {
        if (row.heading || (row.amount.empty() && row.unit.empty())) continue;
        ++rows;
        bool on_a_row = false;
        for (const ReadIngredient& g : got.ingredients)
          on_a_row = on_a_row || (g.amount == row.amount && Lower(g.unit) == Lower(row.unit));
        EXPECT_TRUE(on_a_row || (text.find(Lower(row.amount)) != std::string::npos &&
                                 text.find(Lower(row.unit)) != std::string::npos))
            << "lost: " << row.amount << " " << row.unit << " " << row.text;
      }
    }
  }
  EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace lw::test
