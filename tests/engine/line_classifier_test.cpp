#include "engine/line_classifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run_state.h"
#include "tests/support/memory_ingredient_table.h"
#include "tests/support/scripted_port.h"

namespace lw {
namespace {

// Flag words as letters in a fixed order (T title, C categories, Y yield,
// I ingredient, B blank, E end); "." for no flags.
std::string Letters(int flags) {
  std::string out;
  if (flags & TitleLine) out += 'T';
  if (flags & CategoryLine) out += 'C';
  if (flags & YieldLine) out += 'Y';
  if (flags & IngredientLine) out += 'I';
  if (flags & BlankLine) out += 'B';
  if (flags & PostingEnd) out += 'E';
  return out.empty() ? "." : out;
}

class LineClassifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run_.Separator = "========";
    run_.Words = WordList({{"SUBJECT:", NotTitlePrefix},
                           {"FROM:", NotTitlePrefix},
                           {"CATEGORIES:", CategoryKeyword},
                           {"YIELD:", YieldKeyword},
                           {"CASSEROLE", TitleKeyword}});
    run_.Measures =
        MeasureList({{"C", "c"}, {"CUP", "c"}, {"TS", "ts"}, {"T", "tb"}, {"LB", "lb"}});
  }

  // Lays `lines` out as a posting read from a file (an end line after them)
  // and classifies it the way the segmenter does.
  void Classify(const std::vector<std::string>& lines) {
    run_.Posting.Clear();
    int n = 0;
    for (const auto& l : lines) run_.Posting.SetLine(++n, l);
    run_.Posting.SetLine(++n, run_.Separator);
    run_.Posting.SetFlags(n, PostingEnd);
    run_.LineCount = n;
    MarkBlankLines(run_);
    run_.Switches.Read(run_.Port);
    ClassifyLines(run_);
  }

  // Letters of every line before the end line.
  std::vector<std::string> FlagLetters() const {
    std::vector<std::string> out;
    for (int i = 1; i < run_.LineCount; ++i) out.push_back(Letters(run_.Posting.Flags(i)));
    return out;
  }

  test::ScriptedPort port_;
  test::MemoryIngredientTable table_;
  ConversionRun run_{port_, table_};
};

TEST_F(LineClassifierTest, MarkBlankLinesCountsOnlyBlanksAsBlank) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"", BlankLine}, {"    ", BlankLine}, {"\t", 0}, {" x ", 0}, {"\x0c", 0}};
  run_.Posting.Clear();
  for (size_t i = 0; i < cases.size(); ++i) {
    run_.Posting.SetLine(static_cast<int>(i) + 1, cases[i].first);
    run_.Posting.SetFlags(static_cast<int>(i) + 1, TitleLine | PostingEnd);  // replaced
  }
  run_.LineCount = static_cast<int>(cases.size());
  MarkBlankLines(run_);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(run_.Posting.Flags(static_cast<int>(i) + 1), cases[i].second) << "line " << i + 1;
  }
}

