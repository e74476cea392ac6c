#include "engine/text_code.h"

#include "engine/simd.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

namespace lw {

namespace {

constexpr unsigned kAsciiEnd = 0x80;
constexpr char32_t kNoPoint = 0xFFFFFFFF;

// --- Windows-1252: a class and both cases for each byte ---

struct ByteTable {
  uint8_t cls[256] = {};
  uint8_t upper[256] = {};
  uint8_t lower[256] = {};
};

constexpr ByteTable MakeByteTable() {
  ByteTable t;
  for (int c = 0; c < 256; ++c) {
    t.upper[c] = static_cast<uint8_t>(c);
    t.lower[c] = static_cast<uint8_t>(c);
  }
  auto pair = [&t](int up, int low) {
    t.cls[up] = kLetter | kUpperCase;
    t.cls[low] = kLetter | kLowerCase;
    t.lower[up] = static_cast<uint8_t>(low);
    t.upper[low] = static_cast<uint8_t>(up);
  };
  for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
  // À to Þ and à to þ, but × (0xD7) and ÷ (0xF7).
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) pair(c, c + 0x20);
  t.cls[0xDF] = kLetter | kLowerCase;  // ß: no single-byte capital
  pair(0x8A, 0x9A);                    // Š š
  pair(0x8C, 0x9C);                    // Œ œ
  pair(0x8E, 0x9E);                    // Ž ž
  pair(0x9F, 0xFF);                    // Ÿ ÿ
  return t;
}

constexpr ByteTable kBytes = MakeByteTable();

// --- Eight bytes in a word ---

constexpr uint64_t kByteOnes = 0x0101010101010101u;
constexpr uint64_t kHighBits = 0x8080808080808080u;

inline uint64_t LoadWord(const char* data) {
  uint64_t word;
  std::memcpy(&word, data, sizeof word);
  return word;
}

// Which byte of the text a word was loaded from holds the first marked bit
// (each byte's bit 7); `marks` is not 0.
inline size_t FirstMarkedByte(uint64_t marks) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<size_t>(std::countr_zero(marks)) / 8;
  } else {
    return static_cast<size_t>(std::countl_zero(marks)) / 8;
  }
}

// Eight bytes below 128 with the letters from `first` to `first` + 25 ('a'
// to 'z' or 'A' to 'Z') in the other case. Adding to a byte below 128 sets
// its bit 7 from a bound on and never carries into the next byte.
inline uint64_t FlipLetterCase(uint64_t word, char first) {
  const uint64_t from_first = word + kByteOnes * (0x80u - static_cast<unsigned char>(first));
  const uint64_t past_last = word + kByteOnes * (0x80u - static_cast<unsigned char>(first + 26));
  return word ^ ((from_first & ~past_last & kHighBits) >> 2);
}

// --- UTF-8 ---

