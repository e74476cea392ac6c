// Shared pieces of the store tests: the application object and the bytes of
// a path as the store takes it.
#pragma once

#include <QFile>
#include <QString>
#include <string>

#include "tests/support/application.h"
#include "tests/support/files.h"

namespace lw::test {

inline std::string Bytes(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace lw::test
