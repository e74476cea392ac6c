// Every conversion example in tests/data/examples, converted through the
// engine with the scripted port and through ladlewix-convert: both must give
// NAME.mmf byte for byte, and the converter the standard error of NAME.err
// and the exit status of NAME.status where the case gives them. A failure
// shows a diff of the expected and the actual text.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/batch_convert.h"
#include "tests/run/run_fixture.h"
#include "tests/support/conversion_examples.h"
#include "tests/support/convert_process.h"
#include "tests/support/diff.h"
#include "tests/support/line_ends.h"

namespace lw::test {
namespace {

// A mismatch shows as a diff of the two texts.
void ExpectSameText(const std::string& expected, const std::string& actual,
                    const std::string& what) {
  const std::string diff = LineDiff(expected, actual);
  EXPECT_TRUE(diff.empty()) << what << ":\n" << diff;
}

class Examples : public RunTest, public ::testing::WithParamInterface<Example> {
 protected:
  // Converts `input` through the engine under the case's options.
  void ConvertWithEngine(const std::string& input) {
    const Example& ex = GetParam();
    // The options file is read the way the batch converter reads its options.
    std::string error;
    const std::optional<BatchOptions> options = ExampleOptions(ex, &error);
    ASSERT_TRUE(options) << error;
    ApplyExampleOptions(*options, port);

    PrepareRun(input);
    RunAnsweringEnter();
    EXPECT_TRUE(port.completed);
  }

  // Converts the file `input` with ladlewix-convert into batch.mmf; it must
  // end with the case's exit status.
  ConvertResult ConvertWithBatchConverter(const std::string& input) {
    const Example& ex = GetParam();
    std::vector<std::string> args = {"--quiet", "--database", Path("Batch.mdb")};
    args.insert(args.end(), ex.options.begin(), ex.options.end());
    args.push_back(input);
    args.push_back(Path("batch.mmf"));
    ConvertResult r = RunConvert(args, dir_.path().toStdString());
    EXPECT_EQ(r.status, ex.status) << r.err;
    return r;
  }
};

TEST_P(Examples, EngineRunGivesTheExpectedOutput) {
  const Example& ex = GetParam();
  ASSERT_TRUE(FileExists(ExampleFile(ex.name, ".mmf"))) << "no expected output for " << ex.name;
  ConvertWithEngine(ReadBytes(ExampleFile(ex.name, ".txt")));
  ExpectSameText(ReadBytes(ExampleFile(ex.name, ".mmf")), Output(), ex.name + ".mmf");
}

TEST_P(Examples, BatchConverterGivesTheExpectedOutput) {
  const Example& ex = GetParam();
  const ConvertResult r = ConvertWithBatchConverter(ExampleFile(ex.name, ".txt"));
  ExpectSameText(ReadBytes(ExampleFile(ex.name, ".mmf")), ReadBytes(Path("batch.mmf")),
                 ex.name + ".mmf");
  if (ex.err) {
    // The paths of a case stand in NAME.err as {INPUT} and {OUTPUT}.
    std::string err = r.err;
    for (const auto& [path, mark] : {std::pair{ExampleFile(ex.name, ".txt"), "{INPUT}"},
                                     std::pair{Path("batch.mmf"), "{OUTPUT}"}})
      for (size_t at; (at = err.find(path)) != std::string::npos;)
        err.replace(at, path.size(), mark);
    ExpectSameText(*ex.err, err, ex.name + ".err");
  }
}

// The failure text of a case: only the lines that differ, with context, and
// a difference of line ends or of single bytes made visible.
TEST(ExampleDiff, ShowsOnlyWhatDiffers) {
  std::string expected, actual;
  for (int i = 1; i <= 30; ++i) {
    const std::string line = "line " + std::to_string(i);
    expected += line + "\r\n";
    actual += (i == 12 ? "line twelve" : line) + (i == 25 ? "\n" : "\r\n");
  }
  actual += "caf\xe9";
  EXPECT_EQ(LineDiff(expected, expected), "");
  EXPECT_EQ(LineDiff(expected, actual),
            "--- expected\n+++ actual\n"
            "@@ expected line 10, actual line 10 @@\n"
            "  line 10\n  line 11\n- line 12\n+ line twelve\n  line 13\n  line 14\n"
            "@@ expected line 23, actual line 23 @@\n"
            "  line 23\n  line 24\n- line 25\n+ line 25  [LF without CR]\n  line 26\n"
            "  line 27\n"
            "@@ expected line 29, actual line 29 @@\n"
            "  line 29\n  line 30\n+ caf\\xE9  [no line end]\n");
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
  ExpectSameText(expected, Output(), ex.name + ".mmf from the LF-only copy");
  WriteBytes(Path("lf.txt"), lf);
  ConvertWithBatchConverter(Path("lf.txt"));
  ExpectSameText(expected, ReadBytes(Path("batch.mmf")), ex.name + ".mmf from the LF-only copy");
}

INSTANTIATE_TEST_SUITE_P(Cases, Examples, ::testing::ValuesIn(FindExamples()),
                         [](const ::testing::TestParamInfo<Example>& info) {
                           return ExampleTestName(info.param.name);
                         });

}  // namespace
}  // namespace lw::test
