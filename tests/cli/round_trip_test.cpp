// Every conversion example read back with the tests' own Meal-Master reader,
// as a strict recipe program would read the output:
// - every recipe the converter wrote reads back with the title, categories,
//   yield, ingredient rows and directions the window held when it was written
//   (an amount that is not a Meal-Master amount leads its text), and every
//   amount it wrote is a Meal-Master amount;
// - every Meal-Master recipe of an input, unpacked (EditMealMaster on), is
//   written again with the fields it came with;
// - copied through (EditMealMaster off), it reaches the output line for line,
//   only "-----" at the start of a line turned into "MMMMM".
#include <optional>
#include <string>
#include <vector>

#include "cli/batch_convert.h"
#include "engine/mealmaster_header_fields.h"
#include "tests/run/run_fixture.h"
#include "tests/support/conversion_examples.h"
#include "tests/support/mealmaster_reader.h"
#include "tests/support/recording_writer.h"
#include "engine/port/main_window_port.h"

namespace lw::test {
namespace {

constexpr const char* kOurHeader = "MMMMM-----Recipes in Meal-Master(tm) Format";
// Headings are written framed in hyphens while their name is shorter.
constexpr size_t kHeadingWidth = 40;

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Blanks, CR and LF squeezed to single blanks, none at the ends.
std::string Words(const std::string& s) {
  std::string out;
  bool gap = false;
  for (char c : s) {
    if (c == ' ' || c == '\r' || c == '\n') {
      gap = !out.empty();
      continue;
    }
    if (gap) out.push_back(' ');
    gap = false;
    out.push_back(c);
  }
  return out;
}

// The rows of the grid as a reader must find them in what was written.
std::vector<ReadIngredient> AsWritten(const std::vector<IngredientRow>& rows) {
  std::vector<ReadIngredient> out;
  for (const IngredientRow& row : rows) {
    const std::string text = Trimmed(row.ingredient.value_or(std::string()));
    const bool bare = Trimmed(row.amount.value_or(std::string())).empty() &&
                      Trimmed(row.measure.value_or(std::string())).empty();
    if (bare && !text.empty() && text.back() == ':' &&
        Trimmed(text.substr(0, text.size() - 1)).size() < kHeadingWidth) {
      out.push_back({"", "", Trimmed(text.substr(0, text.size() - 1)), true});
      continue;
    }
    ReadIngredient r{Trimmed(row.amount.value_or(std::string())),
                     Trimmed(row.measure.value_or(std::string())), text, false};
    if (!r.amount.empty() && !IsReadableAmount(r.amount)) {
      r.text = r.text.empty() ? r.amount : r.amount + " " + r.text;
      r.amount.clear();
    }
    out.push_back(std::move(r));
  }
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

class RoundTrip : public RunTest, public ::testing::WithParamInterface<Example> {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    recorded.Words = run.Words;
    recorded.Measures = run.Measures;
    recorded.Writers.push_back(&recorder);
  }

  // Runs the example through the engine, keeping what the writer was given.
  void Convert() {
    std::string error;
    options = ExampleOptions(GetParam(), &error);
    ASSERT_TRUE(options) << error;
    ApplyExampleOptions(*options, port);
    input = ReadBytes(ExampleFile(GetParam().name, ".txt"));
    PrepareRun(input);
    RunAnsweringEnter(recorded);
    output = ReadMealMasterFile(Output());
  }

  bool Unpacking() const {
    const auto it = options->overrides.find(option::kEditMealMaster);
    return it == options->overrides.end() || it->second;
  }

  std::vector<const ReadRecipe*> Ours() const {
    std::vector<const ReadRecipe*> ours;
    for (const ReadRecipe& r : output.recipes)
      if (r.header == kOurHeader) ours.push_back(&r);
    return ours;
  }

  // The run on the database's table, with a recorder of what the writers
  // were given beside its Meal-Master writer.
  RecordingWriter recorder;
  ConversionRun recorded{port, db_.Ingredients()};
  std::optional<BatchOptions> options;
  std::string input;
  MealMasterFile output;
};

TEST_P(RoundTrip, WhatWeWriteReadsBackAsTheWindowHeldIt) {
  Convert();
  EXPECT_TRUE(output.problems.empty()) << Describe(output.problems);
  const std::vector<const ReadRecipe*> ours = Ours();
  ASSERT_EQ(ours.size(), recorder.written.size());
  for (size_t i = 0; i < ours.size(); ++i) {
    const ReadRecipe& read = *ours[i];
    const Recipe& held = recorder.written[i];
    SCOPED_TRACE(Describe(read));
    // Header fields are written on one line each, a yield starting with a
    // number; what does not fit leads the directions.
    const size_t width = 80 - 13;
    const HeaderField title = FitHeaderText(held.title, width, held.code);
    const HeaderField categories = FitCategories(held.categories, width, held.code);
    const HeaderField number = YieldForReader(held.yield);
    const HeaderField yield = FitHeaderText(number.text, width, held.code);
    std::string moved;
    if (!title.moved.empty()) moved += "Title: " + title.moved + " ";
    if (!categories.moved.empty()) moved += "Categories: " + categories.moved + " ";
    if (!number.moved.empty() || !yield.moved.empty())
      moved += Words("Yield: " + number.moved + " " + yield.moved) + " ";
    EXPECT_EQ(read.title, Trimmed(title.text));
    EXPECT_EQ(read.categories, Trimmed(categories.text));
    EXPECT_EQ(read.yield, Trimmed(yield.text));
    EXPECT_EQ(read.ingredients, AsWritten(held.ingredients));
    EXPECT_EQ(Words(Joined(read.directions)), Words(moved + held.directions));
  }
}

// The examples whose input holds Meal-Master recipes that a strict reader
// takes cleanly: only there does a comparison with the source mean something.
// An example of lines such a reader refuses shows what we make of them in its
// own expected output.
std::vector<Example> MealMasterExamples() {
  std::vector<Example> out;
  for (const Example& ex : FindExamples()) {
    const MealMasterFile file = ReadMealMasterFile(ReadBytes(ExampleFile(ex.name, ".txt")));
    if (!file.recipes.empty() && file.problems.empty()) out.push_back(ex);
  }
  return out;
}

class MealMasterInput : public RoundTrip {};

TEST_P(MealMasterInput, RecipesComeThroughWhole) {
  const MealMasterFile source = ReadMealMasterFile(ReadBytes(ExampleFile(GetParam().name, ".txt")));
  ASSERT_TRUE(source.problems.empty()) << Describe(source.problems);
  Convert();

  if (Unpacking()) {
    // Each source recipe is one of ours, in the order of the input.
    const std::vector<const ReadRecipe*> ours = Ours();
    size_t next = 0;
    for (const ReadRecipe& want : source.recipes) {
      SCOPED_TRACE(Describe(want));
      while (next < ours.size() && ours[next]->title != want.title) ++next;
      ASSERT_LT(next, ours.size()) << "not written again";
      const ReadRecipe& got = *ours[next++];
      EXPECT_EQ(got.categories, want.categories);
      EXPECT_EQ(got.yield, want.yield);
      EXPECT_EQ(got.ingredients, want.ingredients) << Describe(got);
    }
    return;
  }

  const std::string written = Output();
  for (const ReadRecipe& want : source.recipes) {
    SCOPED_TRACE(Describe(want));
    std::string block;
    for (int line = want.first_line; line <= want.last_line; ++line) {
      std::string text = source.lines[line - 1];
      // A header is copied from column 1, where readers look for it.
      if (line == want.first_line && !text.empty() && text[0] == ' ') text.erase(0, 1);
      if (line == want.last_line && want.ended && text.size() > 5 &&
          text.find_first_not_of("- ") == std::string::npos) {
        text = "MMMMM";  // an end line of dashes in its Meal-Master form
      } else if (text.compare(0, 5, "-----") == 0) {
        text.replace(0, 5, "MMMMM");
      }
      block += text + "\r\n";
    }
    if (!want.ended) block += "MMMMM\r\n";
    EXPECT_NE(written.find(block), std::string::npos) << "not copied line for line:\n" << block;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTrip, ::testing::ValuesIn(FindExamples()),
                         [](const ::testing::TestParamInfo<Example>& info) {
                           return ExampleTestName(info.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(Cases, MealMasterInput, ::testing::ValuesIn(MealMasterExamples()),
                         [](const ::testing::TestParamInfo<Example>& info) {
                           return ExampleTestName(info.param.name);
                         });

}  // namespace
}  // namespace lw::test
