// Runs the batch converter ladlewix-convert as its own process on files in a
// temporary folder, with HOME and the settings folder pointed there, so the
// user's settings are never read or written.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "tests/support/application.h"
#include "tests/support/convert_process.h"
#include "tests/support/files.h"
#include "tests/support/postings.h"

namespace lw::test {

inline size_t CountOf(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

class ConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ASSERT_TRUE(dir_.isValid());
  }

 public:
  std::string Path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }

  // Runs ladlewix-convert with `args`, the database in the temporary folder
  // unless `args` names one.
  ConvertResult Convert(std::vector<std::string> args, bool own_database = true,
                        const ConvertLaunch& launch = {}) {
    if (own_database) args.insert(args.begin(), {"--database", Path("Ladlewix.mdb")});
    return RunConvert(args, Path("home"), dir_.path().toStdString(), launch);
  }

 protected:
  QTemporaryDir dir_;
};

}  // namespace lw::test
