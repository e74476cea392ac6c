// A recipe as a person reads it on a page and as today's recipe programs read
// it: schema.org Recipe data (JSON-LD), and a page of HTML that carries it.
// Everything here is UTF-8, whatever code the recipe's bytes are in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/recipe.h"
#include "engine/unit_words.h"

namespace lw {

struct IngredientGroup {
  std::string heading;             // empty for the ingredients before the first heading
  std::vector<std::string> items;  // "1 1/2 cups Flour"
};

// The recipe's texts as a page or JSON shows them.
struct ReadableRecipe {
  std::string title;
  std::vector<std::string> categories;  // none for "NONE"
  std::string yield;
  std::vector<IngredientGroup> groups;
  std::vector<std::string> steps;
  std::string from;      // the posting's From, as found
  std::string author;    // the name in it ("Jane Doe" of "jane@x.org (Jane Doe)")
  std::string date;      // the posting's Date, as found
  std::string date_iso;  // that date as YYYY-MM-DD, empty when it does not read as one
  std::string source;    // the input file's name, without its folders
  int64_t posting = 0;
  int64_t first_line = 0;
};

ReadableRecipe MakeReadable(const Recipe& recipe, const UnitWords& units);

// The text of one ingredient row as people write it: amount, the unit's word,
// the text; empty for a row with none of them.
std::string IngredientText(const IngredientRow& row, TextCode code, const UnitWords& units);

// Directions as steps: paragraphs (split at empty lines), and within one a
// line that starts with a step number ("2.", "3)") starts a step of its own.
// The lines of a step are joined with a blank.
std::vector<std::string> DirectionSteps(std::string_view utf8_directions);

// "Tue, 12 Mar 1996 10:22:01 GMT" (and the other forms news servers wrote)
// as "1996-03-12"; empty when no day, month and year are found.
std::string IsoDate(std::string_view date);
// The name a From line gives, or the line itself when it holds no name.
std::string AuthorName(std::string_view from);

// The schema.org Recipe object, on one line.
std::string RecipeJsonLd(const ReadableRecipe& recipe);

// The whole page of one recipe; `index_name` is the book's index page, linked
// from the top. `json_ld`: RecipeJsonLd of the recipe, when the caller has it
// already.
std::string RecipePageHtml(const ReadableRecipe& recipe, std::string_view index_name,
                           std::string_view json_ld = {});

// What every page of a book shares: the start of its head up to the title, and
// the style sheet.
inline constexpr const char* kPageGenerator = "LadleWix Converter";
void AppendPageHead(std::string& out, std::string_view utf8_title);

}  // namespace lw
