#include "engine/word_tables.h"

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

int FindKeyword(const WordList&, int, std::string_view) { return 0; }  // TODO
std::optional<std::string> FindUnitCode(const MeasureList&, std::string_view) { return std::nullopt; }  // TODO

}  // namespace lw
