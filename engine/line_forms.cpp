#include "engine/line_forms.h"

#include "engine/run_state.h"
#include "engine/text_helpers.h"

namespace lw {

LineForms::Entry& LineForms::Remade(const FlaggedLines& lines, int i) {
  Entry& e = i < 1 ? outside_ : [&]() -> Entry& {
    const size_t index = static_cast<size_t>(i);
    const size_t block = index >> kBlockBits;
    while (blocks_.size() <= block) blocks_.push_back(std::make_unique<Entry[]>(kBlockSize));
    return blocks_[block][index & (kBlockSize - 1)];
  }();
  const uint64_t stamp = lines.Stamp(i);
  if (!e.made || e.lines != &lines || e.stamp != stamp) {
    e.lines = &lines;
    e.stamp = stamp;
    SqueezeSpacesInto(lines.Line(i), e.squeezed);
    e.made = true;
    e.upper_made = false;
    e.known = 0;
  }
  return e;
}

const std::string& LineForms::Upper(const FlaggedLines& lines, int i, TextCode code) {
  Entry& e = Current(lines, i);
  if (!e.upper_made || e.upper_code != code) {
    e.upper.resize(e.squeezed.size());
    MapCaseInto(e.squeezed, LetterCase::Upper, code, e.upper.data());
    e.upper_made = true;
    e.upper_code = code;
  }
  return e.upper;
}

int LineForms::Known(const FlaggedLines& lines, int i, TextCode code, LineTest test) {
  Entry& e = Current(lines, i);
  const uint8_t bit = static_cast<uint8_t>(1u << static_cast<unsigned>(test));
  if (e.answers_code != code || (e.known & bit) == 0) return -1;
  return (e.answers & bit) != 0 ? 1 : 0;
}

void LineForms::Remember(const FlaggedLines& lines, int i, TextCode code, LineTest test,
                         bool answer) {
  Entry& e = Current(lines, i);
  if (e.answers_code != code) {
    e.known = 0;
    e.answers_code = code;
  }
  const uint8_t bit = static_cast<uint8_t>(1u << static_cast<unsigned>(test));
  e.known |= bit;
  if (answer)
    e.answers |= bit;
  else
    e.answers &= static_cast<uint8_t>(~bit);
}

}  // namespace lw
