// Icons and type names for the file dialog, taken from a file's name alone.
//
// Qt's own provider looks into a file whose name does not tell its type, to
// guess the type from its first bytes, and the dialog asks it about every
// file of the folder it shows. Opening and closing a file in this process
// drops every POSIX lock the process holds on that file, and SQLite keeps its
// locks on the database file and on its -shm file that way: once the dialog
// has shown the database's folder, another program opening the database
// would take the window for gone, reset the shared lock file under it and
// make the window fail (or crash) at its next database access. So the dialog
// never opens a file.
#pragma once

#include <QAbstractFileIconProvider>
#include <QMimeDatabase>

namespace lw {

class NameOnlyIconProvider : public QAbstractFileIconProvider {
 public:
  using QAbstractFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;

 private:
  QMimeDatabase mime_;
};

}  // namespace lw
