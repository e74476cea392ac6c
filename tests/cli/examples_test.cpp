// Every conversion example in tests/data/examples, converted through the
// engine with the scripted port and through ladlewix-convert: both must give
// NAME.mmf byte for byte.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_convert.h"
#include "tests/run/run_fixture.h"
#include "tests/support/convert_process.h"
#include "tests/support/line_ends.h"

namespace lw::test {
namespace {

namespace fs = std::filesystem;

struct Example {
  std::string name;
  std::vector<std::string> options;  // first line of NAME.options
};

// Test names and failure messages show the case by its name.
void PrintTo(const Example& ex, std::ostream* os) {
  *os << ex.name;
}

std::string ExampleFile(const std::string& name, const char* ext) {
  return std::string(LW_TEST_DATA_DIR) + "/examples/" + name + ext;
}

std::vector<Example> FindExamples() {
  std::vector<Example> out;
  for (const fs::directory_entry& e : fs::directory_iterator(LW_TEST_DATA_DIR "/examples")) {
    if (e.path().extension() != ".txt") continue;
    Example ex;
    ex.name = e.path().stem().string();
    const std::string options = ReadBytes(ExampleFile(ex.name, ".options"));
    std::istringstream line(options.substr(0, options.find('\n')));
    for (std::string word; line >> word;) ex.options.push_back(word);
    out.push_back(ex);
  }
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.name < b.name; });
  return out;
}

class Examples : public RunTest, public ::testing::WithParamInterface<Example> {
 protected:
  // Converts `input` through the engine under the case's options.
  void ConvertWithEngine(const std::string& input) {
    const Example& ex = GetParam();
    // The options file is read the way the batch converter reads its options.
    std::vector<std::string> words = {"ladlewix-convert"};
    words.insert(words.end(), ex.options.begin(), ex.options.end());
    words.push_back("in");
    words.push_back("out");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    std::string error;
    std::optional<BatchOptions> options =
        ParseBatchArguments(static_cast<int>(argv.size()), argv.data(), &error);
    ASSERT_TRUE(options) << error;
    for (const auto& [key, on] : options->overrides) port.options[key] = on;
    if (options->separator) port.seperator = *options->separator;

    PrepareRun(input);
    RunAnsweringEnter();
    EXPECT_EQ(port.completed, -1);
  }

  // Converts the file `input` with ladlewix-convert into batch.mmf.
  void ConvertWithBatchConverter(const std::string& input) {
    const Example& ex = GetParam();
    std::vector<std::string> args = {"--quiet", "--database", Path("Batch.mdb")};
    args.insert(args.end(), ex.options.begin(), ex.options.end());
    args.push_back(input);
    args.push_back(Path("batch.mmf"));
    ConvertResult r = RunConvert(args, dir_.path().toStdString());
    EXPECT_EQ(r.status, kExitConverted) << r.err;
  }
};

TEST_P(Examples, EngineRunGivesTheExpectedOutput) {
  const Example& ex = GetParam();
  ASSERT_TRUE(FileExists(ExampleFile(ex.name, ".mmf"))) << "no expected output for " << ex.name;
  ConvertWithEngine(ReadBytes(ExampleFile(ex.name, ".txt")));
  EXPECT_EQ(Output(), ReadBytes(ExampleFile(ex.name, ".mmf")));
}

TEST_P(Examples, BatchConverterGivesTheExpectedOutput) {
  const Example& ex = GetParam();
  ConvertWithBatchConverter(ExampleFile(ex.name, ".txt"));
  EXPECT_EQ(ReadBytes(Path("batch.mmf")), ReadBytes(ExampleFile(ex.name, ".mmf")));
}

// LF alone ends a line as CR LF does: the LF-only copy of a case gives the
// bytes of the original's output, CR LF line ends included.
TEST_P(Examples, LfOnlyCopyGivesTheSameOutput) {
  const Example& ex = GetParam();
  const std::string input = ReadBytes(ExampleFile(ex.name, ".txt"));
  const std::string lf = LfOnly(input);
  ASSERT_NE(lf, input) << "the case has no CR LF line ends to turn into LF";
  const std::string expected = ReadBytes(ExampleFile(ex.name, ".mmf"));

  ConvertWithEngine(lf);
  EXPECT_EQ(Output(), expected);
  WriteBytes(Path("lf.txt"), lf);
  ConvertWithBatchConverter(Path("lf.txt"));
  EXPECT_EQ(ReadBytes(Path("batch.mmf")), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Examples, ::testing::ValuesIn(FindExamples()),
                         [](const ::testing::TestParamInfo<Example>& info) {
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace lw::test
