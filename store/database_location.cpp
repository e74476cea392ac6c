#include "store/database_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "store/database.h"

#ifndef LW_DATA_FROM_BIN
#error "LW_DATA_FROM_BIN (the data folder relative to the bin folder) must be defined"
#endif

namespace lw {

bool IsInstalledProgramFolder(const QString& program_folder) {
  return !program_folder.isEmpty() &&
         QFileInfo(QDir(program_folder).filePath(QStringLiteral(LW_DATA_FROM_BIN))).isDir();
}

QString DatabaseFolderFor(const QString& program_folder, const QString& user_folder) {
  if (program_folder.isEmpty() || !QFileInfo(program_folder).isWritable() ||
      IsInstalledProgramFolder(program_folder))
    return user_folder;
  return program_folder;
}

std::string DefaultDatabasePath() {
  const QString program_folder = QCoreApplication::applicationDirPath();
  const QString user_folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  const QString folder = DatabaseFolderFor(program_folder, user_folder);
  if (folder == user_folder) QDir().mkpath(folder);
  const QByteArray path =
      QFile::encodeName(folder + QLatin1Char('/') + QString::fromLatin1(kDatabaseFileName));
  return std::string(path.constData(), static_cast<size_t>(path.size()));
}

}  // namespace lw
