// Conversion between the program's 8-bit texts and what the windows show.
//
// Postings are Windows-1252 text as a rule, so the windows decode bytes as
// Windows-1252; the codec maps all 256 byte values to distinct characters
// (the five undefined ones to U+0081 and the like), so a text that the user
// did not touch comes back byte for byte.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace lw {

QString ToDisplay(std::string_view bytes);
std::string FromDisplay(const QString& text);

// Multi-line texts: the engine separates lines with CR LF, the text widgets
// with LF alone.
QString ToDisplayLines(std::string_view bytes);
std::string FromDisplayLines(const QString& text);

// Messages and the caption carry file paths, which are UTF-8 on this system:
// shown as UTF-8 when they are valid UTF-8, as Windows-1252 otherwise.
QString ToDisplayMessage(std::string_view bytes);

// A path chosen in a file dialog, as the engine opens it.
std::string PathBytes(const QString& path);

}  // namespace lw
