#include "engine/posting_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/run_state.h"
#include "tests/support/engine_run.h"
#include "tests/support/files.h"
#include "tests/support/scripted_port.h"

namespace lw {
namespace {

namespace fs = std::filesystem;
using test::CrLf;

class PostingReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "lw_reader_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    run_.Separator = "========";
  }
  void TearDown() override {
    run_.InFile.Close();
    fs::remove_all(dir_);
  }

  // Writes `bytes` as the input file and opens it the way a run does.
  void OpenInput(const std::string& bytes) {
    path_ = (dir_ / "input.txt").string();
    std::ofstream(path_, std::ios::binary) << bytes;
    ASSERT_TRUE(run_.InFile.Open(path_));
    run_.InputLength = run_.InFile.Length();
  }

  std::vector<std::string> PostingLines() const {
    std::vector<std::string> out;
    for (int i = 1; i <= run_.LineCount; ++i) out.push_back(run_.Posting.Line(i));
    return out;
  }

  fs::path dir_;
  std::string path_;
  test::ScriptedPort port_;
  test::MemoryIngredientTable table_;
  ConversionRun run_{port_, table_};
};

std::string Lf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Line ends: a line ends at an LF, or at a CR, which drops the byte after it
// whatever it is; the file's end ends a last line that has no line end, which
// is read like any other. A file that ends right after a CR (CR-only line
// ends, which would lose characters) is unreadable.
TEST_F(PostingReaderTest, ReadInputLineSplitsAtLfOrAtCrAndTheNextByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    bool unended;
    bool aborted = false;
  };
  const std::vector<Case> cases = {
      {"crlf", "ab\r\ncd\r\n", {"ab", "cd"}, false},
      {"lf alone", "one\ntwo\n\nthree\n", {"one", "two", "", "three"}, false},
      {"crlf and lf mixed", "a\nb\r\nc\n", {"a", "b", "c"}, false},
      {"cr only loses each next first character", "abc\rdef\rghi\r\n", {"abc", "ef", "hi"}, false},
      {"a cr after an lf keeps its rule", "a\n\rbc\r\n", {"a", "", "c"}, false},
      {"empty lines", "\r\n\r\n", {"", ""}, false},
      {"last line without line end", "ab\r\ncd", {"ab", "cd"}, true},
      {"last lf line without line end", "ab\ncd", {"ab", "cd"}, true},
      {"a lone last character", "x", {"x"}, true},
      {"cr as last byte", "ab\r\ncd\r", {"ab"}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::EngineRun engine;
    ConversionRun& run = engine.run;
    std::string path = (dir_ / "lines.txt").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    ASSERT_TRUE(run.InFile.Open(path));
    run.InputLength = run.InFile.Length();
    std::vector<std::string> got;
    while (!run.InFile.AtEnd()) {
      std::string line = ReadInputLine(run);
      if (run.Aborted) {
        EXPECT_EQ(line, "");
        break;
      }
      got.push_back(line);
    }
    EXPECT_EQ(got, c.lines);
    EXPECT_EQ(run.Aborted, c.aborted);
    EXPECT_EQ(run.InFile.LastLineUnended(), c.unended);
  }
}

TEST_F(PostingReaderTest, ReadInputLineOnAFileThatIsNotOpenAborts) {
  EXPECT_EQ(ReadInputLine(run_), "");
  EXPECT_TRUE(run_.Aborted);
}

