// Runs the batch converter ladlewix-convert as its own process on files in a
// temporary folder, with HOME and the settings folder pointed there, so the
// user's settings are never read or written.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lw::test {

inline void EnsureFaultsApp() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "faults_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
}

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each line followed by CR LF.
inline std::string CrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

inline size_t CountOf(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// A posting with one recipe that converts without a pause under the default
// switches; `title` is upper case so that it is found as the title.
inline std::string RecipePosting(const std::string& title) {
  return CrLf({"From: cook@example.org", "", title, "", "Categories: Breads", "Yield: 2 loaves", "",
               "3 c flour", "1 tb yeast", "1 ts salt", "", "Knead, rise and bake.", ""});
}

inline constexpr const char* kSeparatorLine = "========\r\n";

// Far longer than any case takes; a converter that runs this long hangs.
inline constexpr int kConvertTimeoutMs = 60000;

struct ConverterResult {
  int status = -1;  // exit status; -1 when it crashed or did not finish
  std::string err;  // standard error
};

class ConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureFaultsApp();
    ASSERT_TRUE(dir_.isValid());
  }

 public:
  std::string Path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }

  // Runs ladlewix-convert with `args`, the database in the temporary folder
  // unless `args` names one.
  ConverterResult Convert(std::vector<std::string> args, bool own_database = true) {
    QStringList list;
    if (own_database) list << "--database" << QString::fromStdString(Path("Ladlewix.mdb"));
    for (const std::string& a : args) list << QString::fromStdString(a);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(Path("home")));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(Path("home/.config")));
    env.insert("XDG_DATA_HOME", QString::fromStdString(Path("home/.local/share")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir_.path());
    p.start(QStringLiteral(LW_CONVERT_BINARY), list);
    ConverterResult r;
    if (!p.waitForFinished(kConvertTimeoutMs)) {
      p.kill();
      p.waitForFinished();
      r.err = "did not finish: " + p.readAllStandardError().toStdString();
      return r;
    }
    r.err = p.readAllStandardError().toStdString();
    if (p.exitStatus() == QProcess::NormalExit) r.status = p.exitCode();
    return r;
  }

 protected:
  QTemporaryDir dir_;
};

}  // namespace lw::test
