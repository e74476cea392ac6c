// The switch CleanIngredients: ingredient lists as people write them.
//
// The classifier takes a line of a list only when it starts with a digit,
// "." or "/", and makes every line of an ingredient paragraph a row of its
// own. With the switch on:
//   - before the classifier, a bullet or number before an amount ("- 2 cups
//     flour", "* 1 onion", "• 1 cup milk", "1) 2 cups flour", "3. 1 egg") is
//     taken off the line, and so is the same bullet on the lines of its list;
//   - after it, a list line that continues the ingredient above (it starts
//     in lower case, with "(" or with "or ", and the line above ends
//     unfinished: on a comma, an open parenthesis, a word such as "with" or
//     "and", or at the width of a wrapped line) joins that ingredient and is
//     no row of its own; a bare "Ingredients:" label is no row (a label such
//     as "Sauce:" stays one, which the writer turns into a heading), and a
//     line in capitals alone between list lines that are not ("MARINADE")
//     becomes such a label.
#pragma once

namespace lw {

struct ConversionRun;

// Before ClassifyLines: takes bullets and numbers off list lines.
void UnbulletLists(ConversionRun& run);
// After ClassifyLines: joins continuation lines to their ingredient and
// drops bare "Ingredients" labels.
void TidyIngredientLists(ConversionRun& run);

}  // namespace lw