TEST_F(PostingReaderTest, ProgressCountsLineTextOnlyAndIsTruncated) {
  std::vector<std::string> lines(10, "abcdefgh");
  OpenInput(CrLf(lines));  // 100 bytes
  ReadNextPosting(run_);
  EXPECT_FALSE(run_.Aborted);
  EXPECT_EQ(run_.BytesRead, 80);
  EXPECT_EQ(port_.progress, (std::vector<int>{8, 16, 24, 32, 40, 48, 56, 64, 72, 80}));

  // With LF alone the same lines are 90 bytes: the bar ends at 80 of 90.
  ConversionRun lf(port_, table_);
  lf.Separator = "========";
  std::string lf_path = (dir_ / "lf.txt").string();
  std::ofstream(lf_path, std::ios::binary) << Lf(lines);
  ASSERT_TRUE(lf.InFile.Open(lf_path));
  lf.InputLength = lf.InFile.Length();
  port_.progress.clear();
  ReadNextPosting(lf);
  EXPECT_EQ(lf.BytesRead, 80);
  EXPECT_EQ(port_.progress.back(), 88);

  // 1 byte of 3 is 33.3 percent: the bar shows 33, not 34.
  ConversionRun run(port_, table_);
  run.Separator = "========";
  std::string path = (dir_ / "third.txt").string();
  std::ofstream(path, std::ios::binary) << "a\r\n";
  ASSERT_TRUE(run.InFile.Open(path));
  run.InputLength = run.InFile.Length();
  port_.progress.clear();
  ReadNextPosting(run);
  EXPECT_EQ(port_.progress, std::vector<int>{33});

  // A file that was empty when it was opened has a length of 0: the bar stays
  // at 0 instead of dividing by zero.
  ConversionRun grown(port_, table_);
  grown.Separator = "========";
  std::string grown_path = (dir_ / "grown.txt").string();
  std::ofstream(grown_path, std::ios::binary).close();
  ASSERT_TRUE(grown.InFile.Open(grown_path));
  grown.InputLength = grown.InFile.Length();
  std::ofstream(grown_path, std::ios::binary | std::ios::app) << "ab\r\n";
  port_.progress.clear();
  ReadNextPosting(grown);
  EXPECT_FALSE(grown.Aborted);
  EXPECT_EQ(port_.progress, std::vector<int>{0});
}

// The percent is worked out again only when it changes; after every line it
// is the line text read so far against the input's length, truncated, over
// postings of lines of every length and a second run on another file.
TEST_F(PostingReaderTest, ProgressAfterEveryLineOfLongInputs) {
  std::mt19937 random(4);
  for (int file = 0; file < 2; ++file) {
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i)
      lines.push_back(std::string(random() % (file == 0 ? 90 : 3), 'x'));
    const std::string bytes = CrLf(lines);
    OpenInput(bytes);
    run_.BytesRead = 0;
    port_.progress.clear();
    std::vector<int> expected;
    int64_t read = 0;
    for (const std::string& line : lines) {
      read += static_cast<int64_t>(line.size());
      expected.push_back(static_cast<int>(read * 100 / static_cast<int64_t>(bytes.size())));
    }
    ReadNextPosting(run_);
    EXPECT_EQ(port_.progress, expected) << "file " << file;
  }
}

