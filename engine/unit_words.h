// Units as people write them ("cups", "teaspoon"), from the unit words of the
// MEASURE table, for the writers whose readers are people and today's recipe
// programs rather than Meal-Master readers.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/word_tables.h"

namespace lw {

class UnitWords {
 public:
  UnitWords() = default;
  // For each unit code, the longest word of the table that has its plural
  // (the word with "S" or "ES") in the table too, leaving out words made from
  // another such word and "FUL" ("CUPFUL" beside "CUP"); without one, the longest word
  // of the code. In lower case. "cl" (cloves or centiliters?) stays "cl".
  explicit UnitWords(const MeasureList& measures);
  // The word for `code` before `amount` (plural unless the amount is at most
  // one); the code itself when the table has no word for it. A code that is
  // a word of the table instead ("T", "t") gives the word of that word's code.
  std::string_view Word(std::string_view code, std::string_view amount) const;

 private:
  struct Forms {
    std::string singular;
    std::string plural;
  };
  std::unordered_map<std::string, Forms> by_code_;
  std::unordered_map<std::string, std::string> code_of_word_;  // the first row's
};

// True when an amount asks for the singular: empty, "1", or a fraction or
// decimal below one ("1/2", ".5", "0.75").
bool IsSingularAmount(std::string_view amount);

}  // namespace lw
