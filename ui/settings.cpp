#include "ui/settings.h"

#include <QSettings>
#include <QString>

#include "ui/port/main_window_port.h"

namespace lw {

namespace {

// Every switch is on at first start except "RemoveComment".
bool IsOnByDefault(const std::string& key) {
  return key != option::kRemoveComment;
}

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

// The first-start test of both readers: the separator read with "25" as the
// fallback; "25" (missing, or stored as such) writes the defaults and reads
// as "========".
std::string FirstStartTest(QSettings& store) {
  store.beginGroup(Key(kRegistrySub));
  const std::string read =
      FromStore(store.value(Key(kSeparatorKey), Key(kFirstStartMarker)).toString());
  store.endGroup();
  if (read != kFirstStartMarker) return read;
  WriteDefaultSettings(store);
  return kDefaultSeparator;
}

void ReadSwitches(QSettings& store, ConversionOptions& options) {
  for (const char* key : option::kAll) {
    const QVariant value = store.value(Key(key));
    bool numeric = false;
    const int number = value.toString().trimmed().toInt(&numeric);
    options.Set(key, numeric ? number != 0 : IsOnByDefault(key));
  }
}

}  // namespace

ConversionOptions::ConversionOptions() {
  for (const char* key : option::kAll) switches[key] = IsOnByDefault(key);
}

bool ConversionOptions::On(const std::string& key) const {
  auto it = switches.find(key);
  return it != switches.end() && it->second;
}

bool DefaultSwitch(const std::string& key) {
  return IsOnByDefault(key);
}

std::unique_ptr<QSettings> OpenUserSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     Key(kRegistryName), Key(kRegistryName));
}

void WriteDefaultSettings(QSettings& store) {
  store.beginGroup(Key(kRegistrySub));
  store.setValue(Key(kSeparatorKey), Key(kDefaultSeparator));
  for (const char* key : option::kAll)
    store.setValue(Key(key), IsOnByDefault(key) ? QStringLiteral("1") : QStringLiteral("0"));
  store.endGroup();
  store.sync();
}

ConversionOptions LoadSettings(QSettings& store, SettingsReader reader) {
  ConversionOptions options;
  options.seperator = FirstStartTest(store);
  store.beginGroup(Key(kRegistrySub));
  ReadSwitches(store, options);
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

bool SaveSettings(QSettings& store, const ConversionOptions& options) {
  store.beginGroup(Key(kRegistrySub));
  store.setValue(Key(kSeparatorKey), ToStore(options.seperator));
  for (const char* key : option::kAll)
    store.setValue(Key(key), options.On(key) ? QStringLiteral("1") : QStringLiteral("0"));
  store.endGroup();
  store.sync();
  return store.status() == QSettings::NoError;
}

}  // namespace lw