// Postings read one after the other from a CR LF file: each posting's lines
// (line 1 is the carry-over, the last is the separator), and what the
// original-posting window collected for it.
TEST_F(PostingReaderTest, PostingsEndAtTheSeparatorAndCarryItsRestOver) {
  struct Posting {
    std::vector<std::string> lines;
    std::string view;
  };
  struct Case {
    const char* name;
    std::string separator;
    std::vector<std::string> file;
    std::vector<Posting> postings;
  };
  const std::string eq8 = "========";
  const std::vector<Case> cases = {
      {"separator with a subject after it",
       eq8,
       {"a", "======== Subject: Pie", "b", "========"},
       {{{"", "a", eq8}, "a\r\n"}, {{" Subject: Pie", "b", eq8}, "b\r\n"}}},
      {"sixteen equals signs give a one-line posting",
       eq8,
       {"a", "================", "b", "========"},
       {{{"", "a", eq8}, "a\r\n"}, {{eq8}, ""}, {{"", "b", eq8}, "b\r\n"}}},
      {"seven equals signs do not end a posting",
       eq8,
       {"a", "=======", "b", "========"},
       {{{"", "a", "=======", "b", eq8}, "a\r\n=======\r\nb\r\n"}}},
      {"last posting without a separator keeps its last line",
       eq8,
       {"a", "b"},
       {{{"", "a", "b", eq8}, "a\r\nb\r\n"}}},
      {"last posting after a separator keeps its line",
       eq8,
       {"a", "========", "c"},
       {{{"", "a", eq8}, "a\r\n"}, {{"", "c", eq8}, "c\r\n"}}},
      {"file ending in a separator gives a last posting of one line",
       eq8,
       {"a", "========"},
       {{{"", "a", eq8}, "a\r\n"}, {{eq8}, ""}}},
      {"letters are compared with their case",
       "END",
       {"end of story", "ENDING", "x", "END"},
       {{{"", "end of story", "END"}, "end of story\r\n"}, {{"ING", "x", "END"}, "x\r\n"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::EngineRun engine;
    ConversionRun& run = engine.run;
    test::ScriptedPort& port = engine.port;
    run.Separator = c.separator;
    std::string path = (dir_ / "postings.txt").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << CrLf(c.file);
    ASSERT_TRUE(run.InFile.Open(path));
    run.InputLength = run.InFile.Length();
    for (size_t p = 0; p < c.postings.size(); ++p) {
      SCOPED_TRACE("posting " + std::to_string(p + 1));
      ReadNextPosting(run);
      ASSERT_FALSE(run.Aborted);
      std::vector<std::string> lines;
      for (int i = 1; i <= run.LineCount; ++i) {
        lines.push_back(run.Posting.Line(i));
        EXPECT_EQ(run.Posting.Flags(i), i == run.LineCount ? PostingEnd : 0) << "line " << i;
      }
      EXPECT_EQ(lines, c.postings[p].lines);
      EXPECT_EQ(run.Posting.Line(run.LineCount + 1), "");
      EXPECT_EQ(port.posting_view, c.postings[p].view);
    }
    EXPECT_TRUE(run.InFile.AtEnd());
  }
}

TEST_F(PostingReaderTest, AtTheEndOfTheInputTheCarryOverStays) {
  OpenInput(CrLf({"a", "======== rest", "b", "========"}));
  ReadNextPosting(run_);
  ReadNextPosting(run_);
  EXPECT_EQ(run_.CarryOver, " rest");  // the last separator was the file's last line
  ReadNextPosting(run_);
  EXPECT_EQ(PostingLines(), std::vector<std::string>{"========"});
  EXPECT_FALSE(run_.Aborted);
}

// What the user sees while a posting is read, at every moment the window
// takes events: the hourglass, the reader's status text, the line last read
// in the LineSee panel and a progress bar that never goes back; the window
// takes events while the lines come in, not only after the last. Afterwards
// the pointer is back and the original-posting view holds the posting.
TEST_F(PostingReaderTest, WhileAPostingIsReadTheWindowShowsItsProgress) {
  std::vector<std::string> lines;
  for (int i = 0; i < 40; ++i) lines.push_back("line " + std::to_string(i));
  lines.push_back("========");
  OpenInput(CrLf(lines));
  struct Seen {
    PointerKind pointer;
    std::string status, line_see;
    int progress;
  };
  std::vector<Seen> seen;
  port_.on_pump = [&] {
    seen.push_back({port_.window_pointer, port_.status_texts.empty() ? "" : port_.LastStatus(),
                    port_.line_see, port_.progress.empty() ? 0 : port_.progress.back()});
  };
  ReadNextPosting(run_);

  ASSERT_FALSE(seen.empty());
  std::set<std::string> lines_seen;
  for (size_t i = 0; i + 1 < seen.size(); ++i) {  // the last pump follows the pointer's reset
    SCOPED_TRACE("pump " + std::to_string(i));
    EXPECT_EQ(seen[i].pointer, PointerKind::Hourglass);
    EXPECT_EQ(seen[i].status, "Getting next posting...");
    if (i > 0) {
      EXPECT_GE(seen[i].progress, seen[i - 1].progress);
    }
    if (!seen[i].line_see.empty()) lines_seen.insert(seen[i].line_see);
  }
  EXPECT_GT(lines_seen.size(), lines.size() / 2) << "the window took events only now and then";
  EXPECT_EQ(port_.window_pointer, PointerKind::Default);
  EXPECT_EQ(port_.line_see, "========");
  EXPECT_EQ(port_.progress.back(), 100 * (40 * 6 + 30 + 8) / static_cast<int>(run_.InputLength));
  EXPECT_EQ(port_.posting_view, CrLf(std::vector<std::string>(lines.begin(), lines.end() - 1)));
}

TEST_F(PostingReaderTest, LongPostingStopsAtTheLineLimit) {
  std::vector<std::string> file;
  for (int i = 1; i <= 600; ++i) file.push_back("line number " + std::to_string(i));
  OpenInput(CrLf(file));
  ReadNextPosting(run_);
  EXPECT_FALSE(run_.Aborted);
  // The last line read stays; the end line follows it, so the posting is one
  // line over the limit and is refused whole.
  EXPECT_EQ(run_.LineCount, kPostingLineLimit + 1);
  EXPECT_EQ(run_.Posting.Line(2), "line number 1");
  EXPECT_EQ(run_.Posting.Line(kPostingLineLimit), "line number 498");
  EXPECT_EQ(run_.Posting.Line(kPostingLineLimit + 1), "========");
  EXPECT_EQ(run_.Posting.Flags(kPostingLineLimit + 1), PostingEnd);
  // A line that is not a separator line carries nothing over.
  EXPECT_EQ(run_.CarryOver, "");
  EXPECT_FALSE(run_.InFile.AtEnd());
}

// An empty separator matches no line, so reading still moves on: a posting runs
// to the end of the input or to the line limit (where the posting is refused).
TEST_F(PostingReaderTest, EmptySeparatorMatchesNoLine) {
  run_.Separator.clear();
  std::vector<std::string> file;
  for (int i = 1; i <= 600; ++i) file.push_back(i % 50 == 0 ? "" : "text");
  OpenInput(CrLf(file));
  ReadNextPosting(run_);
  EXPECT_FALSE(run_.Aborted);
  EXPECT_EQ(run_.LineCount, kPostingLineLimit + 1);
  EXPECT_EQ(run_.Posting.Line(kPostingLineLimit + 1), "");
  EXPECT_EQ(run_.Posting.Flags(kPostingLineLimit + 1), PostingEnd);

  test::EngineRun engine;
  ConversionRun& small = engine.run;
  test::ScriptedPort& port = engine.port;
  std::string path = (dir_ / "short.txt").string();
  std::ofstream(path, std::ios::binary) << CrLf({"a", "b"});
  ASSERT_TRUE(small.InFile.Open(path));
  small.InputLength = small.InFile.Length();
  ReadNextPosting(small);
  EXPECT_FALSE(small.Aborted);
  EXPECT_EQ(small.LineCount, 4);
  EXPECT_EQ(port.posting_view, "a\r\nb\r\n");
  EXPECT_TRUE(small.InFile.AtEnd());
}

TEST_F(PostingReaderTest, TenMegabyteLine) {
  const std::string big(10 * 1024 * 1024, 'x');
  {
    SCOPED_TRACE("with CR LF it is read whole");
    OpenInput("a\r\n" + big + "\r\n========\r\n");
    ReadNextPosting(run_);
    EXPECT_FALSE(run_.Aborted);
    ASSERT_EQ(run_.LineCount, 4);
    EXPECT_EQ(run_.Posting.Line(3), big);
    EXPECT_EQ(run_.BytesRead, static_cast<int64_t>(big.size()) + 9);
  }
  {
    SCOPED_TRACE("without a line end it is read whole too, and the end line follows it");
    test::EngineRun engine;
    ConversionRun& run = engine.run;
    run.Separator = "========";
    std::string path = (dir_ / "big.txt").string();
    std::ofstream(path, std::ios::binary) << "a\r\n" << big;
    ASSERT_TRUE(run.InFile.Open(path));
    run.InputLength = run.InFile.Length();
    ReadNextPosting(run);
    EXPECT_FALSE(run.Aborted);
    ASSERT_EQ(run.LineCount, 4);
    EXPECT_EQ(run.Posting.Line(3), big);
    EXPECT_EQ(run.BytesRead, static_cast<int64_t>(big.size()) + 1);
  }
}

// Whatever keeps the input from being read to its end marks the run aborted
// instead of ending it like a complete file.
TEST_F(PostingReaderTest, UnreadableInputAborts) {
  {
    SCOPED_TRACE("cut short at a line end while open");
    OpenInput(CrLf({"a", "b", "========", "c", "========"}));
    ASSERT_EQ(::truncate(path_.c_str(), 6), 0);  // leaves "a\r\nb\r\n"
    ReadNextPosting(run_);
    EXPECT_TRUE(run_.Aborted);
  }
  {
    SCOPED_TRACE("cut short after a buffer was read");
    test::EngineRun engine;
    ConversionRun& run = engine.run;
    run.Separator = "========";
    std::string path = (dir_ / "cut.txt").string();
    std::vector<std::string> file;
    for (int i = 1; i <= 20000; ++i) file.push_back(i % 100 == 0 ? "========" : "line5");
    std::ofstream(path, std::ios::binary) << CrLf(file);
    ASSERT_TRUE(run.InFile.Open(path));
    run.InputLength = run.InFile.Length();
    ReadNextPosting(run);
    ASSERT_FALSE(run.Aborted);
    // Cut at a line end past the first 64 KB that the reader has buffered, so
    // that what is left looks like a complete file.
    const std::string kept = CrLf(std::vector<std::string>(file.begin(), file.begin() + 10000));
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kept.size())), 0);
    for (int i = 0; i < 300 && !run.Aborted; ++i) ReadNextPosting(run);
    EXPECT_TRUE(run.Aborted);
  }
  {
    SCOPED_TRACE("not open");
    test::EngineRun engine;
    ConversionRun& run = engine.run;
    run.Separator = "========";
    ReadNextPosting(run);
    EXPECT_TRUE(run.Aborted);
  }
}

