#include "engine/word_tables.h"

#include <cstdint>

#include "engine/text_helpers.h"

namespace lw {

WordList::WordList() : WordList(std::vector<WordRow>{}) {}
WordList::WordList(const std::vector<WordRow>& table_rows) : rows_(table_rows) {
  rows_.push_back(WordRow{});
  rows_.push_back(WordRow{kListTerminator, 0});
}
MeasureList::MeasureList() : MeasureList(std::vector<MeasureRow>{}) {}
MeasureList::MeasureList(const std::vector<MeasureRow>& table_rows) : rows_(table_rows) {
  rows_.push_back(MeasureRow{});
  rows_.push_back(MeasureRow{kListTerminator, ""});
}

namespace {

constexpr std::string_view kTerminator(kListTerminator);

// Which byte pairs occur in a text, hashed into 1024 bits. A keyword whose
// first two bytes do not occur as a pair cannot occur in the text, which saves
// the substring search for most rows of a long list. Collisions only cost a
// search that then fails, so results are exactly those of plain searching.
class PairFilter {
 public:
  explicit PairFilter(std::string_view text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) Set(Hash(text[i], text[i + 1]));
  }
  bool MayContain(std::string_view word) const {
    return word.size() < 2 || Test(Hash(word[0], word[1]));
  }

 private:
  static unsigned Hash(char a, char b) {
    return (static_cast<unsigned char>(a) * 67u + static_cast<unsigned char>(b)) & 1023u;
  }
  void Set(unsigned h) { bits_[h >> 6] |= uint64_t{1} << (h & 63); }
  bool Test(unsigned h) const { return (bits_[h >> 6] >> (h & 63)) & 1; }
  uint64_t bits_[16] = {};
};

}  // namespace

// Walks the rows of `kind` in list order. A row whose word occurs with at least
// two characters of the text from the position past it wins at once. A row
// whose word occurs nearer the end, or not at all, only sets the result and
// the walk goes on, so the result is that of the last row of the kind
// examined: callers rely on this (a keyword that ends the line counts only
// when it is the last row of its kind).
int FindKeyword(const WordList& words, int kind, std::string_view text) {
  const std::string upper = ToUpper(text);
  const std::string_view haystack(upper);
  const PairFilter pairs(haystack);
  const int length = static_cast<int>(text.size());
  int result = 0;
  for (const WordRow& row : words.Rows()) {
    if (row.word == kTerminator) break;
    if (row.kind != kind || row.kind == 0) continue;
    size_t at = pairs.MayContain(row.word) ? haystack.find(row.word) : std::string_view::npos;
    result = at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
    if (result > 0) {
      result += static_cast<int>(row.word.size());
      if (length - result > 0) break;
    }
  }
  return result;
}

std::optional<std::string> FindUnitCode(const MeasureList& measures, std::string_view word) {
  for (const MeasureRow& row : measures.Rows()) {
    if (row.word == kTerminator) break;
    if (row.word == word) return row.code;
  }
  return std::nullopt;
}

}  // namespace lw
