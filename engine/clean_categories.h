// The switch CategoriesFromPosting: categories as the posting names them.
//
// The field extraction takes categories only from a line with a category
// keyword ("Categories:", "Category:") and gives NONE otherwise, so every
// recipe of a posting that names its kind elsewhere pauses when the
// categories check is on. With the switch on:
//   - a category line's text ends at a second colon, which starts a
//     description ("Category: Breads:  Bread, muffins, rolls" is Breads);
//   - a recipe without a category line takes, in this order, the first of:
//     a "Keywords:" line of its own or of the posting's headers
//     ("KEYWORDS:  chili, spicy, Texas, make ahead"); a recipe
//     archive's keyword line of the recipe or of its posting ("kwvegan
//     vegan" gives vegan); the upper-case
//     tag that opens the Subject or the recipe's title line ("OVO: Easy
//     Banana Bread", "MUFFINS: Blueberry-Yogurt Muffins"); the names of the
//     user's category list that the newsgroup's name or the title's words
//     give ("Banana Bread" gives Breads when the list holds Breads).
// A name the list holds is written as the list spells it; a keyword or tag
// that no name matches is kept as written. Nothing is made up: a posting that
// names no kind keeps NONE.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/category_keys.h"

namespace lw {

struct ConversionRun;

// After ExtractTitle, for a recipe whose categories are NONE and that is no
// unpacked Meal-Master recipe: sets run.Fields.Categories from the posting;
// when it stays NONE and NoCategories is on, the recipe stops for editing.
void ExtractPostingCategories(ConversionRun& run);

// A category line's text up to a second colon.
std::string_view CategoryTextBeforeDescription(std::string_view text);

// The names of `names` spelled as in `list` where a list name matches (case,
// blanks and a plural ending aside), joined with ", ", duplicates dropped.
std::string JoinCategories(const std::vector<std::string>& names,
                           const std::vector<std::string>& list);
std::string JoinCategories(const std::vector<std::string>& names, const CategoryKeys& list);

}  // namespace lw
