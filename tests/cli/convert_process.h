// Runs the ladlewix-convert program built beside the tests, with its home
// and settings folders pointed at a temporary folder.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace lw::test {

struct ConvertResult {
  int status = -1;  // exit status; -1 when the program crashed or hung
  std::string err;  // standard error
  std::string out;  // standard output
};

inline ConvertResult RunConvert(const std::vector<std::string>& args, const std::string& home) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString h = QString::fromLocal8Bit(home.c_str());
  env.insert("HOME", h);
  env.insert("XDG_CONFIG_HOME", h + "/.config");
  env.insert("XDG_DATA_HOME", h + "/.local/share");
  process.setProcessEnvironment(env);
  QStringList list;
  for (const std::string& a : args) list << QString::fromLocal8Bit(a.c_str());
  process.start(QString::fromLocal8Bit(LW_CONVERT_BINARY), list);
  ConvertResult r;
  if (!process.waitForStarted(30000)) return r;
  process.closeWriteChannel();
  if (!process.waitForFinished(240000)) {
    process.kill();
    process.waitForFinished();
    return r;
  }
  r.err = process.readAllStandardError().toStdString();
  r.out = process.readAllStandardOutput().toStdString();
  if (process.exitStatus() == QProcess::NormalExit) r.status = process.exitCode();
  return r;
}

}  // namespace lw::test
