// The one conversion between the program's 8-bit texts and characters, for
// the windows and the database alike.
//
// Windows-1252 gives every one of the 256 byte values a character of its
// own (the five bytes the code page leaves free stand for U+0081, U+008D,
// U+008F, U+0090 and U+009D), so bytes decoded and encoded again are the same
// bytes. A character the code cannot hold has no byte: the encoder names it
// instead of writing a stand-in, so that no text is ever written as another.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text_code.h"

namespace lw {

QString DecodeText(std::string_view bytes, TextCode code);

struct EncodedText {
  std::string bytes;  // complete only when `unwritable` is empty
  // The first character that the code cannot hold (a lone surrogate in
  // UTF-8, anything beyond the code page in Windows-1252).
  std::optional<char32_t> unwritable;
  bool Ok() const { return !unwritable.has_value(); }
};
EncodedText EncodeText(const QString& text, TextCode code);

// The first character of `text` that `code` cannot hold.
std::optional<char32_t> FirstUnwritable(const QString& text, TextCode code);

// The byte Windows-1252 gives `c`, or -1.
int Windows1252Byte(char32_t c);

// A character as a message names it: the character and its number,
// "'Ż' (U+017B)".
std::string CharacterName(char32_t c);
// The name of the code in messages.
const char* CodeName(TextCode code);

}  // namespace lw
