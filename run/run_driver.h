// Starts a run, drives it recipe by recipe, pauses and resumes it.
#pragma once

#include "engine/segmenter.h"
#include "run/run_end.h"

namespace lw {

struct ConversionRun;

// Each returns how the run ended, or Paused while a recipe waits.
RunOutcome StartConversion(ConversionRun& run);
RunOutcome ContinueAfterEdit(ConversionRun& run);  // Enter
RunOutcome SkipRecipe(ConversionRun& run);         // Skip
RunOutcome ReconvertPosting(ConversionRun& run);   // from the original-posting window's text

// Ends the run as a result of NextRecipe other than Found asks.
RunOutcome EndAfter(ConversionRun& run, NextRecipeResult result);

}  // namespace lw
