// Starts a run, drives it recipe by recipe, pauses and resumes it.
#pragma once

namespace lw {

struct ConversionRun;

void StartConversion(ConversionRun& run);
void ContinueAfterEdit(ConversionRun& run);  // Enter
void SkipRecipe(ConversionRun& run);         // Skip
void ReconvertPosting(ConversionRun& run);   // from the original-posting window's text

}  // namespace lw