// Decodes the sequence at `at`. A byte that starts no valid sequence
// (overlong forms, surrogates and points past U+10FFFF included) gives
// kNoPoint and a size of 1.
char32_t DecodeAt(std::string_view s, size_t at, size_t* size) {
  const unsigned b0 = static_cast<unsigned char>(s[at]);
  *size = 1;
  if (b0 < kAsciiEnd) return b0;
  const size_t left = s.size() - at;
  auto byte = [&](size_t k) {
    return static_cast<unsigned>(static_cast<unsigned char>(s[at + k]));
  };
  auto follows = [&](size_t k) { return (byte(k) & 0xC0) == 0x80; };
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (left < 2 || !follows(1)) return kNoPoint;
    *size = 2;
    return ((b0 & 0x1F) << 6) | (byte(1) & 0x3F);
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (left < 3) return kNoPoint;
    const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;  // no overlong form
    const unsigned hi = b0 == 0xED ? 0x9F : 0xBF;  // no surrogate
    if (byte(1) < lo || byte(1) > hi || !follows(2)) return kNoPoint;
    *size = 3;
    return ((b0 & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (left < 4) return kNoPoint;
    const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
    const unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    if (byte(1) < lo || byte(1) > hi || !follows(2) || !follows(3)) return kNoPoint;
    *size = 4;
    return ((b0 & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
           (byte(3) & 0x3F);
  }
  return kNoPoint;
}

size_t EncodedSize(char32_t cp) {
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

void EncodeInto(char32_t cp, char* dst) {
  auto put = [&](size_t i, unsigned v) {
    dst[i] = static_cast<char>(static_cast<unsigned char>(v));
  };
  switch (EncodedSize(cp)) {
    case 1:
      put(0, cp);
      break;
    case 2:
      put(0, 0xC0 | (cp >> 6));
      put(1, 0x80 | (cp & 0x3F));
      break;
    case 3:
      put(0, 0xE0 | (cp >> 12));
      put(1, 0x80 | ((cp >> 6) & 0x3F));
      put(2, 0x80 | (cp & 0x3F));
      break;
    default:
      put(0, 0xF0 | (cp >> 18));
      put(1, 0x80 | ((cp >> 12) & 0x3F));
      put(2, 0x80 | ((cp >> 6) & 0x3F));
      put(3, 0x80 | (cp & 0x3F));
      break;
  }
}

// The letters above U+007F, in runs that share one rule for their case.
enum class Rule : uint8_t {
  Caseless,   // a letter without case
  Upper,      // upper case; the lower case is the point plus delta
  Lower,      // lower case; the upper case is the point plus delta
  EvenUpper,  // pairs: even points upper case, the next odd one its lower case
  OddUpper,   // pairs: odd points upper case, the next even one its lower case
};
struct LetterRun {
  char32_t first;
  char32_t last;
  Rule rule;
  int32_t delta;  // 0: no other case of the same length in bytes
};

// Sorted by first point, without overlaps.
constexpr LetterRun kLetterRuns[] = {
    {0x00C0, 0x00D6, Rule::Upper, 0x20},  // À to Ö
    {0x00D8, 0x00DE, Rule::Upper, 0x20},  // Ø to Þ
    {0x00DF, 0x00DF, Rule::Lower, 0},     // ß
    {0x00E0, 0x00F6, Rule::Lower, -0x20},
    {0x00F8, 0x00FE, Rule::Lower, -0x20},
    {0x00FF, 0x00FF, Rule::Lower, 0x79},  // ÿ, whose capital is U+0178
    {0x0100, 0x012F, Rule::EvenUpper, 0},
    {0x0130, 0x0130, Rule::Upper, 0},  // İ: its small letter is the one-byte i
    {0x0131, 0x0131, Rule::Lower, 0},  // ı: its capital is the one-byte I
    {0x0132, 0x0137, Rule::EvenUpper, 0},
    {0x0138, 0x0138, Rule::Lower, 0},
    {0x0139, 0x0148, Rule::OddUpper, 0},
    {0x0149, 0x0149, Rule::Lower, 0},
    {0x014A, 0x0177, Rule::EvenUpper, 0},
    {0x0178, 0x0178, Rule::Upper, -0x79},  // Ÿ
    {0x0179, 0x017E, Rule::OddUpper, 0},
    {0x017F, 0x017F, Rule::Lower, 0},  // long s
    {0x0180, 0x019F, Rule::Caseless, 0},
    {0x01A0, 0x01A5, Rule::EvenUpper, 0},
    {0x01A6, 0x01AE, Rule::Caseless, 0},
    {0x01AF, 0x01B0, Rule::OddUpper, 0},
    {0x01B1, 0x01CC, Rule::Caseless, 0},
    {0x01CD, 0x01DC, Rule::OddUpper, 0},
    {0x01DD, 0x01DD, Rule::Caseless, 0},
    {0x01DE, 0x01EF, Rule::EvenUpper, 0},
    {0x01F0, 0x01F7, Rule::Caseless, 0},
    {0x01F8, 0x021F, Rule::EvenUpper, 0},
    {0x0220, 0x0221, Rule::Caseless, 0},
    {0x0222, 0x0233, Rule::EvenUpper, 0},
    {0x0234, 0x024F, Rule::Caseless, 0},
    {0x0300, 0x036F, Rule::Caseless, 0},  // combining accents of decomposed letters
    {0x0386, 0x0386, Rule::Upper, 0x26},  // Greek
    {0x0388, 0x038A, Rule::Upper, 0x25},
    {0x038C, 0x038C, Rule::Upper, 0x40},
    {0x038E, 0x038F, Rule::Upper, 0x3F},
    {0x0390, 0x0390, Rule::Lower, 0},
    {0x0391, 0x03A1, Rule::Upper, 0x20},
    {0x03A3, 0x03AB, Rule::Upper, 0x20},
    {0x03AC, 0x03AC, Rule::Lower, -0x26},
    {0x03AD, 0x03AF, Rule::Lower, -0x25},
    {0x03B0, 0x03B0, Rule::Lower, 0},
    {0x03B1, 0x03C1, Rule::Lower, -0x20},
    {0x03C2, 0x03C2, Rule::Lower, -0x1F},  // final sigma
    {0x03C3, 0x03CB, Rule::Lower, -0x20},
    {0x03CC, 0x03CC, Rule::Lower, -0x40},
    {0x03CD, 0x03CE, Rule::Lower, -0x3F},
    {0x0400, 0x040F, Rule::Upper, 0x50},  // Cyrillic
    {0x0410, 0x042F, Rule::Upper, 0x20},
    {0x0430, 0x044F, Rule::Lower, -0x20},
    {0x0450, 0x045F, Rule::Lower, -0x50},
    {0x0460, 0x0481, Rule::EvenUpper, 0},
    {0x048A, 0x04BF, Rule::EvenUpper, 0},
    {0x04C0, 0x04C0, Rule::Upper, 0x0F},
    {0x04C1, 0x04CE, Rule::OddUpper, 0},
    {0x04CF, 0x04CF, Rule::Lower, -0x0F},
    {0x04D0, 0x04FF, Rule::EvenUpper, 0},
    {0x05D0, 0x05EA, Rule::Caseless, 0},  // Hebrew
    {0x0620, 0x064A, Rule::Caseless, 0},  // Arabic
    {0x1E00, 0x1E95, Rule::EvenUpper, 0},
    {0x1E96, 0x1E9D, Rule::Lower, 0},
    {0x1E9E, 0x1E9E, Rule::Upper, 0},  // capital sharp s: ß is one byte shorter
    {0x1E9F, 0x1E9F, Rule::Lower, 0},
    {0x1EA0, 0x1EFF, Rule::EvenUpper, 0},
    {0x3041, 0x3096, Rule::Caseless, 0},  // hiragana
    {0x309D, 0x309F, Rule::Caseless, 0},
    {0x30A1, 0x30FA, Rule::Caseless, 0},  // katakana
    {0x30FC, 0x30FF, Rule::Caseless, 0},
    {0x4E00, 0x9FFF, Rule::Caseless, 0},  // CJK ideographs
    {0xAC00, 0xD7A3, Rule::Caseless, 0},  // Hangul
};

constexpr bool RunsAreSortedAndApart() {
  for (size_t i = 0; i < std::size(kLetterRuns); ++i) {
    if (kLetterRuns[i].first > kLetterRuns[i].last) return false;
    if (i > 0 && kLetterRuns[i].first <= kLetterRuns[i - 1].last) return false;
  }
  return true;
}
static_assert(RunsAreSortedAndApart(), "the search below needs sorted runs without overlaps");

// The class of a point above U+007F and its other case (the point itself when
// it has none of the same length).
uint8_t ClassOfPoint(char32_t cp, char32_t* other) {
  *other = cp;
  const LetterRun* end = std::end(kLetterRuns);
  const LetterRun* run = std::upper_bound(
      std::begin(kLetterRuns), end, cp, [](char32_t p, const LetterRun& r) { return p < r.first; });
  if (run == std::begin(kLetterRuns)) return kNoLetter;
  --run;
  if (cp > run->last) return kNoLetter;
  const bool even = (cp & 1) == 0;
  switch (run->rule) {
    case Rule::Caseless:
      return kLetter;
    case Rule::Upper:
      *other = static_cast<char32_t>(static_cast<int32_t>(cp) + run->delta);
      return kLetter | kUpperCase;
    case Rule::Lower:
      *other = static_cast<char32_t>(static_cast<int32_t>(cp) + run->delta);
      return kLetter | kLowerCase;
    case Rule::EvenUpper:
      *other = even ? cp + 1 : cp - 1;
      return kLetter | (even ? kUpperCase : kLowerCase);
    case Rule::OddUpper:
      *other = even ? cp - 1 : cp + 1;
      return kLetter | (even ? kLowerCase : kUpperCase);
  }
  return kNoLetter;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < kAsciiEnd) {
      ++i;
      continue;
    }
    size_t size;
    if (DecodeAt(text, i, &size) == kNoPoint) return false;
    i += size;
  }
  return true;
}

TextKind KindOfText(std::string_view text) {
  if (IsAsciiText(text)) return TextKind::Ascii;
  return IsValidUtf8(text) ? TextKind::Utf8 : TextKind::Other;
}

size_t CharSize(std::string_view text, size_t at, TextCode code) {
  if (code == TextCode::Windows1252 || static_cast<unsigned char>(text[at]) < kAsciiEnd) return 1;
  size_t size;
  DecodeAt(text, at, &size);
  return size;
}

size_t Utf8CharCount(std::string_view text) {
  // The ASCII bytes before the first one above 127 are a character each.
  size_t i = AsciiPrefixSize(text);
  size_t count = i;
  for (; i < text.size(); i += CharSize(text, i, TextCode::Utf8)) ++count;
  return count;
}

size_t Utf8CharOffset(std::string_view text, size_t index) {
  // Asked of most lines written and wrapped, nearly all of them ASCII from
  // their start on: those bytes are a character each.
  size_t i = AsciiPrefixSize(text.substr(0, std::min(index, text.size())));
  index -= i;
  for (; i < text.size() && index > 0; --index) i += CharSize(text, i, TextCode::Utf8);
  return i;
}

uint8_t CharClassAt(std::string_view text, size_t at, TextCode code, size_t* size) {
  const unsigned char b = static_cast<unsigned char>(text[at]);
  if (code == TextCode::Windows1252 || b < kAsciiEnd) {
    *size = 1;
    return kBytes.cls[b];
  }
  const char32_t cp = DecodeAt(text, at, size);
  if (cp == kNoPoint) return kNoLetter;
  char32_t other;
  return ClassOfPoint(cp, &other);
}

size_t AsciiPrefixSize(std::string_view text) {
  const char* data = text.data();
  const size_t n = text.size();
  size_t i = 0;
  // Sixteen or eight bytes at a time; the last ones of a text at least that
  // long are taken as one block even where it overlaps bytes seen already,
  // so that the end of a line does not go byte by byte.
#if LW_SSE2
  if (n >= 16) {
    for (; i < n; i += 16) {
      const size_t at = std::min(i, n - 16);
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
      const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(chunk));
      if (high != 0) return at + static_cast<size_t>(std::countr_zero(high));
    }
    return n;
  }
#endif
  if (n >= sizeof(uint64_t)) {
    for (; i < n; i += sizeof(uint64_t)) {
      const size_t at = std::min(i, n - sizeof(uint64_t));
      const uint64_t high = LoadWord(data + at) & kHighBits;
      if (high != 0) return at + FirstMarkedByte(high);
    }
    return n;
  }
  while (i < n && static_cast<unsigned char>(data[i]) < kAsciiEnd) ++i;
  return i;
}

bool IsAsciiText(std::string_view text) {
  const char* data = text.data();
  const size_t n = text.size();
  uint64_t any = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, 8);
    any |= word;
  }
  for (; i < n; ++i) any |= static_cast<unsigned char>(data[i]);
  return (any & 0x8080808080808080u) == 0;
}

