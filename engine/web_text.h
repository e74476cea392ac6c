// Text as web pages and JSON want it: UTF-8 throughout, with the characters
// that HTML or JSON give a meaning of their own written as references or
// escapes. The recipe's bytes stay as they are everywhere else; only these
// writers re-encode them.
#pragma once

#include <string>
#include <string_view>

#include "engine/text_code.h"

namespace lw {

// Appends `text`, read in `code`, as UTF-8. A Windows-1252 byte becomes its
// character (the five bytes the code page leaves undefined become the C1
// control of the same number, so no byte is lost); in a UTF-8 text a byte
// that starts no valid sequence is read as Windows-1252 in the same way.
void AppendUtf8(std::string& out, std::string_view text, TextCode code);
std::string ToUtf8(std::string_view text, TextCode code);

// Appends UTF-8 text with &, <, >, " and ' written as references, so that it
// stands as text in an element or in a quoted attribute.
void AppendHtml(std::string& out, std::string_view utf8);

// Appends UTF-8 text as a JSON string, quotes included. '<', '>' and '&' are
// escaped too, so that the string can stand inside a <script> element.
void AppendJsonString(std::string& out, std::string_view utf8);

// A file name for a page, from the recipe's title (UTF-8): letters and digits
// in lower case, accented Latin letters without their accents, everything
// else one hyphen between words, at most kMaxFileStemLength bytes; "recipe"
// when nothing is left. Without the ".html".
inline constexpr size_t kMaxFileStemLength = 60;
std::string FileStemFromTitle(std::string_view utf8_title);

// Blanks, tabs, CRs and LFs at both ends removed.
std::string_view TrimmedSpace(std::string_view text);

}  // namespace lw
