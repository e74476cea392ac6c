#include "tests/support/mealmaster_reader.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>

namespace lw::test {

namespace {

constexpr size_t kAmountColumns = 7;
constexpr size_t kTextColumn = 11;   // 0-based: column 12
constexpr size_t kRightColumn = 41;  // 0-based: column 42

std::string Trim(std::string_view s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return std::string();
  const size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

bool Blank(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool Begins(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsFraction(std::string_view s) {
  const size_t slash = s.find('/');
  return slash != std::string_view::npos && AllDigits(s.substr(0, slash)) &&
         AllDigits(s.substr(slash + 1));
}

// One side of a range: 12, 1.5, .5, 2., 1/2, 1 1/2.
bool IsQuantity(std::string_view s) {
  const size_t blank = s.find(' ');
  if (blank != std::string_view::npos)
    return AllDigits(s.substr(0, blank)) && IsFraction(s.substr(blank + 1));
  if (s.find('/') != std::string_view::npos) return IsFraction(s);
  const size_t point = s.find('.');
  if (point == std::string_view::npos) return AllDigits(s);
  const std::string_view whole = s.substr(0, point), part = s.substr(point + 1);
  return (whole.empty() || AllDigits(whole)) && (part.empty() || AllDigits(part)) &&
         !(whole.empty() && part.empty());
}

bool IsHeaderLine(std::string_view line) {
  if (!line.empty() && line[0] == ' ') line.remove_prefix(1);
  const std::string head = Upper(line.substr(0, 5));
  return (head == "MMMMM" || head == "-----") &&
         Upper(line).find("MEAL-MASTER") != std::string::npos;
}

bool IsEndLine(std::string_view line) {
  const std::string t = Trim(line);
  if (t == "MMMMM") return true;
  // Meal-Master ends a recipe at a line of five dashes or more and nothing else.
  return Begins(line, "-----") && line.find_first_not_of("- ") == std::string_view::npos;
}

// A heading's name ("" for a rule without one); nullopt for other lines.
std::optional<std::string> HeadingName(std::string_view line) {
  std::string t = Trim(line);
  std::string_view rest(t);
  if (Begins(rest, "MMMMM-")) {
    rest.remove_prefix(5);
  } else if (!Begins(rest, "-----")) {
    return std::nullopt;
  }
  while (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == '-') rest.remove_suffix(1);
  return Trim(rest);
}

bool IsContinuation(std::string_view cell) {
  return cell.size() > kTextColumn && Blank(cell.substr(0, kTextColumn)) &&
         cell[kTextColumn] == '-';
}

// An entry in its columns: amount, blank, unit, blank, text.
std::optional<ReadIngredient> Entry(std::string_view cell) {
  for (size_t i = 0; i < kAmountColumns && i < cell.size(); ++i) {
    const char c = cell[i];
    if (!(c == ' ' || c == '.' || c == '/' || c == '-' || (c >= '0' && c <= '9')))
      return std::nullopt;
  }
  if (cell.size() > 7 && cell[7] != ' ') return std::nullopt;
  if (cell.size() > 10 && cell[10] != ' ') return std::nullopt;
  ReadIngredient r;
  r.amount = Trim(cell.substr(0, kAmountColumns));
  if (cell.size() > 8) r.unit = Trim(cell.substr(8, 2));
  if (cell.size() > kTextColumn) r.text = Trim(cell.substr(kTextColumn));
  return r;
}

// Valid UTF-8 with a byte above 127: a reader shows such a file as UTF-8, so
// its columns are characters. Anything else is a one-byte code page.
bool IsUtf8WithLetters(const std::string& bytes) {
  bool high = false;
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    high = true;
    size_t more = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
    } else {
      return false;
    }
    if (i + more >= bytes.size()) return false;
    for (size_t k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return high;
}

bool IsCell(std::string_view cell) {
  return IsContinuation(cell) || Entry(cell).has_value();
}

class Reader {
 public:
  explicit Reader(const std::string& bytes) : utf8_(IsUtf8WithLetters(bytes)) {
    size_t pos = 0;
    // CR LF ends a line, and so does a lone LF.
    while (pos < bytes.size()) {
      const size_t end = bytes.find('\n', pos);
      if (end == std::string::npos) {
        file_.lines.push_back(bytes.substr(pos));
        break;
      }
      const size_t text_end = end > pos && bytes[end - 1] == '\r' ? end - 1 : end;
      file_.lines.push_back(bytes.substr(pos, text_end - pos));
      pos = end + 1;
    }
  }

  MealMasterFile Read() {
    size_t i = 0;
    while (i < file_.lines.size()) {
      if (IsHeaderLine(file_.lines[i])) {
        i = ReadRecipeAt(i);
      } else {
        ++i;
      }
    }
    return std::move(file_);
  }

 private:
  void Problem(ReadProblem::Kind kind, size_t line, const std::string& what) {
    file_.problems.push_back({kind, static_cast<int>(line + 1), what});
  }

  // A labelled line of the header block; lines before it are problems.
  bool Labelled(size_t& i, std::initializer_list<const char*> labels, std::string& value) {
    for (; i < file_.lines.size(); ++i) {
      const std::string& line = file_.lines[i];
      if (IsEndLine(line) || IsHeaderLine(line)) return false;
      const std::string t = Trim(line);
      if (t.empty()) continue;
      for (const char* label : labels) {
        if (Begins(t, label)) {
          value = Trim(std::string_view(t).substr(std::string_view(label).size()));
          ++i;
          return true;
        }
      }
      Problem(ReadProblem::kLayout, i,
              "not the " + std::string(*labels.begin()) + " line: " + line);
    }
    return false;
  }

  // Joins the section's entries: the left column of every line, then the
  // right column; a continuation goes on the entry before it.
  void FlushSection(ReadRecipe& r) {
    std::vector<std::pair<std::string, size_t>> cells = left_;
    cells.insert(cells.end(), right_.begin(), right_.end());
    left_.clear();
    right_.clear();
    for (const auto& [cell, line] : cells) {
      if (IsContinuation(cell)) {
        ReadIngredient* last = nullptr;
        for (auto it = r.ingredients.rbegin(); it != r.ingredients.rend() && !last; ++it)
          if (!it->heading) last = &*it;
        if (!last) {
          Problem(ReadProblem::kLayout, line, "continuation without an ingredient: " + cell);
          continue;
        }
        const std::string more = Trim(std::string_view(cell).substr(kTextColumn + 1));
        if (!last->text.empty() && !more.empty()) last->text += ' ';
        last->text += more;
        continue;
      }
      ReadIngredient entry = *Entry(cell);
      if (!entry.amount.empty() && !IsReadableAmount(entry.amount))
        Problem(ReadProblem::kAmount, line, "not a Meal-Master amount '" + entry.amount + "'");
      r.ingredients.push_back(std::move(entry));
    }
  }

  // The byte where the 0-based column begins (the line's size when it is
  // shorter): a byte is a column, or in a UTF-8 file a whole character.
  size_t ColumnStart(std::string_view line, size_t column) const {
    if (!utf8_) return std::min(column, line.size());
    size_t chars = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
      if (chars++ == column) return i;
    }
    return line.size();
  }

  void IngredientLine(size_t i) {
    const std::string& line = file_.lines[i];
    const size_t right = ColumnStart(line, kRightColumn);
    if (right < line.size() && line[right - 1] == ' ' &&
        !Blank(std::string_view(line).substr(right)) &&
        IsCell(std::string_view(line).substr(right))) {
      const std::string left = line.substr(0, right);
      if (!Blank(left)) {
        if (!IsCell(left)) {
          Problem(ReadProblem::kLayout, i, "not an ingredient line: " + line);
          return;
        }
        left_.emplace_back(left, i);
      }
      right_.emplace_back(line.substr(right), i);
      return;
    }
    if (!IsCell(line)) {
      Problem(ReadProblem::kLayout, i, "not an ingredient line: " + line);
      return;
    }
    left_.emplace_back(line, i);
  }

  // Reads the recipe whose header is line `start`; returns the line after it.
  size_t ReadRecipeAt(size_t start) {
    ReadRecipe r;
    r.first_line = static_cast<int>(start + 1);
    r.header = file_.lines[start];
    size_t i = start + 1;
    auto finish = [&](size_t last, bool ended) {
      r.last_line = static_cast<int>(last + 1);
      r.ended = ended;
      if (!ended) Problem(ReadProblem::kLayout, last, "recipe without an end line");
      file_.recipes.push_back(std::move(r));
    };
    auto stop_at = [&](size_t k) -> size_t {
      if (k < file_.lines.size() && IsEndLine(file_.lines[k])) {
        finish(k, true);
        return k + 1;
      }
      finish(k == 0 ? 0 : k - 1, false);
      return k;
    };
    if (!Labelled(i, {"Title:"}, r.title) || !Labelled(i, {"Categories:"}, r.categories) ||
        !Labelled(i, {"Yield:", "Servings:"}, r.yield))
      return stop_at(i);

    r.yield_line = static_cast<int>(i);  // Labelled has passed it
    // The ingredients, after any blank lines. A recipe without ingredients
    // has two blank lines, where the list would begin and end, before its
    // directions: text that is no ingredient line there starts them.
    size_t blanks = 0;
    while (i < file_.lines.size() && Blank(file_.lines[i])) ++i, ++blanks;
    const bool no_list = blanks >= 2 && i < file_.lines.size() && !IsCell(file_.lines[i]) &&
                         !HeadingName(file_.lines[i]) && !IsEndLine(file_.lines[i]) &&
                         !IsHeaderLine(file_.lines[i]);
    for (; i < file_.lines.size() && !no_list; ++i) {
      const std::string& line = file_.lines[i];
      if (IsEndLine(line) || IsHeaderLine(line)) {
        FlushSection(r);
        return stop_at(i);
      }
      if (Blank(line)) {
        FlushSection(r);
        size_t next = i + 1;
        while (next < file_.lines.size() && Blank(file_.lines[next])) ++next;
        if (next < file_.lines.size() && !IsEndLine(file_.lines[next]) &&
            HeadingName(file_.lines[next])) {
          i = next - 1;
          continue;
        }
        i = next;
        break;
      }
      if (const std::optional<std::string> name = HeadingName(line)) {
        FlushSection(r);
        if (!name->empty()) r.ingredients.push_back({"", "", *name, true});
        continue;
      }
      IngredientLine(i);
    }
    FlushSection(r);

    // The directions, up to the end line.
    for (; i < file_.lines.size(); ++i) {
      const std::string& line = file_.lines[i];
      if (IsEndLine(line) || IsHeaderLine(line)) return stop_at(i);
      r.directions.push_back(line);
    }
    return stop_at(i);
  }

  const bool utf8_;
  MealMasterFile file_;
  std::vector<std::pair<std::string, size_t>> left_, right_;
};

}  // namespace

MealMasterFile ReadMealMasterFile(const std::string& bytes) {
  return Reader(bytes).Read();
}

bool IsReadableAmount(std::string_view amount) {
  if (amount.empty() || amount.size() > kAmountColumns) return false;
  const size_t dash = amount.find('-');
  if (dash == std::string_view::npos) return IsQuantity(amount);
  return IsQuantity(amount.substr(0, dash)) && IsQuantity(amount.substr(dash + 1));
}

std::string Describe(const ReadRecipe& r) {
  std::ostringstream out;
  out << "line " << r.first_line << ": title '" << r.title << "', categories '" << r.categories
      << "', yield '" << r.yield << "'\n";
  for (const ReadIngredient& i : r.ingredients) {
    if (i.heading) {
      out << "  -- " << i.text << " --\n";
    } else {
      out << "  [" << i.amount << "] [" << i.unit << "] " << i.text << "\n";
    }
  }
  return out.str();
}

std::string Describe(const std::vector<ReadProblem>& problems) {
  std::ostringstream out;
  for (const ReadProblem& p : problems) out << "  line " << p.line << ": " << p.text << "\n";
  return out.str();
}

}  // namespace lw::test
