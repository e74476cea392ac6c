// Ends a run: at the end of the input, on Stop, after a refused posting or an
// unreadable input.
#pragma once

namespace lw {

struct ConversionRun;

// How a run ended, or that it waits for the user.
enum class RunOutcome {
  Paused,       // a recipe waits for Enter or Skip
  Converted,    // the input was converted to its end
  Refused,      // a posting was refused as too long, so the run ended before the end
  Stopped,      // the run was ended before the end of the input (Stop)
  Unreadable,   // the input could not be read to its end
  WriteFailed,  // the output (or the leftover file) could not be written
  NotStarted,   // no run: the files were not chosen or not opened, or no separator
};

// Ends the run. A run that ends before the end of its input with nothing
// failed ended as `early` says.
RunOutcome FinishConversion(ConversionRun& run, RunOutcome early = RunOutcome::Stopped);
RunOutcome AbortUnreadableFile(ConversionRun& run);

}  // namespace lw
