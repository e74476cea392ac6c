// Part of the switch SplitCollections: a heading inside a recipe that names
// one of its parts, weighed against a title that starts a recipe of its own.
//
// A poster who writes a dish with its parts puts each part's list under a
// line of its own that reads like a title ("Strawberry Butter cream (makes
// about 1 1/2 cups)", "Chocolate Glaze (makes about 2/3 cup)" under a cake),
// and a collection's next recipe stands under a title too ("BECHAMEL SAUCE"
// under "FILLETS OF FISH MAITRE D'HOTEL", "Better Than Sex Cake Number 1:
// Grand Slam Brownies" on a recipe card). No single sign tells them apart,
// so the line is weighed:
//   for a part:  its last word names a part of a recipe (glaze, sauce,
//                filling ...); the recipe's own text above already names it
//                ("For filling use either the strawberry buttercream ...");
//                it carries an amount of a measure in parentheses ("(makes
//                about 2/3 cup)"), which counts what a part makes; its case
//                is not the case of the recipe's own title;
//   for a recipe: its case is the case of the recipe's own title (the
//                poster's habit in that posting); an "Ingredients:" label
//                under it, as under a recipe of its own.
// The line heads a part when the signs for a part outweigh the others by
// kPartEvidence or more.
#pragma once

namespace lw {

struct ConversionRun;

// Whether the title line at `line` heads a part of the recipe whose range
// starts at `first` (the recipe's first line, its title line or the first
// line after the recipe before) rather than starting a recipe of its own.
bool HeadsPartOfRecipe(const ConversionRun& run, int first, int line);

}  // namespace lw
