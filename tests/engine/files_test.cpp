#include "engine/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lw {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/lw_files_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }

  fs::path dir_;
};

// The internal buffer holds 64 KB: a CR, its following byte or an LF on
// either side of a refill must still end the line in the same place.
TEST_F(FilesTest, LineEndsAcrossTheBufferBoundary) {
  for (const char* line_end : {"\r\n", "\n"}) {
    for (size_t length : {65534u, 65535u, 65536u, 65537u, 131071u}) {
      SCOPED_TRACE(std::to_string(length) + (line_end[0] == '\n' ? " lf" : " crlf"));
      const std::string first(length, 'x');
      InputFile in;
      ASSERT_TRUE(in.Open(Write("boundary.txt", first + line_end + "next" + line_end)));
      std::string line;
      ASSERT_TRUE(in.ReadLine(line));
      EXPECT_EQ(line, first);
      EXPECT_FALSE(in.LastLineHasHighBytes());
      line.clear();
      ASSERT_TRUE(in.ReadLine(line));
      EXPECT_EQ(line, "next");
      EXPECT_TRUE(in.AtEnd());
      EXPECT_FALSE(in.Failed());
    }
  }
}

// The reader says whether a line may hold a byte above 127, wherever in a
// long or short line it stands; an ASCII line is never taken for one.
TEST_F(FilesTest, LinesWithBytesAbove127AreTold) {
  std::string text;
  std::vector<bool> high;
  for (size_t length : {0u, 1u, 7u, 8u, 15u, 16u, 17u, 40u, 70000u}) {
    for (size_t at = 0; at <= length; at += length / 3 + 1) {
      std::string ascii(length, 'a');
      text += ascii + "\n";
      high.push_back(false);
      if (at < length) {
        ascii[at] = '\xe9';
        text += ascii + "\r\n";
        high.push_back(true);
      }
    }
  }
  InputFile in;
  ASSERT_TRUE(in.Open(Write("high.txt", text)));
  for (size_t i = 0; i < high.size(); ++i) {
    std::string line;
    ASSERT_TRUE(in.ReadLine(line));
    EXPECT_EQ(in.LastLineHasHighBytes(), high[i]) << "line " << i + 1 << " of " << line.size();
  }
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(FilesTest, OnlyRegularFilesOpenForReading) {
  std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  InputFile in;
  EXPECT_FALSE(in.Open(fifo));  // must neither hang nor succeed
  EXPECT_FALSE(in.Open(dir_.string()));
  EXPECT_FALSE(in.Open((dir_ / "missing.txt").string()));
  EXPECT_FALSE(in.IsOpen());
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(FilesTest, ReadingAfterCloseFailsAndReadCopiesAcrossRefills) {
  const std::string bytes(200000, 'y');
  InputFile in;
  ASSERT_TRUE(in.Open(Write("plain.txt", bytes)));
  EXPECT_EQ(in.Length(), 200000);
  std::string got(bytes.size() + 10, '\0');
  EXPECT_EQ(in.Read(got.data(), got.size()), bytes.size());
  got.resize(bytes.size());
  EXPECT_EQ(got, bytes);
  in.Close();
  std::string line;
  EXPECT_FALSE(in.ReadLine(line));
}

TEST_F(FilesTest, OutputAppendsOrStartsAfreshWithCrLf) {
  std::string path = Write("out.txt", "old\r\n");
  {
    OutputFile out;
    ASSERT_TRUE(out.Open(path, /*append=*/true));
    out.WriteLine("new");
    EXPECT_TRUE(out.Close());
  }
  std::ifstream a(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), "old\r\nnew\r\n");
  {
    OutputFile out;
    ASSERT_TRUE(out.Open(path, /*append=*/false));
    out.WriteLine("only");
    EXPECT_TRUE(out.Close());
  }
  std::ifstream b(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(b), {}), "only\r\n");
}

TEST_F(FilesTest, FailedWritesAreReportedByClose) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  OutputFile out;
  ASSERT_TRUE(out.Open("/dev/full", /*append=*/true));
  out.WriteLine("recipe");
  EXPECT_FALSE(out.Close());
  EXPECT_TRUE(out.Failed());
  EXPECT_FALSE(out.ErrorText().empty());

  OutputFile never_opened;
  never_opened.WriteLine("lost");
  EXPECT_TRUE(never_opened.Failed());
}

}  // namespace
}  // namespace lw
