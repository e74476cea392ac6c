// Part of the switch TitleFromSubject: a line that names who sent or gave a
// recipe, weighed, so that it is taken for neither the recipe's title nor
// the page's own title.
//
// A poster credits a person where a title could stand: "For Pat Wagner,
// Pataskala" at the top of a newspaper's recipe page, "Feb 11, 1992 17:32
// from Firedrake" as a recipe card's first line, a signature with a middle
// initial ("Paula A. Tomey-Allen"). No one sign makes such a line: the
// signs are weighed, and kSenderEvidence of them make it a person's:
//   - a word that credits someone before the name ("For", "From", "By");
//   - a date before that word;
//   - a place after a comma ("..., Pataskala");
//   - a middle initial (it alone is enough);
//   - no word of the name stands anywhere else in the posting: a dish's
//     name shares its words with the recipe ("Chili" with "chili powder").
// The name itself is one to four words that start with a capital and go on
// in lower case, as names are written; a line in capitals is a heading.
#pragma once

#include <string_view>

namespace lw {

struct ConversionRun;

// Whether the squeezed line `text` of the run's posting names a person who
// sent or gave the recipe.
bool NamesItsSender(const ConversionRun& run, std::string_view text);

}  // namespace lw
