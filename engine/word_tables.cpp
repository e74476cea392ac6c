#include "engine/word_tables.h"

#include <algorithm>
#include <cstdint>

namespace lw {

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

WordList::WordList() : WordList(std::vector<WordRow>{}) {}
WordList::WordList(const std::vector<WordRow>& table_rows) : rows_(table_rows) {
  rows_.push_back(WordRow{});
  rows_.push_back(WordRow{kListTerminator, 0});
  // Index the rows a scan reaches by kind, so that a search walks only the
  // rows of its kind. Kind 0 (the empty row) is never matched.
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    const WordRow& row = rows_[i];
    if (row.word == kTerminator) break;
    if (row.kind == 0) continue;
    auto it = std::find_if(by_kind_.begin(), by_kind_.end(),
                           [&](const KindRows& k) { return k.kind == row.kind; });
    if (it == by_kind_.end()) it = by_kind_.insert(by_kind_.end(), KindRows{row.kind, {}});
    it->positions.push_back(i);
  }
}

const std::vector<int>& WordList::RowsOfKind(int kind) const {
  static const std::vector<int> kNone;
  for (const KindRows& k : by_kind_) {
    if (k.kind == kind) return k.positions;
  }
  return kNone;
}

MeasureList::MeasureList() : MeasureList(std::vector<MeasureRow>{}) {}
MeasureList::MeasureList(const std::vector<MeasureRow>& table_rows) : rows_(table_rows) {
  rows_.push_back(MeasureRow{});
  rows_.push_back(MeasureRow{kListTerminator, ""});
  // Rows are never changed after this, so views into them stay valid; the
  // first row of a word wins, and nothing from "END" on is reachable.
  for (size_t i = 0; i < rows_.size() && rows_[i].word != kTerminator; ++i)
    first_row_.emplace(rows_[i].word, static_cast<int>(i));
}

MeasureList::MeasureList(const MeasureList& other) : MeasureList() {
  *this = other;
}

MeasureList& MeasureList::operator=(const MeasureList& other) {
  if (this == &other) return *this;
  rows_ = other.rows_;
  first_row_.clear();
  for (size_t i = 0; i < rows_.size() && rows_[i].word != kTerminator; ++i)
    first_row_.emplace(rows_[i].word, static_cast<int>(i));
  return *this;
}

int MeasureList::FirstRowOf(std::string_view word) const {
  auto it = first_row_.find(word);
  return it == first_row_.end() ? -1 : it->second;
}

// Walks the rows of `kind` in list order. A row whose word occurs with at least
// two characters of the text from the position past it wins at once. A row
// whose word occurs nearer the end, or not at all, only sets the result and
// the walk goes on, so the result is that of the last row of the kind
// examined: callers rely on this (a keyword that ends the line counts only
// when it is the last row of its kind).
int FindKeyword(const WordList& words, int kind, std::string_view text, TextCode code) {
  const std::vector<int>& positions = words.RowsOfKind(kind);
  if (positions.empty()) return 0;

  // The upper-cased copy: on the stack for ordinary lines.
  constexpr size_t kShortLine = 256;
  char short_copy[kShortLine];
  std::string long_copy;
  char* upper = short_copy;
  if (text.size() > kShortLine) {
    long_copy.resize(text.size());
    upper = long_copy.data();
  }
  MapCaseInto(text, LetterCase::Upper, code, upper);
  const std::string_view haystack(upper, text.size());
  const PairFilter pairs(haystack);

  const std::vector<WordRow>& rows = words.Rows();
  const int length = static_cast<int>(text.size());
  int result = 0;
  for (int position : positions) {
    const std::string& word = rows[position].word;
    size_t at = pairs.MayContain(word) ? haystack.find(word) : std::string_view::npos;
    result = at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
    if (result > 0) {
      result += static_cast<int>(word.size());
      if (length - result > 0) break;
    }
  }
  return result;
}

std::optional<std::string> FindUnitCode(const MeasureList& measures, std::string_view word) {
  const int at = measures.FirstRowOf(word);
  if (at < 0) return std::nullopt;
  return measures.Rows()[at].code;
}

}  // namespace lw