bool MapAsciiCaseInto(std::string_view text, LetterCase to, char* dst) {
  const char* src = text.data();
  const size_t size = text.size();
  const char first = to == LetterCase::Upper ? 'a' : 'A';
  size_t i = 0;
#if LW_SSE2
  // Bytes above 127 are negative as signed bytes: one test finds them, and
  // the letter range test can compare signed.
  const __m128i below = _mm_set1_epi8(static_cast<char>(first - 1));
  const __m128i above = _mm_set1_epi8(static_cast<char>(first + 26));
  const __m128i flip = _mm_set1_epi8(0x20);
  // Sixteen or eight bytes at a time, the last ones of a text at least that
  // long as one block even where it overlaps bytes mapped already (mapping
  // them again changes nothing, also where dst is the text itself).
  if (size >= 16) {
    for (; i < size; i += 16) {
      const size_t at = std::min(i, size - 16);
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
      if (_mm_movemask_epi8(chunk) != 0) return false;
      const __m128i letters =
          _mm_and_si128(_mm_cmpgt_epi8(chunk, below), _mm_cmplt_epi8(chunk, above));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at),
                       _mm_xor_si128(chunk, _mm_and_si128(letters, flip)));
    }
    return true;
  }
#endif
  if (size >= sizeof(uint64_t)) {
    for (; i < size; i += sizeof(uint64_t)) {
      const size_t at = std::min(i, size - sizeof(uint64_t));
      const uint64_t word = LoadWord(src + at);
      if ((word & kHighBits) != 0) return false;
      const uint64_t mapped = FlipLetterCase(word, first);
      std::memcpy(dst + at, &mapped, sizeof mapped);
    }
    return true;
  }
  for (; i < size; ++i) {
    const char c = src[i];
    if (static_cast<unsigned char>(c) >= kAsciiEnd) return false;
    dst[i] = c >= first && c <= first + 25 ? static_cast<char>(c ^ 0x20) : c;
  }
  return true;
}

