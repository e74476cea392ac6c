#include "run/file_choice.h"
#include "engine/run_state.h"
namespace lw {
void OpenConversionFiles(ConversionRun& run) { run.Cancelled = true; }  // TODO
std::string ChooseInputFile(ConversionRun&) { return {}; }
std::string ChooseOutputFile(ConversionRun&) { return {}; }
std::string ChooseLeftoverFile(ConversionRun&) { return {}; }
void SaveLeftoverInput(ConversionRun&) {}
bool WriteLeftoverFile(ConversionRun&, const std::string&) { return false; }
void OfferLeftoverSave(ConversionRun&) {}
}  // namespace lw
