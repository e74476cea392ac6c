// Where an input can be cut into pieces that runs convert apart: at separator
// lines and at the Meal-Master headers that start a posting without one, with the posting reader's
// state there, found by one cheap pass over the input (line ends, separator lines, Meal-Master
// headers and the text code of each posting, no conversion). The states are what the reader would
// have: a run that starts a piece checks them against where the run of the piece before it actually
// ended, so a state this pass got wrong costs a conversion again, never a different output.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "run/reader_state.h"

namespace lw {

// Reads the file at `path` front to back and calls `at_cut` with the state
// before the posting that follows a separator line (or that a Meal-Master
// header starts without one), at the first such place after every
// `piece_bytes` of input (counted from the last cut). Stops when
// `at_cut` returns false. False when the file could not be read to its end.
// `header_part_owes`: the guess for a cut at a header whether the part
// before it owes its end line (true when its recipes are converted, false
// when Meal-Master recipes are only copied through).
bool FindPostingCuts(const std::string& path, const std::string& separator, int64_t piece_bytes,
                     bool header_part_owes, const std::function<bool(const ReaderState&)>& at_cut);

}  // namespace lw
