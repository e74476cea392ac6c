#include "run/run_driver.h"
#include "engine/run_state.h"
namespace lw {
void StartConversion(ConversionRun&) {}  // TODO
void ContinueAfterEdit(ConversionRun&) {}
void SkipRecipe(ConversionRun&) {}
void ReconvertPosting(ConversionRun&) {}
}  // namespace lw
