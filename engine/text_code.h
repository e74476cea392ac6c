// How the bytes of a posting are read as characters.
//
// Postings are Windows-1252 text, one byte a character, as they came from the
// newsgroups and from Windows; files written on Linux (and most collections
// saved since) are UTF-8, where a letter beyond ASCII takes two or three
// bytes. The bytes themselves are never changed or re-encoded: the code only
// decides where a character begins and ends (so that no cut or wrap splits
// one), which characters are letters, and what the other case of a letter is.
//
// The run decides the code per posting (PostingCode): UTF-8 when the posting
// is valid UTF-8 and holds a byte above 127; Windows-1252 when it holds bytes
// above 127 that are no valid UTF-8; a posting of ASCII alone reads the same
// either way and keeps the code of the posting before it.
//
// Letters beyond ASCII:
// - Windows-1252: À to ÿ except × and ÷, and Š š Œ œ Ž ž Ÿ. Their case pairs
//   are those of the code page (ÿ and Ÿ included); ß has no other case.
// - UTF-8: the same letters, Latin Extended-A, B and Additional, Greek,
//   Cyrillic (all with their case pairs where the other case has the same
//   length in bytes), the combining accents (decomposed letters), and the
//   caseless letters of Hebrew, Arabic, kana, the common CJK ideographs and
//   Hangul. Every other character above 127 (punctuation, symbols, fractions,
//   the degree sign) counts as a symbol.
// Case mapping never changes the length of a text in bytes: positions found
// in an upper-cased copy hold in the original.
//
// A byte that starts no valid UTF-8 sequence counts as one character of its
// own that is no letter, so a text that is not quite UTF-8 is still cut
// whole-byte-wise and nothing in it is lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lw {

enum class TextCode : uint8_t { Windows1252, Utf8 };

// What the bytes of a text allow.
enum class TextKind : uint8_t {
  Ascii,  // no byte above 127: reads the same in both codes
  Utf8,   // valid UTF-8 with at least one byte above 127
  Other,  // bytes above 127 that are no valid UTF-8
};
TextKind KindOfText(std::string_view text);
// Valid UTF-8 throughout (ASCII alone included).
bool IsValidUtf8(std::string_view text);

// Size in bytes of the character starting at `at` (at < text.size()).
size_t CharSize(std::string_view text, size_t at, TextCode code);
// CharCount and CharOffset of UTF-8 text.
size_t Utf8CharCount(std::string_view text);
size_t Utf8CharOffset(std::string_view text, size_t index);
// Number of characters of the text.
inline size_t CharCount(std::string_view text, TextCode code) {
  return code == TextCode::Windows1252 ? text.size() : Utf8CharCount(text);
}
// Byte offset at which character number `index` (counted from 0) begins;
// text.size() when the text has no more characters than that. Inline: the
// writer asks it of every line, most of them no longer than the columns it
// asks for, which need no look at their bytes.
inline size_t CharOffset(std::string_view text, size_t index, TextCode code) {
  if (code == TextCode::Windows1252 || text.size() <= index)
    return index < text.size() ? index : text.size();
  return Utf8CharOffset(text, index);
}

// Bits of a character's class.
enum CharClass : uint8_t {
  kNoLetter = 0,
  kLetter = 1,
  kUpperCase = 2,  // an upper-case letter (with kLetter)
  kLowerCase = 4,  // a lower-case letter (with kLetter)
};
// The class of the character starting at `at`; its size goes to *size.
uint8_t CharClassAt(std::string_view text, size_t at, TextCode code, size_t* size);

// No byte above 127 (tested eight bytes at a time).
bool IsAsciiText(std::string_view text);
// How many bytes from the text's start are below 128 (the whole size when
// all are).
size_t AsciiPrefixSize(std::string_view text);

enum class LetterCase : uint8_t { Upper, Lower };
// MapCaseInto for a text that holds bytes above 127.
void MapCaseBeyondAscii(std::string_view text, LetterCase to, TextCode code, char* dst);
// MapCaseInto of ASCII letters only; false (dst left half-written) as soon as
// the text shows a byte above 127.
bool MapAsciiCaseInto(std::string_view text, LetterCase to, char* dst);
// Writes `text` in the given case to dst (text.size() bytes, the same length).
// It runs several times on every line: ASCII lines, the common ones, are
// mapped sixteen bytes at a time.
inline void MapCaseInto(std::string_view text, LetterCase to, TextCode code, char* dst) {
  if (!MapAsciiCaseInto(text, to, dst)) MapCaseBeyondAscii(text, to, code, dst);
}
// `text` in the given case, for a test that runs on every line and must not
// allocate: on the stack up to kShort bytes, in a string of its own beyond.
template <size_t kShort>
class CaseMappedCopy {
 public:
  CaseMappedCopy(std::string_view text, LetterCase to, TextCode code) : size_(text.size()) {
    if (size_ > kShort) {
      long_.resize(size_);
      data_ = long_.data();
    }
    MapCaseInto(text, to, code, data_);
  }
  CaseMappedCopy(const CaseMappedCopy&) = delete;
  CaseMappedCopy& operator=(const CaseMappedCopy&) = delete;
  std::string_view View() const { return std::string_view(data_, size_); }

 private:
  char short_[kShort];
  std::string long_;
  char* data_ = short_;
  size_t size_;
};

// Appends `text` in the given case to out.
void AppendInCase(std::string& out, std::string_view text, LetterCase to, TextCode code);

}  // namespace lw
