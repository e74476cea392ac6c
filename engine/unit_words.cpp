#include "engine/unit_words.h"

#include <unordered_set>
#include <vector>

#include "engine/web_text.h"

namespace lw {

namespace {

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

}  // namespace

UnitWords::UnitWords(const MeasureList& measures) {
  // The table's words by code, in table order, up to the list's end row.
  std::unordered_map<std::string, std::vector<std::string_view>> words;
  std::unordered_set<std::string_view> all;
  for (const MeasureRow& row : measures.Rows()) {
    if (row.word == kListTerminator) break;
    if (row.word.empty() || row.code.empty()) continue;
    words[row.code].push_back(row.word);
    all.insert(row.word);
  }
  for (const auto& [code, list] : words) {
    auto plural_of = [&all](std::string_view word) -> std::string {
      for (const char* ending : {"S", "ES"}) {
        std::string plural(word);
        plural += ending;
        if (all.count(plural)) return plural;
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
        if (base.size() < word.size() && word.substr(0, base.size()) == base) derived = true;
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
  const auto it = by_code_.find(std::string(code));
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
