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

struct Piece {
  std::string text;  // squeezed
  size_t column;     // where it starts in the row
};

// The blanks that part two pieces.
constexpr std::string_view kGap = "   ";
static_assert(kGap.size() == kPieceGap);

// Calls `take(text, column)` for each piece of the row, the text unsqueezed,
// until it returns false. Every line of every list is walked: no piece is
// kept that is not needed.
template <typename Take>
void ForEachPiece(std::string_view row, Take take) {
  size_t at = 0;
  while (at < row.size()) {
    while (at < row.size() && row[at] == ' ') ++at;
    if (at >= row.size()) break;
    size_t end = row.find(kGap, at);
    if (end == std::string_view::npos) end = row.size();
    if (!take(row.substr(at, end - at), at)) return;
    at = end;
  }
}

// Adds the row's pieces (the texts between runs of kPieceGap blanks) to
// `pieces`, their columns moved on by `offset`.
void AddPieces(std::string_view row, size_t offset, std::vector<Piece>& pieces) {
  ForEachPiece(row, [&](std::string_view text, size_t column) {
    pieces.push_back({SqueezeSpaces(text), column + offset});
    return true;
  });
}

// The row's pieces with the row cut at the right column's start as well,
// when a blank stands before it: "1/2 cup heavy whipping cream  salt" has
// two although only two blanks part them.
void ColumnPiecesInto(std::string_view row, size_t right, std::vector<Piece>& pieces) {
  pieces.clear();
  if (right == 0 || right >= row.size() || row[right - 1] != ' ' || row[right] == ' ') {
    AddPieces(row, 0, pieces);
    return;
  }
  AddPieces(row.substr(0, right), 0, pieces);
  AddPieces(row.substr(right), right, pieces);
}

// Where a second piece of the row that starts with an amount stands, when
// its first piece starts with one too; npos otherwise.
size_t SecondAmountColumn(std::string_view row, std::string& squeezed) {
  size_t found = std::string_view::npos;
  bool first = true;
  ForEachPiece(row, [&](std::string_view text, size_t column) {
    SqueezeSpacesInto(text, squeezed);
    const bool amount = StartsWithAmount(squeezed);
    if (first) {
      first = false;
      return amount;
    }
    if (amount) found = column;
    return !amount;
  });
  return found;
}

// The entry ends where a sentence could not: "unsweetened chocolate,",
// "coarsely-", "(see", "chopped garlic and".
bool EndsUnfinished(std::string_view entry) {
  if (entry.empty()) return false;
  const char last = entry.back();
  if (last == ',' || last == '-') return true;
  const size_t open = entry.rfind('(');
  if (open != std::string_view::npos && entry.find(')', open) == std::string_view::npos)
    return true;
  for (std::string_view word : {" AND", " OR", " OF", " WITH"})
    if (EndsWithAnyCase(entry, word)) return true;
  return false;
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
  // its lines without amounts are ingredients. That row places the right
  // column.
  size_t right = std::string::npos;
  std::string squeezed;
  for (int line = first; right == std::string::npos && line < end; ++line)
    right = SecondAmountColumn(run.Posting.Line(line), squeezed);
  if (right == std::string::npos) return wraps;
  const size_t left_edge = run.Posting.Line(first).find_first_not_of(' ');
  // Each column's entry so far, as it reads once its pieces are joined.
  std::string above[2];
  std::vector<Piece> pieces;
  for (int line = first; line < end; ++line) {
    const std::string& row = run.Posting.Line(line);
    ColumnPiecesInto(row, right, pieces);
    bool amount = false, starts_wrap = false;
    for (const Piece& piece : pieces) {
      if (StartsWithAmount(piece.text)) amount = true;
      if (!HoldsAmount(piece.text) && StartsAsWrap(piece.text)) starts_wrap = true;
    }
    // Deeper than the list's own left edge: "  pork and beans" under "1 can
    // (1lb, 13 oz) can".
    const size_t indent = row.find_first_not_of(' ');
    const bool indented = indent > left_edge && indent + kPieceGap < right;
    for (const Piece& piece : pieces) {
      std::string& entry = above[piece.column + kPieceGap >= right ? 1 : 0];
      bool wrap = false;
      // The first row opens the list; an entry whose note has closed or
      // that names no amount ("salt", "(half and half can be
      // substituted)") is whole, unless it breaks off.
      const bool whole =
          !entry.empty() && !EndsUnfinished(entry) && (entry.back() == ')' || !HoldsAmount(entry));
      if (line > first && !entry.empty() && !whole && !HoldsAmount(piece.text)) {
        const bool own = StartsAsWrap(piece.text);
        int evidence = 0;
        if (own) ++evidence;
        if (!amount) ++evidence;
        if (!own && starts_wrap) ++evidence;  // its row's other piece carries on
        if (piece.column < right && indented) ++evidence;
        wrap = evidence >= kWrapEvidence;
      }
      if (wrap) {
        wraps.push_back(piece.text);
        entry += " " + piece.text;
      } else {
        entry = piece.text;
      }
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
