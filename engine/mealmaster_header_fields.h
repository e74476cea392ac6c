// The title, categories and yield lines of a written Meal-Master recipe in
// the forms a strict reader takes: one line each, and a yield that starts
// with a number. What does not fit is not dropped: it goes to the first lines
// of the directions. Pure text functions for the recipe writer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/text_code.h"

namespace lw {

// A header field as it is written, and what of it moves to the directions
// (empty when nothing does).
struct HeaderField {
  std::string text;
  std::string moved;
};

// The yield a reader can take: a text that starts with a number is kept;
// otherwise the first number of the text, in digits or as a word, leads it,
// the rest of the text after it and what stood before it in parentheses
// ('about 36' -> '36 (about)', 'six' -> '6'). A text without a number gives
// '1' and moves whole.
HeaderField YieldForReader(std::string_view yield);

// Fits a header line's text behind its label within `width` columns of
// `code`. Categories are kept as whole names, separated by ', ', as many as
// fit; other texts are cut at the last blank that fits. The rest moves.
HeaderField FitCategories(std::string_view categories, size_t width, TextCode code);
HeaderField FitHeaderText(std::string_view text, size_t width, TextCode code);

// A directions line that a reader would take for a recipe's header or end
// line ('MMMMM', '-----', a 'MMMMM----- ... Meal-Master' line) is written
// so it cannot be: framed in brackets. Other lines come back unchanged.
std::string GuardDirectionsLine(std::string_view line);

}  // namespace lw
