// Throughput of reading and classifying postings: a generated input of more
// than 20 MB in the styles newsgroup collections have (headers, chatter,
// quotes, titles, one- and two-column ingredient lists, directions,
// signatures, separators) is read with ReadNextPosting, and every posting is
// flagged with MarkBlankLines and ClassifyLines, through a port that does
// nothing. Prints MB/s of input.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/line_classifier.h"
#include "engine/port/ingredient_table.h"
#include "engine/port/main_window_port.h"
#include "engine/posting_reader.h"
#include "engine/run_state.h"

namespace lw {
namespace {

class NullPort : public MainWindowPort {
 public:
  void SetStatusText(const std::string&) override {}
  void SetLineSeeText(const std::string&) override {}
  void SetProgress(int) override {}
  int ShowMessage(const std::string&, int, const std::string&) override { return kAnswerOk; }
  void PumpEvents() override {}
  void SetWindowPointer(PointerKind) override {}
  void SetScreenPointer(PointerKind) override {}
  void ShowRecipe(const Recipe&) override {}
  void TakeEditedRecipe(Recipe&) override {}
  void SetControlEnabled(Control, bool) override {}
  bool IsEditRecipeChecked() override { return false; }
  bool IsSkipEnabled() override { return false; }
  void SetSkipEnabled(bool) override {}
  bool OptionOn(std::string_view key) override { return key == option::kRemoveComment; }
  int NumberSetting(const std::string& key) override {
    const NumberSettingInfo* n = FindNumberSetting(key);
    return n ? n->default_value : 0;
  }
  void SetCaption(const std::string&) override {}
  std::optional<std::string> ShowOpenDialog(const std::optional<std::string>&) override {
    return std::nullopt;
  }
  std::optional<std::string> ShowSaveDialog(const std::optional<std::string>&) override {
    return std::nullopt;
  }
  void ClearPostingView() override { view_.clear(); }
  // Keeps the text like a real window would, so the copying is measured too.
  void AppendPostingView(const std::string& text) override { view_ += text; }
  std::string GetPostingViewText() override { return view_; }
  void DisableFileCommands() override {}
  void EnableFileCommands() override {}
  void DisableRecipeCommands() override {}
  void EnableRecipeCommands() override {}

