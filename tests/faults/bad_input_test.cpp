// Inputs that users collect over years and feed the batch converter: empty,
// binary, other line ends, huge lines and postings, odd separators, malformed
// Meal-Master text. Each must end with a clear message and the right exit
// status, and keep everything that was converted before the trouble.
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/faults/converter_run.h"
#include "tests/support/line_ends.h"

namespace lw::test {
namespace {

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// `count` numbered lines of plain text (no amounts, no keywords).
std::string FillerLines(int from, int count) {
  std::string out;
  for (int i = from; i < from + count; ++i) out += "chatter line " + std::to_string(i) + "\r\n";
  return out;
}

// A posting of exactly `before_separator` lines ahead of its separator line:
// a recipe, then filler.
std::string PostingOfLines(const std::string& title, int before_separator) {
  std::string recipe = RecipePosting(title);
  int lines = static_cast<int>(CountOf(recipe, "\r\n"));
  return recipe + FillerLines(1, before_separator - lines) + kSeparatorLine;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
    out.push_back(text.substr(start, at - start));
  return out;
}

// A Meal-Master recipe without its end line.
std::string MealMasterWithoutEnd() {
  return CrLf({"MMMMM----- Recipe via Meal-Master (tm) v8.05", "", "      Title: Lentil Soup",
               " Categories: Soups", "      Yield: 6 servings", "", "      1 c  Red lentils",
               "      4 c  Water", "", "  Simmer until soft.", ""});
}

// Ingredient pairs of the two-column recipe: as many as one posting can hold.
constexpr int kPairs = 485;

constexpr const char* kComplete = "Conversion Complete!";
constexpr const char* kUnreadable = "This file is can not be converted!";
constexpr const char* kTooLong = "This is not a valid recipe file! Check your seperator string.";

struct BadInput {
  const char* name;
  std::function<std::string()> input;
  std::vector<std::string> options;  // before INPUT and OUTPUT
  int status;
  std::vector<std::string> messages;  // each must appear on standard error
  // Checks the output file (empty when none was made) against the input.
  std::function<void(const std::string& out, const std::string& in, ConverterTest& t)> check;
};

void OnlyTheLeadingLine(const std::string& out, const std::string&, ConverterTest&) {
  EXPECT_EQ(out, "\r\n");
}

// A run that could not read its input before it converted anything leaves
// the output as it was: here, no file at all.
void NoOutputFile(const std::string&, const std::string&, ConverterTest& t) {
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(t.Path("out.txt"))));
}

// Every title in `kept` is in the output once, no title in `lost` at all.
auto Titles(std::vector<std::string> kept, std::vector<std::string> lost = {}) {
  return [kept, lost](const std::string& out, const std::string&, ConverterTest&) {
    for (const std::string& t : kept) EXPECT_EQ(CountOf(out, "Title: " + t + "\r\n"), 1u) << t;
    for (const std::string& t : lost) EXPECT_EQ(CountOf(out, "Title: " + t), 0u) << t;
    EXPECT_EQ(CountOf(out, "\r\nMMMMM\r\n"), kept.size());
  };
}

// A last line without a line end is read like any other: the posting it
// ends converts, that line in its directions.
void LastLineKept(const std::string& out, const std::string& in, ConverterTest& t) {
  Titles({"Firstcake", "Secondcake"})(out, in, t);
  EXPECT_EQ(CountOf(out, "the end"), 1u);
}

std::string RandomBytesWithoutCr(size_t n) {
  std::mt19937 gen(20240611);
  std::string out;
  while (out.size() < n) {
    char c = static_cast<char>(gen() & 0xFF);
    if (c != '\r') out += c;
    if (out.size() % 97 == 0) out.append(3, '\0');
  }
  return out;
}

