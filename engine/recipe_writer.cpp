#include "engine/recipe_writer.h"
#include "engine/run_state.h"
namespace lw {
void WriteRecipe(ConversionRun&) {}  // TODO
void AppendOutputLine(ConversionRun&, std::string_view) {}
std::string FormatSectionHeading(std::string_view) { return {}; }
}  // namespace lw
