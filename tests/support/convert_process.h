// Runs the ladlewix-convert program built beside the tests (LW_CONVERT_BINARY)
// as a process of its own, with HOME and the XDG folders pointed at a folder
// of the test, so the user's settings are never read or written.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace lw::test {

// Far longer than any conversion of a test takes, even under the sanitizers
// on a busy machine: a converter that runs this long hangs.
inline constexpr int kConvertTimeoutMs = 120'000;

struct ConvertResult {
  int status = -1;  // exit status; -1 when the program crashed or did not finish
  std::string err;  // standard error
  std::string out;  // standard output
};

// `home` becomes HOME; `working_dir`, when given, the program's folder.
inline ConvertResult RunConvert(const std::vector<std::string>& args, const std::string& home,
                                const std::string& working_dir = {}) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString h = QString::fromLocal8Bit(home.c_str());
  env.insert("HOME", h);
  env.insert("XDG_CONFIG_HOME", h + "/.config");
  env.insert("XDG_DATA_HOME", h + "/.local/share");
  process.setProcessEnvironment(env);
  if (!working_dir.empty())
    process.setWorkingDirectory(QString::fromLocal8Bit(working_dir.c_str()));
  QStringList list;
  for (const std::string& a : args) list << QString::fromLocal8Bit(a.c_str());
  process.start(QString::fromLocal8Bit(LW_CONVERT_BINARY), list);
  ConvertResult r;
  if (!process.waitForStarted(kConvertTimeoutMs)) {
    r.err = "did not start";
    return r;
  }
  process.closeWriteChannel();
  if (!process.waitForFinished(kConvertTimeoutMs)) {
    process.kill();
    process.waitForFinished();
    r.err = "did not finish: " + process.readAllStandardError().toStdString();
    return r;
  }
  r.err = process.readAllStandardError().toStdString();
  r.out = process.readAllStandardOutput().toStdString();
  if (process.exitStatus() == QProcess::NormalExit) r.status = process.exitCode();
  return r;
}

}  // namespace lw::test
