// The writers of the formats beside Meal-Master: JSON Lines (a schema.org
// Recipe object a line, into the run's output file) and a recipe book (a
// page a recipe in the book's folder, and the same JSON lines into the run's
// output file, the book's recipes.jsonl). Both keep a posting's recipes
// until the posting is used up, as the Meal-Master text waits in the output
// buffer.
#pragma once

#include <string>
#include <vector>

#include "engine/recipe_book.h"
#include "engine/recipe_writer.h"
#include "engine/unit_words.h"

namespace lw {

// The run's output file inside a book's folder: the book's recipes as JSON
// Lines, for recipe programs that import a file.
inline constexpr const char* kBookLinesName = "recipes.jsonl";

class JsonLinesWriter : public RecipeWriter {
 public:
  explicit JsonLinesWriter(const MeasureList& measures) : units_(measures) {}
  void Write(const Recipe& recipe) override;
  bool PostingUsedUp(OutputFile& out) override;
  void PostingDropped() override { lines_.clear(); }

 private:
  UnitWords units_;
  std::vector<std::string> lines_;  // the posting's, each with its LF
};

class BookWriter : public RecipeWriter {
 public:
  // The book must be open; it outlives the writer (several runs write into
  // one book).
  BookWriter(RecipeBook& book, const MeasureList& measures) : book_(book), units_(measures) {}
  void Write(const Recipe& recipe) override { recipes_.push_back(recipe); }
  bool PostingUsedUp(OutputFile& out) override;
  void PostingDropped() override { recipes_.clear(); }
  bool RunEnded() override { return book_.Finish(); }
  std::string ErrorText() const override { return book_.ErrorText(); }

 private:
  RecipeBook& book_;
  UnitWords units_;
  std::vector<Recipe> recipes_;  // the posting's
};

// The recipe's schema.org object as its JSON line, LF included.
std::string RecipeJsonLine(const Recipe& recipe, const UnitWords& units);

}  // namespace lw
