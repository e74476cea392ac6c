// Splitting an ingredient line into amount, unit and text, and unfolding
// two-column ingredient blocks into one ingredient a line.
#pragma once

#include <string>
#include <string_view>

namespace lw {

struct ConversionRun;
class MeasureList;

struct IngredientParts {
  // Right-aligned in 7 characters, then a blank; a longer amount is its text
  // and the blank. A range keeps its '-' ('1-2'); 8 blanks for no amount.
  std::string Amount;
  std::string UnitCode;        // at least 2 characters; "zz" when the unit word is unknown
  std::string UnitWord;        // as written, or "ts" for a lone "t"; empty when none
  std::string IngredientText;  // squeezed and trimmed
};

IngredientParts ParseIngredientLine(const MeasureList& measures, std::string_view text);
// The same into `parts`, whose buffers are kept: the run reads every
// ingredient line of a long input through one set of parts.
void ParseIngredientLineInto(const MeasureList& measures, std::string_view text,
                             IngredientParts& parts);
// ParseIngredientLine(measures, text).UnitCode != "zz", without building the
// parts: the classifier asks it of every line that could open an ingredient.
bool UnitWordKnown(const MeasureList& measures, std::string_view text);

// Works on run.Posting at run.Cursor and leaves Cursor where it found it.
void SplitTwoColumnIngredients(ConversionRun& run);

}  // namespace lw
