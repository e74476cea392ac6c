// The per-user settings store: the posting separator, the switches of a
// switch table (engine/port/switches.h, kSwitchTable unless a test gives another)
// and the numeric settings (kNumberSettings),
// kept through QSettings (native format, user scope, organisation and
// application "LadleWix", group "Startup"), every value as text. The
// separator's bytes are stored as Latin-1 characters, so all of them
// round-trip. Callers pass the QSettings object, so tests point the store at a
// temporary folder.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/port/switches.h"

class QSettings;

namespace lw {

inline constexpr const char* kRegistryName = "LadleWix";
inline constexpr const char* kRegistrySub = "Startup";
inline constexpr const char* kSeparatorKey = "seperator";
inline constexpr const char* kDefaultSeparator = "========";
// What reading the separator gives when the key is missing; a stored "25"
// therefore also counts as a first start.
inline constexpr const char* kFirstStartMarker = "25";

struct ConversionOptions {
  std::string seperator = kDefaultSeparator;
  // By key of the table's switches; every key is present.
  std::map<std::string, bool> switches;
  // By key of kNumberSettings; every key is present, within its range.
  std::map<std::string, int> numbers;

  // The defaults of a first start.
  explicit ConversionOptions(const SwitchTable& table = kSwitchTable);
  bool On(const std::string& key) const;
  void Set(const std::string& key, bool on) { switches[key] = on; }
  // The default for a key that is not a numeric setting.
  int Number(const std::string& key) const;
};

// The user's store: NativeFormat, UserScope, "LadleWix"/"LadleWix".
std::unique_ptr<QSettings> OpenUserSettings();

// Writes "seperator" = "========", the switches and the numeric settings
// with their defaults, in table order.
void WriteDefaultSettings(QSettings& store, const SwitchTable& table = kSwitchTable);

enum class SettingsReader {
  Splash,      // first-start test, switches, repair of an empty separator
  MainWindow,  // first-start test, separator, switches; no repair
};

// Reads the store as the splash or the main window does at start. A switch
// key that is missing or holds no number reads as its table default; a number
// reads as on unless it is 0. A numeric setting that is missing, holds no
// number or one out of its range reads as its default. The Splash reader's
// separator is the repaired one.
ConversionOptions LoadSettings(QSettings& store, SettingsReader reader,
                               const SwitchTable& table = kSwitchTable);

// Stores "seperator" (exactly, even empty), the table's switches as "1"/"0"
// and the numeric settings in decimal. False when the store could not be
// written.
bool SaveSettings(QSettings& store, const ConversionOptions& options,
                  const SwitchTable& table = kSwitchTable);

}  // namespace lw
