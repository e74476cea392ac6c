// A Meal-Master reader for the tests, written apart from the program's own
// handling of Meal-Master text: it reads a file the way a strict recipe
// program would, so that what the converter writes (and the Meal-Master
// recipes it is given) can be read back and compared field by field.
//
// What it takes: a header line ("MMMMM" or "-----" at the start, after at most
// one blank, and the words Meal-Master), the "Title:", "Categories:" and
// "Yield:" (or "Servings:") lines, ingredient lines in the fixed columns
// (amount in 1-7, unit in 9-10, text from 12; a second entry from column 42,
// a column being a byte, or a character in a file of valid UTF-8;
// '-' in the text column continues the entry before it), section headings
// (a run of dashes around a name, with or without "MMMMM"), the directions
// after the blank line that ends the ingredients, and the end line ("MMMMM",
// or "-----" and more dashes alone). Anything else where an ingredient line
// belongs, and every amount that is not a Meal-Master amount, is a problem.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lw::test {

struct ReadIngredient {
  std::string amount;
  std::string unit;
  std::string text;  // for a heading, its name
  bool heading = false;

  bool operator==(const ReadIngredient&) const = default;
};

struct ReadRecipe {
  int first_line = 0;  // the header's line, counted from 1
  int last_line = 0;   // the end line's, or the last line read when there is none
  bool ended = false;  // it had an end line
  int yield_line = 0;  // the "Yield:" line's, 0 when there is none
  std::string header;
  std::string title;
  std::string categories;
  std::string yield;
  std::vector<ReadIngredient> ingredients;
  std::vector<std::string> directions;
};

struct ReadProblem {
  enum Kind { kLayout, kAmount } kind = kLayout;
  int line = 0;
  std::string text;
};

struct MealMasterFile {
  std::vector<std::string> lines;  // the file's lines, without their CR LF
  std::vector<ReadRecipe> recipes;
  std::vector<ReadProblem> problems;
};

// Reads a whole file; lines end with CR LF (a lone LF ends one too).
MealMasterFile ReadMealMasterFile(const std::string& bytes);

// The reader's own test of an amount: a number, a decimal, a fraction, a
// number and a fraction, or two of them joined by '-', in at most seven
// characters.
bool IsReadableAmount(std::string_view amount);

// For messages: the recipe's fields on one line each.
std::string Describe(const ReadRecipe& recipe);
std::string Describe(const std::vector<ReadProblem>& problems);

}  // namespace lw::test
