#include "engine/posting_reader.h"
#include "engine/run_state.h"
namespace lw {
std::string ReadInputLine(ConversionRun&) { return {}; }  // TODO
void ReadNextPosting(ConversionRun&) {}  // TODO
}  // namespace lw