// A posting too long to be one is refused, and the leftover file holds it as
// the reader left it (carry-over, the 498 lines read, the separator), with
// CR LF as all output has, the separator again, and then the unread input
// byte for byte, LF line ends and all when the input has them.
BadInput PostingOf100000LinesSavesTheRest(const char* name, bool lf) {
  auto line_ends = [lf](const std::string& text) { return lf ? LfOnly(text) : text; };
  return {name,
          [line_ends] {
            return line_ends(RecipePosting("BEFORE") + kSeparatorLine + FillerLines(1, 100'000) +
                             kSeparatorLine + RecipePosting("AFTER") + kSeparatorLine);
          },
          {"--leftover", "left.txt"},
          4,
          {kTooLong},
          [line_ends](const std::string& out, const std::string& in, ConverterTest& t) {
            Titles({"Before"}, {"After"})(out, in, t);
            const std::string rest = in.substr(in.find(line_ends("chatter line 499\r\n")));
            const std::string expected =
                CrLf({""}) + FillerLines(1, 498) + kSeparatorLine + kSeparatorLine + rest;
            const std::string left = ReadBytes(t.Path("left.txt"));
            EXPECT_TRUE(left == expected) << "the leftover file differs (" << left.size()
                                          << " bytes, " << expected.size() << " expected)";
          }};
}

const std::vector<BadInput>& Table() {
  static const std::vector<BadInput> table = {
      {"EmptyFile", [] { return std::string(); }, {}, 0, {kComplete}, OnlyTheLeadingLine},
      {"RandomBytesAndNuls",
       [] { return RandomBytesWithoutCr(64 * 1024); },
       {},
       0,
       {kComplete},
       [](const std::string& out, const std::string&, ConverterTest&) {
         ASSERT_GE(out.size(), 2u);
         EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
       }},
      {"RandomBytesWithLineEnds",
       [] {
         // Random lines of every byte value, each ended by CR LF, in postings
         // of 40 lines: readable to the end, whatever they hold.
         std::string in, bytes = RandomBytesWithoutCr(64 * 1024);
         for (size_t at = 0, line = 1; at < bytes.size(); at += 150, ++line) {
           in += bytes.substr(at, 150) + "\r\n";
           if (line % 40 == 0) in += kSeparatorLine;
         }
         return in + kSeparatorLine;
       },
       {},
       0,
       {kComplete},
       [](const std::string& out, const std::string&, ConverterTest&) {
         ASSERT_GE(out.size(), 2u);
         EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
       }},
      {"NulAndHighBytesInsideARecipe",
       [] {
         std::string p = RecipePosting("ODDBYTES");
         p.replace(p.find("Mix"), 3, std::string("Mi\0x\xE9\xFF", 6));
         p.replace(p.find("sugar"), 5, std::string("su\xE4gar\0x", 9));
         return p + kSeparatorLine;
       },
       {},
       0,
       {kComplete},
       [](const std::string& out, const std::string&, ConverterTest&) {
         // A NUL is a control character and reads as a blank; it cuts nothing
         // off. Bytes of 128 and above pass unchanged, through the database too.
         EXPECT_EQ(CountOf(out, "Mi x\xE9\xFF everything and bake."), 1u);
         EXPECT_EQ(CountOf(out, "2 tb Su\xE4gar x\r\n"), 1u);
       }},
      {"LfLineEndsOnly",
       [] { return LfOnly(RecipePosting("LFCAKE") + kSeparatorLine); },
       {},
       0,
       {kComplete},
       Titles({"Lfcake"})},
      {"LfLastLineWithoutLineEnd",
       [] {
         return LfOnly(RecipePosting("FIRSTCAKE") + kSeparatorLine + RecipePosting("SECONDCAKE") +
                       "the end");
       },
       {},
       0,
       {kComplete},
       LastLineKept},
      {"CrLineEndsOnly",
       [] {
         std::string in = RecipePosting("CRCAKE") + kSeparatorLine;
         std::string out;
         for (char c : in)
           if (c != '\n') out += c;
         return out;
       },
       {},
       3,
       {kUnreadable},
       NoOutputFile},
      {"LastLineWithoutLineEnd",
       [] {
         return RecipePosting("FIRSTCAKE") + kSeparatorLine + RecipePosting("SECONDCAKE") +
                "the end";
       },
       {},
       0,
       {kComplete},
       LastLineKept},
      {"OneLineOf50MB",
       [] {
         return RecipePosting("BEFORE") + kSeparatorLine + std::string(50'000'000, 'x') + "\r\n" +
                kSeparatorLine + RecipePosting("AFTER") + kSeparatorLine;
       },
       {},
       0,
       {kComplete},
       Titles({"Before", "After"})},
      PostingOf100000LinesSavesTheRest("PostingOf100000LinesSavesTheRest", false),
      PostingOf100000LinesSavesTheRest("LfPostingOf100000LinesSavesTheRestUnchanged", true),
      {"PostingOf498LinesIsConverted",
       [] { return PostingOfLines("LONGCAKE", 496) + RecipePosting("NEXT") + kSeparatorLine; },
       {},
       0,
       {kComplete},
       Titles({"Longcake", "Next"})},
      {"PostingOf499LinesIsRefused",
       [] {
         return RecipePosting("FIRST") + kSeparatorLine + PostingOfLines("LONGCAKE", 497) +
                RecipePosting("NEXT") + kSeparatorLine;
       },
       {},
       4,
       {kTooLong, "was not converted"},
       Titles({"First"}, {"Longcake", "Next"})},
      {"TenThousandPostingsOfOneLine",
       [] {
         std::string in;
         for (int i = 0; i < 10'000; ++i)
           in += "chatter " + std::to_string(i) + "\r\n" + kSeparatorLine;
         return in + RecipePosting("LAST") + kSeparatorLine;
       },
       {},
       0,
       {kComplete, "10001 postings read"},
       Titles({"Last"})},
      {"SeparatorOfOneCharacter",
       [] { return RecipePosting("ALPHA") + "#\r\n" + RecipePosting("BETA") + "# two\r\n"; },
       {"--separator", "#"},
       0,
       {kComplete, "2 postings read"},
       Titles({"Alpha", "Beta"})},
      {"SeparatorOf300Characters",
       [] {
         const std::string sep(300, '=');
         // One character short is no separator: ALPHA's posting goes on.
         return RecipePosting("ALPHA") + std::string(299, '=') + "\r\n" + sep + "\r\n" +
                RecipePosting("BETA") + sep + "\r\n";
       },
       {"--separator", std::string(300, '=')},
       0,
       {kComplete, "2 postings read"},
       Titles({"Alpha", "Beta"})},
      {"SeparatorBeginningWithRequestsFrom",
       [] {
         // At the end of the input the last posting's end line holds the
         // separator, which then reads as a request list.
         return RecipePosting("ALPHA") + "Requests from\r\n" + RecipePosting("BETA");
       },
       {"--separator", "Requests from"},
       0,
       {kComplete},
       Titles({"Alpha", "Beta"})},
      {"EmptySeparator",
       [] { return RecipePosting("ALPHA") + kSeparatorLine; },
       {"--separator="},
       2,
       {"the separator is empty"},
       [](const std::string&, const std::string&, ConverterTest& t) {
         EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(t.Path("out.txt"))));
       }},
      {"OnlySeparatorLines",
       [] { return Repeat(kSeparatorLine, 1000); },
       {},
       0,
       {kComplete},
       OnlyTheLeadingLine},
      {"TwoColumnLinesOf1000Characters",
       [] {
         std::string p = CrLf({"", "WIDECAKE", "", "Categories: Cakes", "Yield: 1 cake", ""});
         for (int i = 0; i < 3; ++i) {
           std::string line = std::to_string(i + 1) + " c flour" + std::string(40, ' ') +
                              std::to_string(i + 2) + " tb sugar ";
           line += std::string(1000 - line.size(), 'w');
           p += line + "\r\n";
         }
         return p + CrLf({"", "Mix.", ""}) + kSeparatorLine;
       },
       {},
       0,
       {kComplete},
       [](const std::string& out, const std::string&, ConverterTest&) {
         EXPECT_EQ(CountOf(out, "Title: Widecake"), 1u);
         EXPECT_EQ(CountOf(out, "Flour"), 3u);
         // Every byte of the long right-hand ingredients is kept.
         EXPECT_EQ(std::count(out.begin(), out.end(), 'w'), 3 * (1000 - 60));
       }},
      {"NineHundredSeventyIngredientsInTwoColumns",
       [] {
         std::string p = CrLf({"", "BIGPOT", "", "Categories: Soups", "Yield: 100 servings", ""});
         for (int i = 0; i < kPairs; ++i) {
           std::string left = "1 c left" + std::to_string(i);
           p += left + std::string(40 - left.size(), ' ') + "2 tb right" + std::to_string(i) +
                "\r\n";
         }
         return p + CrLf({"", "Simmer.", ""}) + kSeparatorLine;
       },
       {},
       0,
       {kComplete},
       [](const std::string& out, const std::string&, ConverterTest&) {
         for (int i = 0; i < kPairs; ++i) {
           EXPECT_EQ(CountOf(out, "Left" + std::to_string(i) + "\r\n"), 1u) << i;
           EXPECT_EQ(CountOf(out, "Right" + std::to_string(i) + "\r\n"), 1u) << i;
         }
       }},
      {"MealMasterHeadersWithoutEndLinesCopied",
       [] {
         return RecipePosting("BEFORE") + kSeparatorLine + MealMasterWithoutEnd() +
                MealMasterWithoutEnd() + kSeparatorLine + RecipePosting("AFTER") + kSeparatorLine;
       },
       {"--set", "EditMealMaster=0"},
       0,
       {kComplete},
       [](const std::string& out, const std::string&, ConverterTest&) {
         EXPECT_EQ(CountOf(out, "Title: Before\r\n"), 1u);
         EXPECT_EQ(CountOf(out, "Title: After\r\n"), 1u);
         // Both recipes go out line for line, each closed by an end line of
         // its own: the second header ends the first recipe.
         EXPECT_EQ(CountOf(out, MealMasterWithoutEnd() + "MMMMM\r\n" + MealMasterWithoutEnd() +
                                    "MMMMM\r\n"),
                   1u);
       }},
      {"MealMasterHeadersWithoutEndLinesUnpacked",
       [] {
         return RecipePosting("BEFORE") + kSeparatorLine + MealMasterWithoutEnd() +
                MealMasterWithoutEnd() + kSeparatorLine + RecipePosting("AFTER") + kSeparatorLine;
       },
       {"--set", "EditMealMaster=1"},
       0,
       {kComplete},
       [](const std::string& out, const std::string&, ConverterTest&) {
         EXPECT_EQ(CountOf(out, "Title: Before\r\n"), 1u);
         EXPECT_EQ(CountOf(out, "Title: After\r\n"), 1u);
         // The second header ends the first recipe, which has no end line:
         // two recipes, none of their words dropped.
         EXPECT_EQ(CountOf(out, "Title: Lentil Soup\r\n"), 2u);
         EXPECT_EQ(CountOf(out, "Red lentils"), 2u);
         EXPECT_EQ(CountOf(out, "Simmer"), 2u);
       }},
      {"DirectionsLineOf10000CharactersWithoutBlanks",
       [] {
         std::string p = RecipePosting("LONGSTEP");
         p.replace(p.find("Mix everything and bake."), 24, std::string(10'000, 'd'));
         return p + kSeparatorLine;
       },
       {},
       0,
       {kComplete},
       [](const std::string& out, const std::string&, ConverterTest&) {
         std::string joined;
         for (const std::string& line : Lines(out)) {
           if (line.find('d') == std::string::npos || line.find_first_not_of('d') != line.npos)
             continue;
           EXPECT_LE(line.size(), 80u);
           joined += line;
         }
         EXPECT_EQ(joined, std::string(10'000, 'd'));
       }},
  };
  return table;
}

void PrintTo(const BadInput& c, std::ostream* os) {
  *os << c.name;
}

class BadInputTest : public ConverterTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputTest, EndsWithItsMessageAndKeepsWhatWasConverted) {
  const BadInput& c = GetParam();
  const std::string in = c.input();
  WriteBytes(Path("in.txt"), in);
  std::vector<std::string> args = c.options;
  args.push_back(Path("in.txt"));
  args.push_back(Path("out.txt"));
  const ConvertResult r = Convert(args);
  EXPECT_EQ(r.status, c.status) << r.err;
  for (const std::string& m : c.messages) EXPECT_NE(r.err.find(m), std::string::npos) << r.err;
  c.check(ReadBytes(Path("out.txt")), in, *this);
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadInputTest, ::testing::ValuesIn(Table()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lw::test