 private:
  std::string view_;
};

// Reading and classifying store no ingredient.
class NullTable : public IngredientTable {
 public:
  void ClearIngredients() override {}
  void AddIngredientRow(const IngredientRow&) override {}
  std::optional<IngredientRow> CurrentRow() override { return std::nullopt; }
  std::vector<IngredientRow> ListIngredientRows() override { return {}; }
};

WordList BenchWords() {
  std::vector<WordRow> rows;
  for (const char* w : {"YIELD", "SERVINGS", "SERVES", "PORTIONS", "MAKES"})
    rows.push_back({w, YieldKeyword});
  for (const char* w : {"CATEGORIES", "CATEGORY:"}) rows.push_back({w, CategoryKeyword});
  for (const char* w : {"TITLE:", "RECIPE FOR", "CASSEROLE", "CHOWDER", "GUMBO", "JAMBALAYA"})
    rows.push_back({w, TitleKeyword});
  for (
      const char* w :
      {"FROM:",       "SUBJECT:",    "NEWSGROUPS:", "DATE:",       "MESSAGE-ID:",  "ORGANIZATION:",
       "LINES:",      "PATH:",       "REPLY-TO:",   "SENDER:",     "REFERENCES:",  "DISTRIBUTION:",
       "KEYWORDS:",   "SUMMARY:",    "EXPIRES:",    "APPROVED:",   "X-",           "NNTP-",
       "IN ARTICLE ", "IN MESSAGE ", "RE:",         "FWD:",        "TO:",          "CC:",
       "ORIGIN:",     "SEEN-BY:",    "MSGID:",      "AREA:",       "--- ",         " * ORIGIN",
       "INGREDIENTS", "DIRECTIONS",  "METHOD",      "PREPARATION", "INSTRUCTIONS", "NOTE:",
       "NOTES:",      "SOURCE:",     "POSTED BY",   "TYPED BY",    "FORMATTED BY", "CONTRIBUTED BY",
       "SERVES ",     "YIELD",       "MAKES ",      "PREHEAT",     "BAKE ",        "MIX ",
       "COMBINE ",    "STIR ",       "ADD ",        "PLACE ",      "POUR ",        "HEAT ",
       "COOK ",       "SERVE ",      "CUT ",        "CHOP ",       "THANKS",       "HI ",
       "HELLO",       "DEAR ",       "REGARDS",     "CHEERS",      "ENJOY",        "I ",
       "MY ",         "THE ",        "THIS ",       "THAT ",       "HERE ",        "THERE ",
       "WE ",         "YOU ",        "IT ",         "IF ",         "WHEN ",        "AFTER ",
       "BEFORE ",     "WHILE ",      "AND ",        "BUT ",        "OR ",          "SO ",
       "PER ",        "FOR ",        "WITH ",       "WITHOUT ",    "ABOUT ",       "ANYONE ",
       "DOES ",       "HAS ",        "CAN ",        "WOULD ",      "COULD "})
    rows.push_back({w, NotTitlePrefix});
  return WordList(rows);
}

MeasureList BenchMeasures() {
  std::vector<MeasureRow> rows;
  const std::vector<std::pair<const char*, const char*>> units = {
      {"C", "c"},          {"CUP", "c"},         {"CUPS", "c"},
      {"T", "tb"},         {"TB", "tb"},         {"TBS", "tb"},
      {"TBSP", "tb"},      {"TABLESPOON", "tb"}, {"TABLESPOONS", "tb"},
      {"TS", "ts"},        {"TSP", "ts"},        {"TEASPOON", "ts"},
      {"TEASPOONS", "ts"}, {"LB", "lb"},         {"LBS", "lb"},
      {"POUND", "lb"},     {"POUNDS", "lb"},     {"OZ", "oz"},
      {"OUNCE", "oz"},     {"OUNCES", "oz"},     {"PT", "pt"},
      {"PINT", "pt"},      {"QT", "qt"},         {"QUART", "qt"},
      {"GAL", "ga"},       {"G", "g"},           {"KG", "kg"},
      {"ML", "ml"},        {"L", "l"},           {"DL", "dl"},
      {"PINCH", "pn"},     {"DASH", "ds"},       {"CAN", "cn"},
      {"CANS", "cn"},      {"PKG", "pk"},        {"PACKAGE", "pk"},
      {"CLOVE", "cl"},     {"CLOVES", "cl"},     {"SLICE", "sl"},
      {"SLICES", "sl"},    {"LARGE", "lg"},      {"MEDIUM", "md"},
      {"SMALL", "sm"},     {"BUNCH", "bn"},      {"DROP", "dr"},
      {"EA", "ea"},        {"EACH", "ea"},       {"WHOLE", "x"}};
  for (const auto& [w, c] : units) rows.push_back({w, c});
  return MeasureList(rows);
}

// Writes the generated postings; returns the file's size.
int64_t WriteInput(const std::string& path, int64_t at_least) {
  std::mt19937 rng(1993);
  auto pick = [&](const std::vector<std::string>& v) -> const std::string& {
    return v[rng() % v.size()];
  };
  const std::vector<std::string> names = {"Jane Doe", "Bob Smith", "Ward T.",
                                          "Ann Lee",  "Carl Berg", "Mary K. Olsen"};
  const std::vector<std::string> dishes = {
      "APPLE PIE",      "Chicken Fajitas",    "BEEF JERKY",   "Oatmeal Raisin Cookies",
      "Tuna Casserole", "SPLIT PEA SOUP",     "Banana Bread", "Seafood Gumbo",
      "LEMON BARS",     "Grandma's Meatloaf", "Corn Chowder", "Black Bean Salsa"};
  const std::vector<std::string> chatter = {
      "Here is the recipe I promised on the list last week, hope you like it.",
      "I have made this a dozen times and it never fails; the kids love it.",
      "Someone asked for this a while back.  It freezes well, too.",
      "This came from my mother, who got it from a church cookbook in 1962.",
      "Thanks to everyone who sent me their versions of this one!"};
  const std::vector<std::string> quotes = {"> Does anyone have a good recipe for this?",
                                           "> I lost mine when we moved.",
                                           ">> Try the one in the old red cookbook."};
  const std::vector<std::string> ingredients = {"1 1/2 c flour",
                                                "2 eggs",
                                                "1 ts salt",
                                                "1/2 c sugar",
                                                "3 tb butter, melted",
                                                "1 lb ground beef",
                                                "2 cloves garlic, minced",
                                                "1 can tomatoes",
                                                "1/4 ts pepper",
                                                "2 c milk",
                                                ".5 oz yeast",
                                                "4 large potatoes",
                                                "1 medium onion, chopped",
                                                "1 pkg cream cheese",
                                                "3 c chicken broth",
                                                "1 pinch nutmeg"};
  const std::vector<std::string> directions = {
      "Preheat the oven to 350 degrees.  Grease a 9 inch pan.",
      "Mix the dry ingredients in a large bowl, then stir in the rest.",
      "Bake for 45 minutes or until a toothpick comes out clean.",
      "Simmer gently for an hour, stirring now and then, and season to taste.",
      "Let cool before cutting into squares.  Serve warm or cold."};

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  int64_t written = 0;
  auto line = [&](const std::string& text) {
    out << text << "\r\n";
    written += static_cast<int64_t>(text.size()) + 2;
  };
  for (int posting = 0; written < at_least; ++posting) {
    const std::string& who = pick(names);
    line("From: " + who + " <user" + std::to_string(posting) + "@example.com>");
    line("Newsgroups: rec.food.recipes");
    line("Subject: REPOST: " + pick(dishes));
    line("Date: Mon, 3 May 93 16:11 CST");
    line("Message-ID: <" + std::to_string(posting * 7919) + "@news.example.com>");
    line("Lines: " + std::to_string(40 + posting % 60));
    line("");
    for (int i = 0, n = 1 + rng() % 3; i < n; ++i) line(pick(chatter));
    if (rng() % 3 == 0) {
      line("");
      for (int i = 0, n = 1 + rng() % 3; i < n; ++i) line(pick(quotes));
    }
    for (int recipe = 0, recipes = 1 + rng() % 3; recipe < recipes; ++recipe) {
      line("");
      line(pick(dishes));
      if (rng() % 2) line("Categories: Desserts, Baking");
      line("Yield: " + std::to_string(2 + rng() % 10) + " servings");
      line("");
      if (rng() % 3 == 0) {
        // Two columns: the right-hand entries start in column 36.
        for (int i = 0, n = 3 + rng() % 5; i < n; ++i) {
          std::string left = pick(ingredients);
          left.resize(35, ' ');
          line(left + pick(ingredients));
        }
      } else {
        for (int i = 0, n = 4 + rng() % 9; i < n; ++i) line(pick(ingredients));
      }
      line("");
      for (int i = 0, n = 2 + rng() % 4; i < n; ++i) line(pick(directions));
    }
    line("");
    line("-- ");
    line(who + "   Usenet cooking since 1989");
    line(rng() % 4 == 0 ? "======== Next: " + pick(dishes) : "========");
  }
  return written;
}

class Input {
 public:
  Input() {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/lw_bench_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    dir_ = buf.data();
    path_ = dir_ + "/postings.txt";
    size_ = WriteInput(path_, 24 * 1024 * 1024);
    std::printf("input: %.1f MB of generated postings\n", size_ / 1e6);
  }
  ~Input() { std::filesystem::remove_all(dir_); }
  const std::string& path() const { return path_; }
  int64_t size() const { return size_; }

