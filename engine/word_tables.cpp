#include "engine/word_tables.h"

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

// Walks the rows of `kind` in list order. A row whose word occurs with at least
// two characters of the text from the position past it wins at once. A row
// whose word occurs nearer the end, or not at all, only sets the result and
// the walk goes on, so the result is that of the last row of the kind
// examined: callers rely on this (a keyword that ends the line counts only
// when it is the last row of its kind).
int FindKeyword(const WordList& words, int kind, std::string_view text) {
  const std::string upper = ToUpper(text);
  const std::string_view haystack(upper);
  const int length = static_cast<int>(text.size());
  int result = 0;
  for (const WordRow& row : words.Rows()) {
    if (row.word == kListTerminator) break;
    if (row.kind != kind || row.kind == 0) continue;
    size_t at = haystack.find(row.word);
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
    if (row.word == kListTerminator) break;
    if (row.word == word) return row.code;
  }
  return std::nullopt;
}

}  // namespace lw
