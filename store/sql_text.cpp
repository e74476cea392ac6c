#include "store/sql_text.h"

namespace lw::sqltext {

StoredText Stored(std::string_view bytes, TextCode code) {
  StoredText out;
  if (IsAsciiText(bytes) || (code == TextCode::Utf8 && IsValidUtf8(bytes))) {
    out.bytes.assign(bytes);
    return out;
  }
  if (code == TextCode::Utf8) {
    out.bytes.assign(bytes);
    out.blob = true;
    return out;
  }
  const QByteArray utf8 = DecodeText(bytes, code).toUtf8();
  out.bytes.assign(utf8.constData(), static_cast<size_t>(utf8.size()));
  return out;
}

QVariant ToSql(std::string_view bytes, TextCode code) {
  const StoredText stored = Stored(bytes, code);
  if (stored.blob)
    return QVariant(QByteArray(stored.bytes.data(), static_cast<qsizetype>(stored.bytes.size())));
  if (stored.bytes.empty()) return QVariant(QStringLiteral(""));
  return QVariant(
      QString::fromUtf8(stored.bytes.data(), static_cast<qsizetype>(stored.bytes.size())));
}

QVariant ToSql(const std::optional<std::string>& field, TextCode code) {
  if (!field) return QVariant();
  return ToSql(std::string_view(*field), code);
}

std::string FromSql(const QVariant& value, TextCode code) {
  if (value.typeId() == QMetaType::QByteArray) {
    const QByteArray bytes = value.toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
  }
  const QString text = value.toString();
  if (code == TextCode::Utf8) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
  }
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (u < 0x100) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    const int b = Windows1252Byte(u);
    if (b >= 0) {
      out.push_back(static_cast<char>(b));
      continue;
    }
    // A character another tool stored that the code page has not: its UTF-8
    // rather than nothing.
    const QByteArray utf8 = QString(text[i]).toUtf8();
    out.append(utf8.constData(), static_cast<size_t>(utf8.size()));
  }
  return out;
}

std::optional<std::string> OptionalFromSql(const QVariant& value, TextCode code) {
  if (value.isNull()) return std::nullopt;
  return FromSql(value, code);
}

}  // namespace lw::sqltext