// Each case is a small posting and the flags every line ends with.
TEST_F(LineClassifierTest, LinesGetTheirFlags) {
  const std::string forty(40, 'A');
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> flags;
    bool remove_comment = false;
  };
  const std::vector<Case> cases = {
      // Titles from capitals.
      {"all capitals", {"APPLE PIE"}, {"T"}},
      {"every word capitalised", {"Apple Pie"}, {"T"}},
      {"exactly half the words capitalised", {"Apple pie"}, {"."}},
      {"fewer than half capitalised", {"Apple pie with cream"}, {"."}},
      {"a digit word counts as capitalised", {"Mom's 2 Best Pies"}, {"T"}},
      {"lower-case start", {"apple Pie Cake"}, {"."}},
      {"ONI is not ON", {"ONION SOUP"}, {"T"}},
      {"ON and a blank", {"ON THE SIDE"}, {"."}},
      {"ON after squeezing", {"   On  The  Side"}, {"."}},
      {"quote mark third", {"JD> APPLE PIE"}, {"."}},
      {"quote mark fourth", {"JDS> APPLE PIE"}, {"."}},
      {"40 characters", {forty}, {"T"}},
      {"41 characters", {forty + "A"}, {"."}},
      {"40 characters once squeezed",
       {"  " + forty.substr(0, 20) + "    " + forty.substr(0, 19)},
       {"T"}},
      {"41 characters with a title keyword", {"CASSEROLE " + forty.substr(0, 31)}, {"T"}},
      {"title keyword in a lower-case line", {"my tuna casserole"}, {"T"}},
      {"title keyword inside a longer word", {"casseroles for two"}, {"T"}},
      {"not-a-title prefix", {"SUBJECT: APPLE PIE"}, {"."}},
      {"not-a-title prefix in any case", {"From: Jane Doe"}, {"."}},
      {"keywords add categories and yield",
       {"Categories: Pies, Desserts", "Yield: 6 servings"},
       {"TC", "TY"}},
      // Ingredient paragraphs.
      {"title straight above the ingredients",
       {"Apple Pie", "1 c flour", "2 eggs"},
       {"I", "I", "I"}},
      {"blank line keeps the title",
       {"Apple Pie", "", "1 c flour", "2 eggs"},
       {"T", "B", "I", "I"}},
      {"no unit word counts as known", {"2 eggs", "beaten well"}, {"I", "I"}},
      {"a bare year", {"1997"}, {"I"}},
      {"a date with its paragraph", {"12/25/96", "Merry Christmas"}, {"I", "I"}},
      {"a fraction first", {"/2 c milk"}, {"I"}},
      {"a decimal point first", {".5 lb butter"}, {"I"}},
      {"amount and one word", {"12 servings"}, {"I"}},
      {"unknown unit word", {"12 servings each"}, {"."}},
      {"dash first", {"-1 c sugar"}, {"."}},
      {"spread stops at blank lines",
       {"Sift it", "1 c flour", "stir", "", "Bake it"},
       {"I", "I", "I", "B", "."}},
      {"tab-only line is crossed by the spread", {"2 eggs", "\t", "1 c milk"}, {"I", "I", "I"}},
      {"tab-only line alone", {"\t"}, {"."}},
      {"upward spread replaces categories", {"Categories: Pies", "1 c flour"}, {"I", "I"}},
      {"keywords still apply below the opener", {"1 c flour", "Yield: 6"}, {"I", "YI"}},
      {"title keyword on an ingredient line", {"1 c flour", "CASSEROLE TOPPING"}, {"I", "TI"}},
      {"capitalised ingredient line is no title", {"1 c flour", "SALT AND PEPPER"}, {"I", "I"}},
      // Comments.
      {"comment below the opener loses its flag",
       {"1 c flour", "> 2 c sugar", "2 eggs"},
       {"I", ".", "I"},
       true},
      {"comment kept when the switch is off",
       {"1 c flour", "> 2 c sugar", "2 eggs"},
       {"I", "I", "I"},
       false},
      {"comment above the opener is spread over again",
       {"> quoted", "1 c flour"},
       {"I", "I"},
       true},
      {"comment keeps its keywords", {"1 c flour", "> Categories: Pies"}, {"I", "C"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    port_.options[option::kRemoveComment] = c.remove_comment;
    Classify(c.lines);
    EXPECT_EQ(FlagLetters(), c.flags);
    EXPECT_EQ(run_.Cursor, run_.LineCount + 1);
  }
}

TEST_F(LineClassifierTest, MeasureListDecidesWhetherAWordIsAUnit) {
  run_.Measures = MeasureList(std::vector<MeasureRow>{{"SERVINGS", "ea"}});
  Classify({"12 servings each", "more text"});
  EXPECT_EQ(FlagLetters(), (std::vector<std::string>{"I", "I"}));
}

TEST_F(LineClassifierTest, TwoColumnBlocksAreUnfoldedWhileClassifying) {
  auto pad = [](std::string left, const std::string& right) {
    left.resize(30, ' ');
    return left + right;
  };
  Classify({"Apple Pie", "", pad("1 c flour", "2 eggs"), pad("1 ts salt", "1 c milk"), "",
            "Mix it all."});
  std::vector<std::string> lines;
  for (int i = 1; i < run_.LineCount; ++i) lines.push_back(run_.Posting.Line(i));
  EXPECT_EQ(lines, (std::vector<std::string>{"Apple Pie", "", "1 c flour", "1 ts salt", "2 eggs",
                                             "1 c milk", "", "Mix it all."}));
  EXPECT_EQ(FlagLetters(), (std::vector<std::string>{"T", "B", "I", "I", "I", "I", "B", "."}));
  EXPECT_EQ(run_.Cursor, run_.LineCount + 1);
}

TEST_F(LineClassifierTest, AnnouncesItselfAndStopsAtTheEndLine) {
  run_.Posting.SetLine(1, "APPLE PIE");
  run_.Posting.SetLine(2, "========");
  run_.Posting.SetFlags(2, PostingEnd);
  run_.Posting.SetLine(3, "LEFT BEHIND");
  run_.LineCount = 3;
  run_.Switches.Read(run_.Port);
  // Whenever the window takes events meanwhile, it shows what is going on.
  std::vector<std::string> status_at_pumps;
  port_.on_pump = [&] { status_at_pumps.push_back(port_.LastStatus()); };
  ClassifyLines(run_);
  EXPECT_EQ(port_.status_texts, std::vector<std::string>{"Categorizing lines..."});
  ASSERT_FALSE(status_at_pumps.empty());
  for (const std::string& status : status_at_pumps) EXPECT_EQ(status, "Categorizing lines...");
  EXPECT_EQ(run_.Cursor, 2);
  EXPECT_EQ(run_.Posting.Flags(1), TitleLine);
  EXPECT_EQ(run_.Posting.Flags(2), PostingEnd);
  EXPECT_EQ(run_.Posting.Flags(3), 0);
}

TEST_F(LineClassifierTest, ClearTitleFlagKeepsCategoriesYieldIngredientAndBlank) {
  const std::vector<std::pair<int, int>> cases = {
      {TitleLine | CategoryLine, CategoryLine},
      {TitleLine | PostingEnd, 0},
      {63, 30},
      {TitleLine, 0},
  };
  for (const auto& [before, after] : cases) {
    run_.Posting.SetFlags(5, before);
    ClearTitleFlag(run_, 5);
    EXPECT_EQ(run_.Posting.Flags(5), after) << "flags " << before;
  }
}

}  // namespace
}  // namespace lw
