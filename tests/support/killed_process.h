// Support for the tests that kill a converting program: a large input made
// of the sample postings, waiting for its output to grow, the kill itself,
// and the checks of what the killed program left behind.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <chrono>
#include <string>
#include <thread>

#include "tests/support/files.h"

namespace lw::test {

// A large input, far more than a test waits for: the sample postings over
// and over until `bytes` are reached, in a file of the test's folder.
inline void WriteLargeInput(const std::string& path, size_t bytes) {
  const std::string sample =
      ReadBytes(std::string(LW_SOURCE_DIR) + "/examples/sample-postings.txt");
  std::string all;
  all.reserve(bytes + sample.size());
  while (all.size() < bytes) all += sample;
  WriteBytes(path, all);
}

inline int64_t FileLength(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

// Waits until the file at `path` is longer than `length` (the program has
// written a first block of its output) or the program ended; false when it
// did not grow within the time a converting program needs, even under the
// sanitizers.
inline bool WaitUntilLonger(const std::string& path, int64_t length, pid_t pid) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < give_up) {
    if (FileLength(path) > length) return true;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// Waits until the program has written at least `bytes` (wchar of its
// /proc/PID/io: also what went to a file without a name); false when it
// ended first or took far too long.
inline bool WaitUntilWritten(pid_t pid, int64_t bytes) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  const std::string io = "/proc/" + std::to_string(pid) + "/io";
  while (std::chrono::steady_clock::now() < give_up) {
    const std::string text = ReadBytes(io);
    const size_t at = text.find("wchar: ");
    if (at != std::string::npos && std::stoll(text.substr(at + 7)) >= bytes) return true;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// Kills the program at a moment between two of its system calls, as a crash
// or the system's kill would catch it in the middle of its work. (It is first
// stopped: a kill that lands inside a write of a block lets the system cut
// the write short, which no program can prevent; a stop waits for the write
// to finish.) Then it is reaped.
inline void KillBetweenSystemCalls(pid_t pid) {
  ::kill(pid, SIGSTOP);
  int status = 0;
  ::waitpid(pid, &status, WUNTRACED);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
}

// True when `bytes` end on the end of a whole written recipe (or are empty).
inline bool EndsOnAWholeRecipe(const std::string& bytes) {
  const std::string end = "MMMMM\r\n\r\n";
  return bytes.empty() || (bytes.size() >= end.size() &&
                           bytes.compare(bytes.size() - end.size(), end.size(), end) == 0);
}

// SQLite's integrity check of the database file: "ok", or what it found.
inline std::string IntegrityCheck(const std::string& path) {
  std::string result;
  const QString name = QStringLiteral("lw-integrity-check");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QString::fromStdString(path));
    if (!db.open()) {
      result = "does not open";
    } else {
      QSqlQuery q(db);
      if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) result = "check failed";
      while (q.next()) result += q.value(0).toString().toStdString();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return result;
}

}  // namespace lw::test
