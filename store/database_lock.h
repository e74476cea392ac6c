// Keeps a second window off a database file that a window already uses.
// The window empties the working table INGREDIENT when it starts, rewrites
// CATEGORIES when it ends and then compacts the file into a copy beside it:
// two windows on one file would empty each other's rows, lose each other's
// categories and compact under each other. So a window holds this lock from
// its load to the end of its exit sequence, and a second window is told
// plainly that the file is in use. The batch converter takes no lock: it only
// reads the reference tables and keeps its working rows in memory.
#pragma once

#include <QLockFile>
#include <memory>
#include <string>

namespace lw {

class DatabaseLock {
 public:
  enum class Outcome {
    Taken,
    InUse,   // another program holds it
    Failed,  // the lock file cannot be made (the folder's fault, most likely)
  };

  // The lock file of the database file at `path`: its name with ".lock".
  static std::string LockFilePath(const std::string& path);

  // Takes the lock of the database file at `path`; unless Taken, `error`
  // says why, naming the file. A lock left by a program that ended without
  // releasing it (a crash) is taken over.
  Outcome Acquire(const std::string& path, std::string* error);
  void Release();
  bool Held() const { return lock_ && lock_->isLocked(); }

 private:
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace lw
