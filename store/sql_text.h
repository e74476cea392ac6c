// Conversions between the engine's 8-bit texts and the database's values.
//
// A text is stored as characters, so that any SQLite tool reads it as it
// reads: its bytes decoded in the code they are in (store/text_codec.h),
// kept by SQLite as UTF-8 TEXT. Windows-1252 decodes every byte value; bytes
// that a UTF-8 posting holds but are no valid UTF-8 have no characters and
// are stored as they are, as a BLOB. SQL NULL stands for a field without a
// value.
//
// Files written before held each byte as the character of the same number
// (Latin-1). Read in Windows-1252 they come back byte for byte: a character
// below U+0100 is read as the byte of its number (the characters of bytes
// 0x80 to 0x9F that Windows-1252 decodes to lie above U+00FF), which is how
// the reference tables and the category list of such a file read.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text_code.h"
#include "store/text_codec.h"

namespace lw::sqltext {

// The value a text is stored as: the UTF-8 of its characters, or its bytes
// when they are no text in `code`.
struct StoredText {
  std::string bytes;
  bool blob = false;
};
StoredText Stored(std::string_view bytes, TextCode code);

// Non-null even for the empty text, so that '' and NULL stay apart.
QVariant ToSql(std::string_view bytes, TextCode code);
QVariant ToSql(const std::optional<std::string>& field, TextCode code);

std::string FromSql(const QVariant& value, TextCode code);
std::optional<std::string> OptionalFromSql(const QVariant& value, TextCode code);

inline std::optional<int> OptionalIntFromSql(const QVariant& value) {
  if (value.isNull()) return std::nullopt;
  bool ok = false;
  const qlonglong n = value.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return static_cast<int>(n);
}

}  // namespace lw::sqltext
