// Conversion between the program's 8-bit texts and what the windows show.
//
// A posting's text is shown in the code the engine decided for it
// (ConversionRun::PostingCode): UTF-8, or Windows-1252 as postings are as a
// rule. A text is shown as UTF-8 only when it is valid UTF-8 throughout;
// otherwise (a category name from the database added to a UTF-8 recipe, say)
// it is shown as Windows-1252, whose codec maps all 256 byte values to
// distinct characters (the five undefined ones to U+0081 and the like). Either
// way a text that the user did not touch comes back byte for byte, and an
// edited one is encoded in the code it was shown in.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "engine/text_code.h"
#include "store/text_codec.h"

namespace lw {

// The code a text is shown in when its posting is in `wanted`.
TextCode ShownCode(std::string_view bytes, TextCode wanted);

QString ToDisplay(std::string_view bytes, TextCode code);
// The text in `code`; a character the code cannot hold is named, never
// written as another byte.
EncodedText FromDisplay(const QString& text, TextCode code);

// Multi-line texts: the engine separates lines with CR LF, the text widgets
// with LF alone.
QString ToDisplayLines(std::string_view bytes, TextCode code);
EncodedText FromDisplayLines(const QString& text, TextCode code);

// Messages, the caption and single input lines (file paths, the line just
// read): shown as UTF-8 when they are valid UTF-8, as Windows-1252 otherwise.
QString ToDisplayMessage(std::string_view bytes);

// A path chosen in a file dialog, as the engine opens it.
std::string PathBytes(const QString& path);

}  // namespace lw
