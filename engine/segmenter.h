// Moves the run to its next recipe range, reading postings as needed.
#pragma once

namespace lw {

struct ConversionRun;

void NextRecipe(ConversionRun& run);
void SkipToIngredient(ConversionRun& run);
void SkipIngredientBlock(ConversionRun& run);
void StepBackToTitle(ConversionRun& run);

// Writes Output slots 1..Output.NextLine() to the output file, each followed by
// CR LF, and flushes it; a failed write is recorded in run.WriteError.
void WritePostingOutput(ConversionRun& run);

}  // namespace lw
