// The forms of a posting's lines that the classifier and the cleaning units
// test again and again: the line squeezed (SqueezeSpaces), its upper-cased
// copy, and the answers of the list tests that look at a line's neighbours
// (each line of a list paragraph is tested once for every line of it).
// Each is made once per line and shared instead of made by every test.
//
// An entry keeps the stamp of the line it was made of (FlaggedLines::Stamp,
// new with every change of a line's text, moving with it) and is made again
// when the line no longer has it (a split, a deleted or unquoted line, the
// next posting), so a form is never stale whatever moved the lines; the
// check is one comparison. References stay valid while other lines are asked
// for; one line's forms change only when that line has changed. An entry
// also keeps which lines it was made for, so the forms of one buffer are
// never taken for another's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text_code.h"

namespace lw {

class FlaggedLines;

// Answers remembered per line: unknown until a test has run.
enum class LineTest : uint8_t { AmountLine, ShortListLine };

class LineForms {
 public:
  // Line i of `lines` as SqueezeSpaces gives it (inline, in run_state.h).
  inline const std::string& Squeezed(const FlaggedLines& lines, int i);
  // Squeezed(lines, i) upper-cased in `code` (as ToUpper).
  const std::string& Upper(const FlaggedLines& lines, int i, TextCode code);
  // The remembered answer of `test` for line i as it stands, read in `code`
  // (the tests read characters in it): -1 when not known yet.
  int Known(const FlaggedLines& lines, int i, TextCode code, LineTest test);
  void Remember(const FlaggedLines& lines, int i, TextCode code, LineTest test, bool answer);

 private:
  struct Entry {
    const FlaggedLines* lines = nullptr;  // the buffer and stamp of the line
    uint64_t stamp = 0;                   // the forms were made of
    std::string squeezed;
    std::string upper;
    bool made = false;
    bool upper_made = false;
    TextCode upper_code = TextCode::Windows1252;
    TextCode answers_code = TextCode::Windows1252;
    uint8_t known = 0;    // bits of LineTest
    uint8_t answers = 0;  // bits of LineTest
  };
  // The entry of line i, its forms made for the line as it stands.
  inline Entry& Current(const FlaggedLines& lines, int i);
  // Current's other case: the entry found or made, its forms made anew when
  // they are not the line's.
  Entry& Remade(const FlaggedLines& lines, int i);
  // Entries in blocks of kBlockSize that never move: growing keeps
  // references to the entries made before, and finding one is a shift and a
  // mask (every test of every line asks for its forms).
  static constexpr int kBlockBits = 8;
  static constexpr size_t kBlockSize = size_t{1} << kBlockBits;
  std::vector<std::unique_ptr<Entry[]>> blocks_;
  Entry outside_;  // for line numbers below 1
};

}  // namespace lw
