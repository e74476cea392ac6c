#include "engine/text_code.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace lw {
namespace {

constexpr TextCode kW = TextCode::Windows1252;
constexpr TextCode kU = TextCode::Utf8;

std::string Utf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

uint8_t ClassOf(const std::string& text, TextCode code) {
  size_t size;
  const uint8_t cls = CharClassAt(text, 0, code, &size);
  EXPECT_EQ(size, text.size()) << "one character expected";
  return cls;
}

std::string InCase(const std::string& text, LetterCase to, TextCode code) {
  std::string out;
  AppendInCase(out, text, to, code);
  return out;
}

TEST(TextKind, ValidUtf8OnlyWhenEverySequenceIsWhole) {
  struct Case {
    const char* name;
    std::string text;
    TextKind kind;
  };
  const Case cases[] = {
      {"ascii", "Apple pie\t1/2", TextKind::Ascii},
      {"empty", "", TextKind::Ascii},
      {"two, three and four bytes", "caf\xc3\xa9 \xe2\x80\x93 \xf0\x9f\x8d\xb0", TextKind::Utf8},
      {"windows-1252", "caf\xe9", TextKind::Other},
      {"cut off at the end", "caf\xc3", TextKind::Other},
      {"a continuation byte alone", "a\x80z", TextKind::Other},
      {"overlong two bytes", "\xc0\xaf", TextKind::Other},
      {"overlong three bytes", "\xe0\x80\xaf", TextKind::Other},
      {"surrogate", "\xed\xa0\x80", TextKind::Other},
      {"past U+10FFFF", "\xf4\x90\x80\x80", TextKind::Other},
      {"no such lead byte", "\xf5\x80\x80\x80", TextKind::Other},
      {"three bytes with an ascii byte inside", "\xe2\x80z", TextKind::Other},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KindOfText(c.text), c.kind) << c.name;
    EXPECT_EQ(IsValidUtf8(c.text), c.kind != TextKind::Other) << c.name;
  }
}

// Counting and cutting never split a UTF-8 character; a byte that starts none
// counts as one character, so nothing is lost.
TEST(TextCode, CharactersAreCountedAndCutWhole) {
  const std::string text = "a\xc3\xa9\xe2\x80\x93\xe9z";  // a é – (a broken byte) z
  EXPECT_EQ(CharCount(text, kU), 5u);
  EXPECT_EQ(CharCount(text, kW), text.size());
  const size_t utf8_offsets[] = {0, 1, 3, 6, 7, 8, 8};
  for (size_t i = 0; i < std::size(utf8_offsets); ++i) {
    EXPECT_EQ(CharOffset(text, i, kU), utf8_offsets[i]) << i;
    EXPECT_EQ(CharOffset(text, i, kW), std::min(i, text.size())) << i;
  }
  EXPECT_EQ(CharSize(text, 1, kU), 2u);
  EXPECT_EQ(CharSize(text, 2, kU), 1u);  // inside a character: a byte of its own
  EXPECT_EQ(CharSize(text, 1, kW), 1u);
  EXPECT_EQ(CharSize("\xc3", 0, kU), 1u);
}

// Long lines take a quicker way over their ASCII start: a character beyond
// ASCII, or a broken byte, anywhere in a long line (also right at the edge
// of a block of bytes the quicker way takes at once) still counts as the
// character it is, and every offset before and after it lands where a walk
// character by character puts it.
TEST(TextCode, LongLinesAreCountedAndCutAsCharacterByCharacter) {
  const std::string inserts[] = {"\xc3\xa9", "\xe2\x80\x93", "\xf0\x9f\x8d\xb0", "\xe9"};
  for (const std::string& insert : inserts) {
    for (size_t at = 0; at <= 40; ++at) {
      std::string text(40, 'x');
      text.insert(at, insert);
      text += "\xc3\xa9 tail";
      SCOPED_TRACE(testing::Message() << "at " << at << ", " << insert.size() << " bytes");
      size_t walked = 0;
      size_t count = 0;
      for (size_t index = 0; index <= text.size() + 1; ++index) {
        ASSERT_EQ(CharOffset(text, index, kU), walked) << index;
        if (walked < text.size()) {
          walked += CharSize(text, walked, kU);
          ++count;
        }
      }
      EXPECT_EQ(CharCount(text, kU), count);
      EXPECT_EQ(AsciiPrefixSize(text), at);
    }
  }
  EXPECT_EQ(AsciiPrefixSize(std::string(50, 'a')), 50u);
  EXPECT_EQ(AsciiPrefixSize(""), 0u);
}