 private:
  std::string dir_, path_;
  int64_t size_ = 0;
};

const Input& TheInput() {
  static Input input;
  return input;
}

// One pass over the whole input, as the segmenter reads it; `classify` adds
// the flagging of every posting. Returns the number of postings read.
int64_t Pass(ConversionRun& run, bool classify) {
  run.InFile.Close();
  if (!run.InFile.Open(TheInput().path())) std::exit(1);
  run.InputLength = run.InFile.Length();
  run.BytesRead = 0;
  run.CarryOver.clear();
  run.Aborted = false;
  run.Stats = RunStats{};
  while (!run.Aborted && !run.InFile.AtEnd()) {
    ReadNextPosting(run);
    if (classify && run.LineCount >= 3) {
      MarkBlankLines(run);
      ClassifyLines(run);
      run.Posting.SetFlags(run.LineCount, PostingEnd);
    }
    benchmark::DoNotOptimize(run.Posting.Flags(1));
  }
  if (run.Aborted) {
    std::fprintf(stderr, "the generated input could not be read\n");
    std::exit(1);
  }
  return run.Stats.PostingsRead;
}

void Run(benchmark::State& state, bool classify) {
  NullPort port;
  NullTable table;
  ConversionRun run(port, table);
  run.Separator = "========";
  run.Words = BenchWords();
  run.Measures = BenchMeasures();
  int64_t postings = 0;
  for (auto _ : state) postings = Pass(run, classify);
  state.SetBytesProcessed(state.iterations() * TheInput().size());
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(TheInput().size()) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
  state.counters["postings"] = static_cast<double>(postings);
}

void BM_ReadPostings(benchmark::State& state) {
  Run(state, false);
}
void BM_ReadAndClassifyPostings(benchmark::State& state) {
  Run(state, true);
}

BENCHMARK(BM_ReadPostings)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadAndClassifyPostings)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace lw

BENCHMARK_MAIN();
