// Where the posting reader stands between two postings of an input: enough
// to start a run there, as if it had read the input from its start, so that
// pieces of one input can be converted apart and give what the whole run
// gives (the batch converter's --jobs).
#pragma once

#include <cstdint>
#include <string>

#include "engine/text_code.h"
#include "run/run_end.h"

namespace lw {

struct ConversionRun;

struct ReaderState {
  int64_t offset = 0;      // the input byte the reader reads next
  int64_t lines_read = 0;  // input lines before it
  int64_t bytes_read = 0;  // their text, line ends not counted
  // Where the next posting begins in the input (the separator line whose
  // rest is its line 1, or the header that starts it).
  int64_t posting_start = 0;
  std::string carry_over;  // its line 1
  // The posting before ended at a Meal-Master header with no separator line
  // before it, which starts the next one (and that one closes its output).
  bool ended_at_header = false;
  // The empty line that closes a posting's output is still owed by a part
  // of it that ended at a header (whether the part's output was written
  // decides it, so only the conversion knows).
  bool posting_end_owed = false;
  // An ASCII posting reads in the code of the posting before it.
  TextCode code = TextCode::Windows1252;
  int64_t postings_read = 0;  // numbers the postings after it

  bool operator==(const ReaderState&) const = default;
};

// The state of `run` when it has been stopped right as it began the next
// posting (ReadNextPosting's first look for events, before any line of it
// is read).
ReaderState StateAtPostingStart(const ConversionRun& run);

// Starts a run whose input and output files are open already, reading on from
// `from` (the input file positioned there), and converts until the first
// pause or the run's end, as StartConversion does. The empty line that
// starts every output is written only from the input's start: elsewhere the
// posting before has been written already.
RunOutcome StartConversionAt(ConversionRun& run, const ReaderState& from);

}  // namespace lw
