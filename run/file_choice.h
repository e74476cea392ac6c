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
// and by the batch converter): the current posting's lines trimmed, the
// separator, then the unread rest of the input unchanged. After a failed
// write of the output, the postings whose output it lost come first, as the
// input has them (see ConversionRun::UnwrittenFrom). False when it could not
// be written completely; run.WriteError then says why, naming the file.
bool WriteLeftoverFile(ConversionRun& run, const std::string& path);
void OfferLeftoverSave(ConversionRun& run);

// True when `path` is the input file of the run, by its text or as the same
// file under another spelling (a "./" prefix, a symbolic or hard link).
bool IsInputFile(const ConversionRun& run, const std::string& path);

}  // namespace lw
