#include "engine/clean_column_wraps.h"

#include <algorithm>
#include <string_view>

#include "engine/clean_lines.h"
#include "engine/run_state.h"
#include "engine/text_helpers.h"

namespace lw {

namespace {

// Pieces of a row stand apart by at least this many blanks.
constexpr size_t kPieceGap = 3;
// The signs a piece needs to carry on the entry above.
constexpr int kWrapEvidence = 2;
// A row indented up to this column is indented within the left column.
constexpr size_t kLeftColumn = 15;

// The row's pieces, squeezed: the texts between runs of kPieceGap blanks.
std::vector<std::string> Pieces(std::string_view row) {
  std::vector<std::string> pieces;
  size_t at = 0;
  while (at < row.size()) {
    while (at < row.size() && row[at] == ' ') ++at;
    if (at >= row.size()) break;
    size_t end = row.find(std::string(kPieceGap, ' '), at);
    if (end == std::string_view::npos) end = row.size();
    pieces.push_back(SqueezeSpaces(row.substr(at, end - at)));
    at = end;
  }
  return pieces;
}

// A word of the piece that is an amount: "1/2 tsp. fresh" names one.
bool HoldsAmount(std::string_view piece) {
  for (size_t at = 0; at < piece.size(); ++at)
    if ((at == 0 || piece[at - 1] == ' ' || piece[at - 1] == '(') &&
        StartsWithAmount(piece.substr(at)))
      return true;
  return false;
}

bool StartsAsWrap(std::string_view piece) {
  return !piece.empty() && ((piece[0] >= 'a' && piece[0] <= 'z') || piece[0] == '(');
}

}  // namespace

std::vector<std::string> ColumnWrapPieces(const ConversionRun& run, int first, int end) {
  std::vector<std::string> wraps;
  // A list of ingredients in both columns: a row with an amount in each. A
  // name beside its list ("DRINK NAME      1 oz rum") is no such list, and
  // its lines without amounts are ingredients.
  bool both = false;
  for (int line = first; !both && line < end; ++line) {
    const std::vector<std::string> pieces = Pieces(run.Posting.Line(line));
    both = pieces.size() > 1 && StartsWithAmount(pieces.front()) &&
           std::any_of(pieces.begin() + 1, pieces.end(),
                       [](const std::string& p) { return StartsWithAmount(p); });
  }
  if (!both) return wraps;
  const std::string& top = run.Posting.Line(first);
  const size_t column = top.find_first_not_of(' ');
  for (int line = first + 1; line < end; ++line) {
    // The first row opens the list: nothing stands above it.
    const std::string& row = run.Posting.Line(line);
    const std::vector<std::string> pieces = Pieces(row);
    if (pieces.empty()) continue;
    bool amount = false, starts_wrap = false;
    for (const std::string& piece : pieces) {
      if (StartsWithAmount(piece)) amount = true;
      if (!HoldsAmount(piece) && StartsAsWrap(piece)) starts_wrap = true;
    }
    // Deeper than the list's own left edge: "  pork and beans" under "1 can
    // (1lb, 13 oz) can".
    const size_t indent = row.find_first_not_of(' ');
    const bool indented = column != std::string::npos && indent > column && indent < kLeftColumn;
    for (size_t i = 0; i < pieces.size(); ++i) {
      const std::string& piece = pieces[i];
      if (HoldsAmount(piece)) continue;
      const bool own = StartsAsWrap(piece);
      int evidence = 0;
      if (own) ++evidence;
      if (!amount) ++evidence;
      if (!own && starts_wrap) ++evidence;  // its row's other piece carries on
      if (i == 0 && indented) ++evidence;
      if (evidence >= kWrapEvidence) wraps.push_back(piece);
    }
  }
  return wraps;
}

void JoinColumnWraps(ConversionRun& run, int first, std::vector<std::string> pieces) {
  const int cursor = run.Cursor;
  for (int line = first + 1; line <= run.LineCount && run.Posting.Has(line, IngredientLine) &&
                             run.Posting.Has(line - 1, IngredientLine) && !pieces.empty();) {
    const std::string text = SqueezeSpaces(run.Posting.Line(line));
    const auto piece = std::find(pieces.begin(), pieces.end(), text);
    if (piece == pieces.end()) {
      ++line;
      continue;
    }
    pieces.erase(piece);
    run.Posting.SetLine(line - 1, SqueezeSpaces(run.Posting.Line(line - 1)) + " " + text);
    run.Cursor = line;
    DeleteLine(run);
  }
  run.Cursor = cursor;
}

}  // namespace lw