TEST_F(PostingReaderTest, ReconvertingOnlyTurnsTheLastLineIntoTheEndLine) {
  OpenInput(CrLf({"from the file", "========"}));
  run_.Posting.SetLine(1, "rebuilt");
  run_.Posting.SetLine(2, "1 c flour");
  run_.Posting.SetFlags(2, IngredientLine);
  run_.Posting.SetLine(3, "last");
  run_.LineCount = 3;
  run_.Reconverting = true;
  run_.Output.Append("old output");
  port_.posting_view = "edited text";
  ReadNextPosting(run_);
  EXPECT_EQ(PostingLines(), (std::vector<std::string>{"rebuilt", "1 c flour", "========"}));
  EXPECT_EQ(run_.Posting.Flags(2), IngredientLine);
  EXPECT_EQ(run_.Posting.Flags(3), PostingEnd);
  EXPECT_EQ(run_.BytesRead, 0);
  EXPECT_EQ(run_.Stats.PostingsRead, 0);
  EXPECT_EQ(port_.posting_view, "edited text");
  EXPECT_TRUE(port_.status_texts.empty());
  EXPECT_EQ(run_.Output.NextLine(), 1);
  EXPECT_EQ(run_.Output.Line(1), "");
}

// UTF-8 for valid UTF-8 with bytes above 127, Windows-1252 for other bytes
// above 127; a posting of ASCII alone keeps the code of the one before. The
// separator line does not count, its carried-over rest does.
TEST_F(PostingReaderTest, EachPostingDecidesItsCode) {
  OpenInput(CrLf({"plain", "========", "saut\xc3\xa9", "========", "plain again",
                  "========", "saut\xe9", "========", "caf\xc3\xa9", "cr\xe8me",
                  "======== na\xc3\xafve", "x", "========", "plain", "======== \xe9"}));
  using C = TextCode;
  const C expected[] = {C::Windows1252, C::Utf8, C::Utf8, C::Windows1252,
                        C::Windows1252, C::Utf8, C::Utf8};
  for (C code : expected) {
    ReadNextPosting(run_);
    ASSERT_FALSE(run_.Aborted);
    EXPECT_EQ(run_.PostingCode, code) << run_.Posting.Line(2);
  }

  // A rebuilt posting is decided anew.
  run_.Posting.Clear();
  run_.Posting.SetLine(1, "cr\xe8me");
  run_.LineCount = 2;
  run_.Reconverting = true;
  ReadNextPosting(run_);
  EXPECT_EQ(run_.PostingCode, C::Windows1252);
}

TEST_F(PostingReaderTest, EachReadEmptiesTheOutputAndCountsPostingsWithLines) {
  OpenInput(CrLf({"a", "========", "b", "========"}));
  run_.Output.Append("recipe text");
  ReadNextPosting(run_);
  EXPECT_EQ(run_.Output.NextLine(), 1);
  EXPECT_EQ(run_.Output.Line(1), "");
  ReadNextPosting(run_);
  ReadNextPosting(run_);  // at the end: nothing read, not counted
  EXPECT_EQ(run_.LineCount, 1);
  EXPECT_EQ(run_.Stats.PostingsRead, 2);
}

}  // namespace
}  // namespace lw
