#include "engine/line_classifier.h"
#include "engine/run_state.h"
namespace lw {
void MarkBlankLines(ConversionRun&) {}  // TODO
void ClassifyLines(ConversionRun&) {}  // TODO
void RefineTitle(ConversionRun&, const std::string&) {}  // TODO
void ClearTitleFlag(ConversionRun& run, int line) { run.Posting.SetFlags(line, run.Posting.Flags(line) & 30); }
}  // namespace lw
