// Every conversion example in tests/data/examples, converted through the
// engine with the scripted port and through ladlewix-convert: both must give
// NAME.mmf byte for byte.
#include <optional>
#include <string>
#include <vector>

#include "cli/batch_convert.h"
#include "tests/cli/conversion_examples.h"
#include "tests/cli/convert_process.h"
#include "tests/run/run_fixture.h"

namespace lw::test {
namespace {

class Examples : public RunTest, public ::testing::WithParamInterface<Example> {};

TEST_P(Examples, EngineRunGivesTheExpectedOutput) {
  const Example& ex = GetParam();
  ASSERT_TRUE(FileExists(ExampleFile(ex.name, ".mmf"))) << "no expected output for " << ex.name;

  // The options file is read the way the batch converter reads its options.
  std::string error;
  std::optional<BatchOptions> options = ExampleOptions(ex, &error);
  ASSERT_TRUE(options) << error;
  for (const auto& [key, on] : options->overrides) port.options[key] = on;
  if (options->separator) port.seperator = *options->separator;

  PrepareRun(ReadBytes(ExampleFile(ex.name, ".txt")));
  RunAnsweringEnter();
  EXPECT_EQ(port.completed, -1);
  EXPECT_EQ(Output(), ReadBytes(ExampleFile(ex.name, ".mmf")));
}

TEST_P(Examples, BatchConverterGivesTheExpectedOutput) {
  const Example& ex = GetParam();
  std::vector<std::string> args = {"--quiet", "--database", Path("Batch.mdb")};
  args.insert(args.end(), ex.options.begin(), ex.options.end());
  args.push_back(ExampleFile(ex.name, ".txt"));
  args.push_back(Path("batch.mmf"));
  ConvertResult r = RunConvert(args, dir_.path().toStdString());
  EXPECT_EQ(r.status, kExitConverted) << r.err;
  EXPECT_EQ(ReadBytes(Path("batch.mmf")), ReadBytes(ExampleFile(ex.name, ".mmf")));
}

INSTANTIATE_TEST_SUITE_P(Cases, Examples, ::testing::ValuesIn(FindExamples()),
                         [](const ::testing::TestParamInfo<Example>& info) {
                           return ExampleTestName(info.param.name);
                         });

}  // namespace
}  // namespace lw::test
