// Moves the run to its next recipe range, reading postings as needed.
#pragma once

namespace lw {

struct ConversionRun;

// What NextRecipe came to. Only Found lets the run go on; for every other
// result the run control decides how the run ends.
enum class NextRecipeResult {
  Found,           // a recipe range is in the recipe buffer
  InputEnd,        // the input is used up
  PostingTooLong,  // the posting read reaches the line limit (the user has been told)
  Unreadable,      // the input cannot be read to its end
  WriteFailed,     // output could not be written; run.WriteError says why
  Stopped,         // the user ended the run while it was busy, or it has ended already
};

NextRecipeResult NextRecipe(ConversionRun& run);
void SkipToIngredient(ConversionRun& run);
void SkipIngredientBlock(ConversionRun& run);
void StepBackToTitle(ConversionRun& run);

// Writes Output slots 1..Output.NextLine() to the output file, each followed by
// CR LF, and flushes it; a failed write is recorded in run.WriteError.
void WritePostingOutput(ConversionRun& run);

}  // namespace lw
