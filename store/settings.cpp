#include "store/settings.h"

#include <QSettings>
#include <QString>

namespace lw {

namespace {

QString Key(const char* key) {
  return QString::fromLatin1(key);
}

// The separator's bytes as Latin-1 characters: one character per byte.
QString ToStore(const std::string& bytes) {
  if (bytes.empty()) return QStringLiteral("");
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string FromStore(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString SwitchText(bool on) {
  return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The first-start test of both readers: the separator read with "25" as the
// fallback; "25" (missing, or stored as such) writes the defaults and reads
// as "========".
std::string FirstStartTest(QSettings& store, const SwitchTable& table) {
  store.beginGroup(Key(kRegistrySub));
  const std::string read =
      FromStore(store.value(Key(kSeparatorKey), Key(kFirstStartMarker)).toString());
  store.endGroup();
  if (read != kFirstStartMarker) return read;
  WriteDefaultSettings(store, table);
  return kDefaultSeparator;
}

void ReadSwitches(QSettings& store, ConversionOptions& options, const SwitchTable& table) {
  for (const SwitchInfo& s : table.switches) {
    const QVariant value = store.value(Key(s.key));
    bool numeric = false;
    const int number = value.toString().trimmed().toInt(&numeric);
    options.Set(s.key, numeric ? number != 0 : s.default_on);
  }
}

void ReadNumbers(QSettings& store, ConversionOptions& options) {
  for (const NumberSettingInfo& n : kNumberSettings) {
    bool numeric = false;
    const int number = store.value(Key(n.key)).toString().trimmed().toInt(&numeric);
    options.numbers[n.key] =
        numeric && number >= n.least && number <= n.most ? number : n.default_value;
  }
}

}  // namespace

ConversionOptions::ConversionOptions(const SwitchTable& table) {
  for (const SwitchInfo& s : table.switches) switches[s.key] = s.default_on;
  for (const NumberSettingInfo& n : kNumberSettings) numbers[n.key] = n.default_value;
}

bool ConversionOptions::On(const std::string& key) const {
  auto it = switches.find(key);
  return it != switches.end() && it->second;
}

int ConversionOptions::Number(const std::string& key) const {
  auto it = numbers.find(key);
  if (it != numbers.end()) return it->second;
  const NumberSettingInfo* n = FindNumberSetting(key);
  return n ? n->default_value : 0;
}

std::unique_ptr<QSettings> OpenUserSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     Key(kRegistryName), Key(kRegistryName));
}

void WriteDefaultSettings(QSettings& store, const SwitchTable& table) {
  store.beginGroup(Key(kRegistrySub));
  store.setValue(Key(kSeparatorKey), Key(kDefaultSeparator));
  for (const SwitchInfo& s : table.switches) store.setValue(Key(s.key), SwitchText(s.default_on));
  for (const NumberSettingInfo& n : kNumberSettings)
    store.setValue(Key(n.key), QString::number(n.default_value));
  store.endGroup();
  store.sync();
}

ConversionOptions LoadSettings(QSettings& store, SettingsReader reader, const SwitchTable& table) {
  ConversionOptions options(table);
  options.seperator = FirstStartTest(store, table);
  store.beginGroup(Key(kRegistrySub));
  ReadSwitches(store, options, table);
  ReadNumbers(store, options);
  // Only the splash repairs an empty separator; the main window reads after
  // it and finds the repaired value.
  if (reader == SettingsReader::Splash && options.seperator.empty()) {
    store.setValue(Key(kSeparatorKey), Key(kDefaultSeparator));
    options.seperator = kDefaultSeparator;
  }
  store.endGroup();
  store.sync();
  return options;
}

bool SaveSettings(QSettings& store, const ConversionOptions& options, const SwitchTable& table) {
  store.beginGroup(Key(kRegistrySub));
  store.setValue(Key(kSeparatorKey), ToStore(options.seperator));
  for (const SwitchInfo& s : table.switches)
    store.setValue(Key(s.key), SwitchText(options.On(s.key)));
  for (const NumberSettingInfo& n : kNumberSettings)
    store.setValue(Key(n.key), QString::number(options.Number(n.key)));
  store.endGroup();
  store.sync();
  return store.status() == QSettings::NoError;
}

}  // namespace lw
