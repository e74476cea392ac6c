#include "ui/name_only_icons.h"

#include <QFileInfo>
#include <QMimeType>

namespace lw {

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
  if (!info.isFile()) return QAbstractFileIconProvider::icon(info);
  const QMimeType type = mime_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
  QIcon found = QIcon::fromTheme(type.iconName());
  if (found.isNull()) found = QIcon::fromTheme(type.genericIconName());
  return found.isNull() ? QAbstractFileIconProvider::icon(File) : found;
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
  if (!info.isFile()) return QAbstractFileIconProvider::type(info);
  const QMimeType type = mime_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
  return type.comment().isEmpty() ? type.name() : type.comment();
}

}  // namespace lw
