#include "engine/field_extraction.h"
#include "engine/run_state.h"
namespace lw {
void ParseRecipe(ConversionRun&) {}  // TODO
void ExtractYield(ConversionRun&) {}
void ExtractCategories(ConversionRun&) {}
void ExtractTitle(ConversionRun&) {}
void GatherLines(ConversionRun&) {}
void StoreIngredient(ConversionRun&, const std::string&) {}
}  // namespace lw
