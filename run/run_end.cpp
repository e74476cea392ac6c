#include "run/run_end.h"
#include "engine/run_state.h"
#include "ui/port/main_window_port.h"
namespace lw {
void FinishConversion(ConversionRun& run) { run.Port->completed = -1; }  // TODO
void AbortUnreadableFile(ConversionRun& run) { run.Aborted = 1; FinishConversion(run); }  // TODO
}  // namespace lw
