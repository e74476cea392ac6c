// Shared pieces of the store tests: a QCoreApplication created on first use
// and whole-file reads and writes for checking that a file stayed unchanged.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <string>

namespace lw::test {

inline void EnsureApp() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "store_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  // Anything that would reach the user's folders lands in a test location.
  QStandardPaths::setTestModeEnabled(true);
}

inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

inline std::string Bytes(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace lw::test
