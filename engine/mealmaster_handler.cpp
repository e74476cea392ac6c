#include "engine/mealmaster_handler.h"
#include "engine/run_state.h"
namespace lw {
void HandleMealMasterPosting(ConversionRun& run) { run.IsMealMaster = 0; }  // TODO
std::string UnwrapSectionHeading(std::string_view) { return {}; }  // TODO
}  // namespace lw
