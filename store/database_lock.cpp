#include "store/database_lock.h"

#include <QFile>

#include "engine/port/messages.h"

namespace lw {

std::string DatabaseLock::LockFilePath(const std::string& path) {
  return path + ".lock";
}

DatabaseLock::Outcome DatabaseLock::Acquire(const std::string& path, std::string* error) {
  Release();
  lock_ =
      std::make_unique<QLockFile>(QFile::decodeName(QByteArray::fromStdString(LockFilePath(path))));
  // Held for as long as the window runs: never stale by age, only when the
  // program that holds it is gone.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return Outcome::Taken;
  Outcome outcome = Outcome::Failed;
  if (lock_->error() == QLockFile::LockFailedError) {
    qint64 pid = 0;
    QString host, app;
    if (!lock_->getLockInfo(&pid, &host, &app)) pid = 0;
    *error = msg::DatabaseInUse(path, static_cast<long long>(pid));
    outcome = Outcome::InUse;
  } else {
    *error = msg::DatabaseNotLocked(path, LockFilePath(path));
  }
  lock_.reset();
  return outcome;
}

void DatabaseLock::Release() {
  if (lock_) lock_->unlock();
  lock_.reset();
}

}  // namespace lw
