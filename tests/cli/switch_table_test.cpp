// A switch added to the switch table reaches every reader of the table with
// its own default and no other edit: the settings store, the batch
// converter's --set and --help, the scripted port and the fuzz input layout.
// (The Setup dialog and the help page: tests/ui/dialogs_test.cpp.)
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "cli/batch_convert.h"
#include "store/settings.h"
#include "tests/store/store_fixture.h"
#include "tests/support/extended_switches.h"
#include "tests/support/fuzz_input.h"
#include "tests/support/scripted_port.h"

namespace lw::test {
namespace {

std::optional<BatchOptions> Parse(std::vector<std::string> words, const SwitchTable& table,
                                  std::string* error) {
  words.insert(words.begin(), "ladlewix-convert");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  return ParseBatchArguments(static_cast<int>(argv.size()), argv.data(), error, table);
}

class SwitchTableTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    store_ = std::make_unique<QSettings>(dir_.filePath("LadleWix.conf"), QSettings::IniFormat);
  }
  QTemporaryDir dir_;
  std::unique_ptr<QSettings> store_;
};

TEST_F(SwitchTableTest, AnExistingUsersStoreReadsAsBeforeAndANewKeyAsItsDefault) {
  // Stored by a program that knew the eight switches only.
  ConversionOptions before;
  before.seperator = "-----";
  for (const SwitchInfo& s : kSwitches) before.Set(s.key, !s.default_on);
  ASSERT_TRUE(SaveSettings(*store_, before));

  const ConversionOptions now = LoadSettings(*store_, SettingsReader::MainWindow, kExtendedTable);
  EXPECT_EQ(now.seperator, "-----");
  for (const SwitchInfo& s : kSwitches) EXPECT_EQ(now.On(s.key), !s.default_on) << s.key;
  EXPECT_FALSE(now.On(kTidyLines));
  EXPECT_TRUE(now.On(kKeepNotes));
  EXPECT_FALSE(store_->contains(QString("Startup/") + kTidyLines)) << "reading writes nothing";

  ConversionOptions changed = now;
  changed.Set(kTidyLines, true);
  ASSERT_TRUE(SaveSettings(*store_, changed, kExtendedTable));
  EXPECT_EQ(store_->value(QString("Startup/") + kTidyLines).toString(), "1");
  EXPECT_TRUE(LoadSettings(*store_, SettingsReader::MainWindow, kExtendedTable).On(kTidyLines));
}

TEST_F(SwitchTableTest, AFirstStartWritesEveryDefault) {
  const ConversionOptions options = LoadSettings(*store_, SettingsReader::Splash, kExtendedTable);
  for (const SwitchInfo& s : kExtendedTable.switches) {
    EXPECT_EQ(options.On(s.key), s.default_on) << s.key;
    EXPECT_EQ(store_->value(QString("Startup/") + s.key).toString(), s.default_on ? "1" : "0");
  }
  EXPECT_EQ(ConversionOptions(kExtendedTable).switches, options.switches);
  EXPECT_EQ(ScriptedPort(kExtendedTable).options, options.switches);
}

TEST(SwitchTableConverter, SetAndHelpTakeTheTablesSwitches) {
  std::string error;
  std::optional<BatchOptions> set =
      Parse({"--set", "TidyLines=1", "--set=KeepNotes=0", "in", "out"}, kExtendedTable, &error);
  ASSERT_TRUE(set) << error;
  EXPECT_EQ(set->overrides, (std::map<std::string, bool>{{kTidyLines, true}, {kKeepNotes, false}}));
  EXPECT_FALSE(Parse({"--set", "TidyLines=1", "in", "out"}, kSwitchTable, &error));
  EXPECT_NE(error.find("TidyLines=1"), std::string::npos) << error;

  const std::string help = BatchUsage(kExtendedTable);
  for (const SwitchInfo& s : kExtendedTable.switches)
    EXPECT_NE(help.find(std::string(s.key) + (s.default_on ? "=1" : "=0")), std::string::npos)
        << s.key;
  EXPECT_NE(help.find("runs of blank lines in the directions become one"), std::string::npos);
  EXPECT_EQ(BatchUsage().find(kTidyLines), std::string::npos);
  // Long help lines of the switches are wrapped.
  size_t start = help.find("\nSwitches");
  ASSERT_NE(start, std::string::npos);
  for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
}

