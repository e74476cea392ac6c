// Ends a run: at the end of the input, on Stop, after a refused posting or an
// unreadable input.
#pragma once

namespace lw {

struct ConversionRun;

void FinishConversion(ConversionRun& run);
void AbortUnreadableFile(ConversionRun& run);

}  // namespace lw
