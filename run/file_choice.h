// Chooses and opens the run's files; saves what a run left unconverted.
#pragma once

#include <string>

namespace lw {

struct ConversionRun;

void OpenConversionFiles(ConversionRun& run);
std::string ChooseInputFile(ConversionRun& run);
std::string ChooseOutputFile(ConversionRun& run);
std::string ChooseLeftoverFile(ConversionRun& run);
void SaveLeftoverInput(ConversionRun& run);
// Writes the leftover file at `path` without asking (used by SaveLeftoverInput
// and by the batch converter). False when it could not be written.
bool WriteLeftoverFile(ConversionRun& run, const std::string& path);
void OfferLeftoverSave(ConversionRun& run);

}  // namespace lw
