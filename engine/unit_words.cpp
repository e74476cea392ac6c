#include "engine/unit_words.h"

#include <vector>

#include "engine/web_text.h"

namespace lw {

namespace {

std::string UpperAscii(std::string_view word) {
  std::string out(word);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string LowerAscii(std::string_view word) {
  std::string out(word);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// a < b for two whole numbers written in digits, however long.
bool NumberBelow(std::string_view a, std::string_view b) {
  auto strip = [](std::string_view n) {
    while (n.size() > 1 && n.front() == '0') n.remove_prefix(1);
    return n;
  };
  a = strip(a);
  b = strip(b);
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Postings write "cl" for cloves of garlic as often as for centiliters, which
// the table makes of it: the code is written as it stands.
constexpr std::string_view kAmbiguousCode = "cl";
// "CUPFUL" is made from "CUP": people write the word it is made from.
constexpr std::string_view kFul = "FUL";

}  // namespace

UnitWords::UnitWords(const MeasureList& measures) {
  // The table's words by code, in table order, up to the list's end row.
  std::unordered_map<std::string, std::vector<std::string_view>> words;
  std::unordered_map<std::string_view, std::string_view> code_of;  // a word's first code
  for (const MeasureRow& row : measures.Rows()) {
    if (row.word == kListTerminator) break;
    if (row.word.empty() || row.code.empty()) continue;
    words[row.code].push_back(row.word);
    code_of.emplace(row.word, row.code);
    code_of_word_.emplace(row.word, row.code);
  }
  for (const auto& [code, list] : words) {
    if (code == kAmbiguousCode) continue;
    // A plural counts when the table gives it the same code: "TS" is no
    // plural of "T" (tablespoon) but a teaspoon.
    auto plural_of = [&code_of, &code = code](std::string_view word) -> std::string {
      for (const char* ending : {"S", "ES"}) {
        std::string plural(word);
        plural += ending;
        const auto it = code_of.find(plural);
        if (it != code_of.end() && it->second == code) return plural;
      }
      return {};
    };
    std::vector<std::string_view> with_plural;
    for (std::string_view word : list)
      if (!plural_of(word).empty()) with_plural.push_back(word);
    std::string_view best;
    std::string best_plural;
    for (std::string_view word : with_plural) {
      bool derived = false;
      for (std::string_view base : with_plural)
        if (word.size() == base.size() + kFul.size() && word.substr(0, base.size()) == base &&
            word.substr(base.size()) == kFul)
          derived = true;
      if (derived || word.size() <= best.size()) continue;
      best = word;
      best_plural = plural_of(word);
    }
    if (best.empty()) {
      for (std::string_view word : list)
        if (word.size() > best.size()) best = word;
      best_plural = std::string(best);
    }
    // A word of signs alone ("#" for pounds) reads as no unit to a person.
    bool letters = false;
    for (char c : best)
      if (c >= 'A' && c <= 'Z') letters = true;
    if (!letters) continue;
    by_code_[code] = Forms{LowerAscii(best), LowerAscii(best_plural)};
  }
}

std::string_view UnitWords::Word(std::string_view code, std::string_view amount) const {
  auto it = by_code_.find(std::string(code));
  if (it == by_code_.end()) {
    // Not a code of the table but one of its words, as Meal-Master files
    // write "t" and "T": read as the ingredient lines read a unit word (a
    // lone lower-case "t" is a teaspoon).
    const std::string word = code == "t" ? std::string("TS") : UpperAscii(code);
    const auto as_word = code_of_word_.find(word);
    if (as_word != code_of_word_.end()) it = by_code_.find(as_word->second);
  }
  if (it == by_code_.end()) return code;
  return IsSingularAmount(amount) ? it->second.singular : it->second.plural;
}

bool IsSingularAmount(std::string_view amount) {
  amount = TrimmedSpace(amount);
  if (amount.empty()) return true;
  const size_t slash = amount.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view top = amount.substr(0, slash);
    const std::string_view bottom = amount.substr(slash + 1);
    if (!AllDigits(top) || !AllDigits(bottom)) return false;
    return NumberBelow(top, bottom);
  }
  const size_t point = amount.find('.');
  if (point != std::string_view::npos) {
    const std::string_view whole = amount.substr(0, point);
    if (!(whole.empty() || whole == "0") || !AllDigits(amount.substr(point + 1))) return false;
    return true;
  }
  return amount == "1";
}

}  // namespace lw