void MapCaseBeyondAscii(std::string_view text, LetterCase to, TextCode code, char* dst) {
  const uint8_t* table = to == LetterCase::Upper ? kBytes.upper : kBytes.lower;
  const uint8_t wanted = to == LetterCase::Upper ? kUpperCase : kLowerCase;
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (code == TextCode::Windows1252 || b < kAsciiEnd) {
      dst[i++] = static_cast<char>(table[b]);
      continue;
    }
    size_t size;
    const char32_t cp = DecodeAt(text, i, &size);
    char32_t other = cp;
    const uint8_t cls = cp == kNoPoint ? uint8_t{kNoLetter} : ClassOfPoint(cp, &other);
    // A letter of the other case changes when its counterpart is as long.
    if ((cls & (kUpperCase | kLowerCase)) != 0 && (cls & wanted) == 0 && other != cp &&
        EncodedSize(other) == size) {
      EncodeInto(other, dst + i);
    } else {
      std::copy(text.begin() + static_cast<std::ptrdiff_t>(i),
                text.begin() + static_cast<std::ptrdiff_t>(i + size), dst + i);
    }
    i += size;
  }
}

void AppendInCase(std::string& out, std::string_view text, LetterCase to, TextCode code) {
  const size_t at = out.size();
  out.resize(at + text.size());
  MapCaseInto(text, to, code, out.data() + at);
}

}  // namespace lw
