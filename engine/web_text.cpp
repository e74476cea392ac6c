#include "engine/web_text.h"

#include <array>
#include <cstdint>

namespace lw {

namespace {

// Windows-1252's characters for the bytes 0x80 to 0x9F; 0 for the five it
// leaves undefined.
constexpr std::array<uint16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendCodePoint(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void AppendWindows1252Byte(std::string& out, unsigned char b) {
  if (b >= 0x80 && b < 0xA0 && kWindows1252High[b - 0x80] != 0) {
    AppendCodePoint(out, kWindows1252High[b - 0x80]);
  } else {
    AppendCodePoint(out, b);
  }
}

// The ASCII letters a Latin-1 letter (U+00C0 to U+00FF) is written with in a
// file name; empty for the two signs among them.
constexpr std::array<const char*, 64> kLatin1Letters = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

// A byte a JSON string inside a <script> element takes as it is.
bool IsPlainJsonByte(unsigned char c) {
  return c >= 0x20 && c != '"' && c != '\\' && c != '<' && c != '>' && c != '&' && c != 0x7F;
}

}  // namespace

void AppendUtf8(std::string& out, std::string_view text, TextCode code) {
  if (IsAsciiText(text) || (code == TextCode::Utf8 && IsValidUtf8(text))) {
    out.append(text);
    return;
  }
  size_t at = 0;
  while (at < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[at]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++at;
      continue;
    }
    if (code == TextCode::Utf8) {
      const size_t size = CharSize(text, at, code);
      if (size > 1 && IsValidUtf8(text.substr(at, size))) {
        out.append(text.substr(at, size));
        at += size;
        continue;
      }
    }
    AppendWindows1252Byte(out, b);
    ++at;
  }
}

std::string ToUtf8(std::string_view text, TextCode code) {
  std::string out;
  out.reserve(text.size());
  AppendUtf8(out, text, code);
  return out;
}

void AppendHtml(std::string& out, std::string_view utf8) {
  // Runs without a byte to escape go in whole: most text has none.
  for (size_t at = 0; at < utf8.size();) {
    const size_t special = utf8.find_first_of("&<>\"'", at);
    const size_t end = special == std::string_view::npos ? utf8.size() : special;
    out.append(utf8.substr(at, end - at));
    if (end == utf8.size()) break;
    at = end + 1;
    switch (utf8[end]) {
      case '&':
        out.append("&amp;");
        break;
      case '<':
        out.append("&lt;");
        break;
      case '>':
        out.append("&gt;");
        break;
      case '"':
        out.append("&quot;");
        break;
      default:
        out.append("&#39;");
        break;
    }
  }
}

void AppendJsonString(std::string& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (size_t at = 0; at < utf8.size(); ++at) {
    // Runs of bytes that stand as they are go in whole.
    size_t end = at;
    while (end < utf8.size() && IsPlainJsonByte(static_cast<unsigned char>(utf8[end]))) ++end;
    out.append(utf8.substr(at, end - at));
    if (end == utf8.size()) break;
    at = end;
    const unsigned char c = static_cast<unsigned char>(utf8[at]);
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      default:
        // Controls, and '<', '>' and '&', which must not end the script.
        out.append("\\u00");
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
  }
  out.push_back('"');
}

std::string FileStemFromTitle(std::string_view utf8_title) {
  std::string stem;
  bool hyphen = false;  // a hyphen is due before the next letter
  auto add = [&](std::string_view letters) {
    if (hyphen && !stem.empty()) stem.push_back('-');
    hyphen = false;
    stem.append(letters);
  };
  for (size_t at = 0; at < utf8_title.size() && stem.size() < kMaxFileStemLength;) {
    const unsigned char c = static_cast<unsigned char>(utf8_title[at]);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      const char letter = static_cast<char>(c);
      add(std::string_view(&letter, 1));
      ++at;
    } else if (c >= 'A' && c <= 'Z') {
      const char letter = static_cast<char>(c - 'A' + 'a');
      add(std::string_view(&letter, 1));
      ++at;
    } else if (c == 0xC3 && at + 1 < utf8_title.size() &&
               (static_cast<unsigned char>(utf8_title[at + 1]) & 0xC0) == 0x80) {
      // U+00C0 to U+00FF.
      const char* letters = kLatin1Letters[static_cast<unsigned char>(utf8_title[at + 1]) & 0x3F];
      if (*letters != '\0') {
        add(letters);
      } else {
        hyphen = true;
      }
      at += 2;
    } else if (c == '\'') {
      ++at;  // "Grandma's" stays one word
    } else {
      hyphen = true;
      ++at;
      while (at < utf8_title.size() && (static_cast<unsigned char>(utf8_title[at]) & 0xC0) == 0x80)
        ++at;
    }
  }
  if (stem.size() > kMaxFileStemLength) stem.resize(kMaxFileStemLength);
  while (!stem.empty() && stem.back() == '-') stem.pop_back();
  if (stem.empty()) stem = "recipe";
  return stem;
}

std::string_view TrimmedSpace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace lw
