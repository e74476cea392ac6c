// Conversions between the engine's 8-bit texts and what Qt Sql and the grid
// see. In the database every byte is one Latin-1 character (TEXT columns), so
// all 256 byte values round-trip; SQL NULL stands for a field without a value.
// The grid shows the bytes as Windows-1252, as the other windows do.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVariant>
#include <optional>
#include <string>
#include <string_view>

namespace lw::sqltext {

// Non-null even for the empty text, so that '' and NULL stay apart.
inline QString ToSql(std::string_view bytes) {
  if (bytes.empty()) return QStringLiteral("");
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline QVariant ToSql(const std::optional<std::string>& field) {
  if (!field) return QVariant();
  return QVariant(ToSql(std::string_view(*field)));
}

inline std::string FromSql(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

inline std::optional<std::string> OptionalFromSql(const QVariant& value) {
  if (value.isNull()) return std::nullopt;
  return FromSql(value.toString());
}

inline std::optional<int> OptionalIntFromSql(const QVariant& value) {
  if (value.isNull()) return std::nullopt;
  bool ok = false;
  const qlonglong n = value.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return static_cast<int>(n);
}

inline QString ToDisplay(std::string_view bytes) {
  QStringDecoder decode("windows-1252");
  QString text = decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (text.isNull()) text = QStringLiteral("");
  return text;
}

inline std::string FromDisplay(const QString& text) {
  QStringEncoder encode("windows-1252");
  const QByteArray bytes = encode(text);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace lw::sqltext
