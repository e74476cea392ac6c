// The settings store, on an INI file in a temporary folder.
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "tests/store/store_fixture.h"
#include "engine/port/main_window_port.h"

namespace lw {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureApplication(); }
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    store_ = std::make_unique<QSettings>(dir_.filePath("LadleWix.conf"), QSettings::IniFormat);
  }
  void Put(const char* key, const QString& value) {
    store_->setValue(QString("Startup/") + key, value);
  }
  QVariant Get(const char* key) { return store_->value(QString("Startup/") + key); }

  QTemporaryDir dir_;
  std::unique_ptr<QSettings> store_;
};

TEST_F(SettingsTest, FirstStartWritesTheDefaults) {
  for (SettingsReader reader : {SettingsReader::Splash, SettingsReader::MainWindow}) {
    store_->clear();
    const ConversionOptions options = LoadSettings(*store_, reader);
    EXPECT_EQ(options.seperator, "========");
    EXPECT_EQ(Get("seperator").toString(), "========");
    for (const SwitchInfo& s : kSwitches) {
      const bool on =
          std::string(s.key) != option::kRemoveComment && std::string(s.group) != kCleaningGroup;
      EXPECT_EQ(options.On(s.key), on) << s.key;
      EXPECT_EQ(Get(s.key).toString(), on ? "1" : "0") << s.key;
    }
    EXPECT_EQ(options.Number(option::kMaxPostingLines), 499);
    EXPECT_EQ(Get("MaxPostingLines").toString(), "499");
  }
}

TEST_F(SettingsTest, AStoredTwentyFiveCountsAsAFirstStart) {
  Put("seperator", "25");
  for (const SwitchInfo& s : kSwitches) Put(s.key, "0");
  const ConversionOptions options = LoadSettings(*store_, SettingsReader::MainWindow);
  EXPECT_EQ(options.seperator, "========");
  EXPECT_TRUE(options.On(option::kNoTitle));
  EXPECT_EQ(Get("NoTitle").toString(), "1");
  EXPECT_EQ(Get("seperator").toString(), "========");
}

TEST_F(SettingsTest, OnlyTheSplashRepairsAnEmptySeparator) {
  Put("seperator", "");
  const ConversionOptions main = LoadSettings(*store_, SettingsReader::MainWindow);
  EXPECT_EQ(main.seperator, "");
  EXPECT_EQ(Get("seperator").toString(), "");

  const ConversionOptions splash = LoadSettings(*store_, SettingsReader::Splash);
  EXPECT_EQ(splash.seperator, "========");
  EXPECT_EQ(Get("seperator").toString(), "========");
}

TEST_F(SettingsTest, SwitchValuesThatAreNoNumbersReadAsTheirDefaults) {
  Put("seperator", "-----");
  Put(option::kNoTitle, "0");
  Put(option::kNoCategories, "2");
  Put(option::kRemoveComment, "yes");  // default off
  Put(option::kAutoCompact, "");       // default on
  // InvalidAmount, RemoveNo and the rest are missing: default on.
  const ConversionOptions options = LoadSettings(*store_, SettingsReader::MainWindow);
  EXPECT_EQ(options.seperator, "-----");
  EXPECT_FALSE(options.On(option::kNoTitle));
  EXPECT_TRUE(options.On(option::kNoCategories));
  EXPECT_FALSE(options.On(option::kRemoveComment));
  EXPECT_TRUE(options.On(option::kAutoCompact));
  EXPECT_TRUE(options.On(option::kInvalidAmount));
  EXPECT_FALSE(Get(option::kInvalidAmount).isValid()) << "reading writes nothing";
}

TEST_F(SettingsTest, TheLongestPostingReadsAsStoredWithinItsRange) {
  Put("seperator", "-----");
  const struct {
    const char* stored;  // nullptr: missing
    int read;
  } cases[] = {{nullptr, 499}, {"2000", 2000}, {" 750 ", 750}, {"10", 10},      {"9", 499},
               {"-5", 499},    {"lots", 499},  {"", 499},      {"1000001", 499}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(missing)");
    store_->remove(QString("Startup/") + option::kMaxPostingLines);
    if (c.stored) Put(option::kMaxPostingLines, c.stored);
    EXPECT_EQ(LoadSettings(*store_, SettingsReader::MainWindow).Number(option::kMaxPostingLines),
              c.read);
  }
}

TEST_F(SettingsTest, SavedOptionsComeBackByteForByte) {
  ConversionOptions saved;
  saved.numbers[option::kMaxPostingLines] = 5000;
  for (int b = 1; b < 256; ++b) saved.seperator.push_back(static_cast<char>(b));
  for (const SwitchInfo& s : kSwitches)
    saved.Set(s.key, std::string(s.key) == option::kRemoveComment);
  ASSERT_TRUE(SaveSettings(*store_, saved));
  EXPECT_EQ(Get(option::kRemoveComment).toString(), "1");
  EXPECT_EQ(Get(option::kNoTitle).toString(), "0");

  QSettings reread(dir_.filePath("LadleWix.conf"), QSettings::IniFormat);
  const ConversionOptions loaded = LoadSettings(reread, SettingsReader::MainWindow);
  EXPECT_EQ(loaded.seperator, saved.seperator);
  EXPECT_EQ(loaded.switches, saved.switches);
  EXPECT_EQ(loaded.numbers, saved.numbers);

  saved.seperator.clear();
  ASSERT_TRUE(SaveSettings(*store_, saved));
  EXPECT_EQ(LoadSettings(*store_, SettingsReader::MainWindow).seperator, "")
      << "an empty separator is stored as typed";
}

}  // namespace
}  // namespace lw
