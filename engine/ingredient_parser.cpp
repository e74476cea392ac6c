#include "engine/ingredient_parser.h"
namespace lw {
IngredientParts ParseIngredientLine(const MeasureList&, std::string_view) { return {}; }  // TODO
void SplitTwoColumnIngredients(ConversionRun&) {}  // TODO
}  // namespace lw
