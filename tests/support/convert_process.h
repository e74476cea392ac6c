// Runs the ladlewix-convert program built beside the tests (LW_CONVERT_BINARY)
// as a process of its own, with HOME and the XDG folders pointed at a folder
// of the test, so the user's settings are never read or written.
#pragma once

#include <sys/resource.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <csignal>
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

// How the program is started, beyond its arguments.
struct ConvertLaunch {
  // Run through this command first (for example unshare and its options).
  std::vector<std::string> through;
  // A limit on the size of every file the program writes (RLIMIT_FSIZE),
  // with SIGXFSZ ignored: a write past it fails as on a full disk. -1: none.
  long long file_size_limit = -1;
};

// `home` becomes HOME; `working_dir`, when given, the program's folder.
inline ConvertResult RunConvert(const std::vector<std::string>& args, const std::string& home,
                                const std::string& working_dir = {},
                                const ConvertLaunch& launch = {}) {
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
  for (size_t i = 1; i < launch.through.size(); ++i)
    list << QString::fromLocal8Bit(launch.through[i].c_str());
  if (!launch.through.empty()) list << QString::fromLocal8Bit(LW_CONVERT_BINARY);
  for (const std::string& a : args) list << QString::fromLocal8Bit(a.c_str());
  if (launch.file_size_limit >= 0) {
    const rlim_t limit = static_cast<rlim_t>(launch.file_size_limit);
    process.setChildProcessModifier([limit] {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit l{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &l);
    });
  }
  process.start(launch.through.empty() ? QString::fromLocal8Bit(LW_CONVERT_BINARY)
                                       : QString::fromLocal8Bit(launch.through[0].c_str()),
                list);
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
