// The one Qt application object of a test program (Qt Sql and QSettings need
// one), made on first use. Anything that would reach the user's folders lands
// in Qt's test locations instead.
#pragma once

#include <QCoreApplication>
#include <QStandardPaths>

namespace lw::test {

inline void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "lw_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
}

}  // namespace lw::test