// The letters of Windows-1252 beyond ASCII, and that the UTF-8 tables agree
// with them character for character.
TEST(TextCode, Windows1252LettersAndTheirUtf8Twins) {
  // Windows-1252 bytes 128 to 159 that are letters, with their characters.
  const std::pair<int, char32_t> high_letters[] = {{0x8A, 0x160}, {0x8C, 0x152}, {0x8E, 0x17D},
                                                   {0x9A, 0x161}, {0x9C, 0x153}, {0x9E, 0x17E},
                                                   {0x9F, 0x178}};
  auto twin = [&](int b) -> char32_t {
    for (const auto& [byte, cp] : high_letters)
      if (byte == b) return cp;
    return b >= 0xA0 ? static_cast<char32_t>(b) : 0;
  };
  int letters = 0;
  for (int b = 0x80; b < 0x100; ++b) {
    SCOPED_TRACE(b);
    const std::string byte(1, static_cast<char>(b));
    const uint8_t cls = ClassOf(byte, kW);
    const bool expected_letter = (b >= 0xC0 && b != 0xD7 && b != 0xF7) || twin(b) >= 0x100;
    EXPECT_EQ((cls & kLetter) != 0, expected_letter);
    letters += expected_letter;
    const char32_t cp = twin(b);
    if (cp == 0) continue;  // no character of its own in Latin-1 (the C1 controls)
    EXPECT_EQ(ClassOf(Utf8(cp), kU), cls);
    // The other case lands on the twin of the byte's other case.
    for (LetterCase to : {LetterCase::Upper, LetterCase::Lower}) {
      const int other = static_cast<unsigned char>(InCase(byte, to, kW)[0]);
      EXPECT_EQ(InCase(Utf8(cp), to, kU), Utf8(twin(other)));
    }
  }
  EXPECT_EQ(letters, 62 + 7);
}

// Over every point of the tables: a letter in one case maps to a letter of
// the other case and back (the final sigma excepted), a caseless letter and
// a symbol stay as they are, and no mapping changes a length in bytes.
TEST(TextCode, CaseMappingRoundTripsOverTheWholeTable) {
  int letters = 0;
  for (char32_t cp = 0x80; cp < 0xD800; ++cp) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    const std::string c = Utf8(cp);
    const uint8_t cls = ClassOf(c, kU);
    const std::string upper = InCase(c, LetterCase::Upper, kU);
    const std::string lower = InCase(c, LetterCase::Lower, kU);
    ASSERT_EQ(upper.size(), c.size());
    if ((cls & kLetter) == 0 || (cls & (kUpperCase | kLowerCase)) == 0) {
      EXPECT_EQ(upper, c);
      EXPECT_EQ(lower, c);
      letters += (cls & kLetter) != 0;
      continue;
    }
    ++letters;
    if (cls & kUpperCase) {
      EXPECT_EQ(upper, c);
      if (lower != c) {
        EXPECT_EQ(ClassOf(lower, kU) & kLowerCase, kLowerCase);
      }
      EXPECT_EQ(InCase(lower, LetterCase::Upper, kU), c);
    } else {
      EXPECT_EQ(lower, c);
      if (upper != c) {
        EXPECT_EQ(ClassOf(upper, kU) & kUpperCase, kUpperCase);
      }
      if (cp != 0x3C2) {  // final sigma: its capital's small letter is the other sigma
        EXPECT_EQ(InCase(upper, LetterCase::Lower, kU), c);
      }
    }
  }
  EXPECT_GT(letters, 30000);  // the CJK ideographs and Hangul among them
}

// ASCII texts are mapped sixteen or eight bytes at a time; every text, whatever its
// length and wherever a byte above 127 stands, maps as the table of each
// byte and character says.
TEST(TextCode, CaseMappingOfLongTextsKeepsTheTable) {
  std::mt19937 random(21);
  const char pieces[] = {'a', 'z', 'A', 'Z', '`', '{', '@', '[', ' ', '1', '\x7f', '\xe9', '\xc3'};
  for (int round = 0; round < 4000; ++round) {
    std::string text(random() % 50, 'q');
    for (char& c : text) c = random() % 2 == 0 ? pieces[random() % (round % 3 == 0 ? 13 : 11)] : c;
    for (TextCode code : {TextCode::Windows1252, TextCode::Utf8}) {
      for (LetterCase to : {LetterCase::Upper, LetterCase::Lower}) {
        std::string fast(text.size(), '\0'), table(text.size(), '\0');
        MapCaseInto(text, to, code, fast.data());
        MapCaseBeyondAscii(text, to, code, table.data());
        ASSERT_EQ(fast, table) << "'" << text << "'";
      }
    }
  }
}

}  // namespace
}  // namespace lw
