// Writers of a recipe: the interface every output format implements, the
// Meal-Master writer, and the engine step that hands the current recipe to
// the run's writers.
#pragma once

#include <string>
#include <string_view>

#include "engine/files.h"
#include "engine/output_buffer.h"
#include "engine/recipe.h"
#include "engine/text_code.h"

namespace lw {

struct ConversionRun;

// Width of an output line; longer texts are wrapped at a blank. This width and
// every column of the writer count characters in the recipe's code (so a
// UTF-8 letter of two bytes takes one column, as a reader shows it), and no
// wrap splits a character.
inline constexpr int kOutputWidth = 80;

// Takes recipes one by one, as the run finishes them. A writer knows nothing
// of a user interface: it gets the recipe as a value and writes it somewhere
// of its own (a buffer, a folder of pages, a file of lines). Postings that
// already hold Meal-Master recipes and are copied through as they stand are
// no recipes to a writer: they go to the Meal-Master output file directly.
class RecipeWriter {
 public:
  virtual ~RecipeWriter() = default;
  virtual void Write(const Recipe& recipe) = 0;

  // A writer whose output is not the Meal-Master text keeps a posting's
  // recipes until the posting is used up, as that text waits in the output
  // buffer, so that a run stopped or refused in the middle of a posting
  // writes none of it (the leftover file starts with that posting). When
  // the posting is used up, it writes them: lines into the run's output file
  // `out`, pages of its own. False when that failed (ErrorText says why).
  virtual bool PostingUsedUp(OutputFile& out) {
    (void)out;
    return true;
  }
  // The posting's recipes are dropped unwritten (a new run, a posting
  // converted again).
  virtual void PostingDropped() {}
  // The run ends, however: what the writer writes once for all its recipes
  // (a book's index). False when that failed.
  virtual bool RunEnded() { return true; }
  virtual std::string ErrorText() const { return {}; }
};

// Meal-Master text into an OutputBuffer: the posting's output, which the
// segmenter writes to the output file when the posting is used up.
class MealMasterWriter : public RecipeWriter {
 public:
  explicit MealMasterWriter(OutputBuffer& out) : out_(out) {}
  void Write(const Recipe& recipe) override;

 private:
  void WriteIngredientRow(const IngredientRow& row, TextCode code);

  OutputBuffer& out_;
  // An ingredient row's line, in which its continuations are built too, kept
  // from row to row.
  std::string line_;
};

// The engine step: after a pause takes the recipe back from the window as the
// user edited it, and gives it to every writer of the run unless it was
// skipped.
void WriteRecipe(ConversionRun& run);

// Appends the text as lines of at most kOutputWidth characters of `code`.
void AppendOutputLine(OutputBuffer& out, std::string_view text, TextCode code);
std::string FormatSectionHeading(std::string_view text, TextCode code);

}  // namespace lw