// --clean turns on the cleaning group's switches (and only those); a --set
// after it still turns one off. --max-lines takes a number within the range
// of its setting.
TEST(SwitchTableConverter, CleanAndMaxLines) {
  std::string error;
  std::optional<BatchOptions> o = Parse(
      {"--clean", "--set", "CleanYields=0", "--max-lines=2000", "in", "out"}, kSwitchTable, &error);
  ASSERT_TRUE(o) << error;
  for (const SwitchInfo& s : kSwitches) {
    if (std::string(s.group) != kCleaningGroup) {
      EXPECT_EQ(o->overrides.count(s.key), 0u) << s.key;
    } else {
      ASSERT_EQ(o->overrides.count(s.key), 1u) << s.key;
      EXPECT_EQ(o->overrides.at(s.key), std::string(s.key) != option::kCleanYields) << s.key;
    }
  }
  EXPECT_EQ(o->numbers, (std::map<std::string, int>{{option::kMaxPostingLines, 2000}}));
  for (const char* bad : {"9", "1000001", "2k", "-1", ""}) {
    EXPECT_FALSE(Parse({"--max-lines", bad, "in", "out"}, kSwitchTable, &error)) << bad;
    EXPECT_EQ(error, std::string("--max-lines needs a whole number from 10 to 1000000, not '") +
                         bad + "'");
  }
  EXPECT_FALSE(Parse({"in", "out", "--max-lines"}, kSwitchTable, &error));
  EXPECT_EQ(error, "--max-lines needs a value");
}

TEST(SwitchTableFuzzLayout, EverySwitchHasItsBitAndANinthAddsAByte) {
  // The program's switches: bit i % 8 of byte i / 8 for switch i.
  const size_t last = std::size(kSwitches) - 1;
  std::vector<uint8_t> bytes(last / 8 + 1, 0);
  bytes[0] |= 1;
  bytes[last / 8] |= static_cast<uint8_t>(1 << (last % 8));
  // The separator's length (3), the output format (a recipe book), the
  // separator and the input.
  for (char b : {'\3', '\1', '-', '-', '-', 'x', 'y'}) bytes.push_back(static_cast<uint8_t>(b));
  std::optional<fuzz::FuzzCase> c = fuzz::SplitFuzzInput(bytes.data(), bytes.size());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->switches.size(), std::size(kSwitches));
  EXPECT_TRUE(c->switches[kSwitches[0].key]);
  EXPECT_TRUE(c->switches[kSwitches[last].key]);
  EXPECT_FALSE(c->switches[kSwitches[1].key]);
  EXPECT_EQ(c->separator, "---");
  EXPECT_EQ(c->input, "xy");
  EXPECT_EQ(c->format, OutputFormat::Book);

  // With more than eight switches the bits run on into further bytes: the
  // extended table's last switch (KeepNotes, the seventeenth) is bit 0 of the
  // third.
  static_assert(std::size(kExtendedSwitches) == 17);
  const uint8_t ten[] = {0x00, 0x00, 0x01, 1, 0, '=', 'z'};
  c = fuzz::SplitFuzzInput(ten, sizeof ten, kExtendedTable);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->switches.size(), kExtendedTable.switches.size());
  EXPECT_TRUE(c->switches[kKeepNotes]);
  EXPECT_FALSE(c->switches[kTidyLines]);
  EXPECT_EQ(c->separator, "=");
  EXPECT_EQ(c->input, "z");
  EXPECT_EQ(c->format, OutputFormat::MealMaster);
  EXPECT_FALSE(fuzz::SplitFuzzInput(ten, 3, kExtendedTable));
}

}  // namespace
}  // namespace lw::test
