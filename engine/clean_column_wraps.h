// Part of the switch CleanIngredients: entries of a list in two columns that
// wrap within their column, as BBS recipe cards print them.
//
// A card writes its list in two columns of about thirty characters, and an
// entry too long for its column goes on in the same column on the next row:
//     8 oz unsweetened chocolate,   1 1/2 sticks unsalted
//     chopped                       butter, cut into pieces
// Once the columns are read one after the other, each such piece stands
// under the entry it belongs to. Whether a piece carries on the entry above
// is weighed: it names no amount of its own (one that does, "(optional: 1/2
// tsp. fresh", is an ingredient of its own), and two of these signs: it
// starts in lower case or with "(" ("chopped", "(recipe follows)"); its row
// holds no amount at all; another piece of its row starts so ("(recipe
// follows, or use     Bars (or brickle bits from"); it is indented within
// the left column ("  pork and beans" under "1 can (1lb, 13 oz) can"). A
// piece with a capital on a row of its own ("Cinnamon") and one in lower case
// beside an amount ("2 Tbs. herbs (see     chopped garlic and") are
// ingredients of their own.
#pragma once

#include <string>
#include <vector>

namespace lw {

struct ConversionRun;

// The pieces of the list's rows [first, end) of the posting that carry on
// the entry above them in their column, before the columns are split.
std::vector<std::string> ColumnWrapPieces(const ConversionRun& run, int first, int end);

// After the split: joins each line of the list starting at `first` that is
// one of `pieces` to the line above it. Leaves Cursor where it found it.
void JoinColumnWraps(ConversionRun& run, int first, std::vector<std::string> pieces);

}  // namespace lw
