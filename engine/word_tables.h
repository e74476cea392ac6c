// The keyword list and the unit list that drive line recognition, held in
// memory after loading from the database's WORDLIST and MEASURE tables.
//
// Layout of both lists: the table's rows in their order, then one empty row,
// then the terminator row "END". Every scan starts at the first row and ends at
// the first row whose word is "END" (so a table row "END" ends the list there).
// The empty row is a working entry of the unit list: an empty unit word finds
// it and gets the empty code.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text_code.h"

namespace lw {

// Kinds of WordList rows.
enum KeywordKind : int {
  NotTitlePrefix = 1,
  CategoryKeyword = 2,
  YieldKeyword = 4,
  TitleKeyword = 8,
};

struct WordRow {
  std::string word;
  int kind = 0;  // 0: no kind (the empty row); never matched
};

struct MeasureRow {
  std::string word;  // upper case, as compared
  std::string code;  // Meal-Master unit code
};

inline constexpr const char* kListTerminator = "END";

class WordList {
 public:
  WordList();  // an empty table: the empty row and "END"
  explicit WordList(const std::vector<WordRow>& table_rows);
  const std::vector<WordRow>& Rows() const { return rows_; }
  // Positions of the rows of `kind` that a scan reaches (those before the
  // first "END" row), in list order; empty for a kind no such row has.
  const std::vector<int>& RowsOfKind(int kind) const;

 private:
  struct KindRows {
    int kind = 0;
    std::vector<int> positions;
  };
  std::vector<WordRow> rows_;
  std::vector<KindRows> by_kind_;  // built once with the list
};

class MeasureList {
 public:
  MeasureList();
  explicit MeasureList(const std::vector<MeasureRow>& table_rows);
  // Copies rebuild the index, whose views point into the copy's own rows.
  MeasureList(const MeasureList& other);
  MeasureList& operator=(const MeasureList& other);
  const std::vector<MeasureRow>& Rows() const { return rows_; }
  // Position of the first row before "END" whose word equals `word`, or -1.
  // The unit lookup runs for every ingredient candidate, so it is indexed.
  int FirstRowOf(std::string_view word) const;

 private:
  std::vector<MeasureRow> rows_;
  std::unordered_map<std::string_view, int> first_row_;  // views into rows_
};

// 0 when no keyword of the kind was accepted, otherwise the 1-based position
// just past the accepted keyword in `text` (see the rules in the .cpp). The
// text is upper-cased in its code before it is searched.
int FindKeyword(const WordList& words, int kind, std::string_view text,
                TextCode code = TextCode::Windows1252);

// The code of the first row whose word equals `word` byte for byte.
std::optional<std::string> FindUnitCode(const MeasureList& measures, std::string_view word);

}  // namespace lw
