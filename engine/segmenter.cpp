#include "engine/segmenter.h"
#include "engine/run_state.h"
namespace lw {
void NextRecipe(ConversionRun&) {}  // TODO
void SkipToIngredient(ConversionRun&) {}
void SkipIngredientBlock(ConversionRun&) {}
void StepBackToTitle(ConversionRun&) {}
void WritePostingOutput(ConversionRun&) {}
}  // namespace lw
