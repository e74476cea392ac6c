// Turns the input file into postings.
#pragma once

#include <string>

namespace lw {

struct ConversionRun;

// The next line of the input file without its line end (an LF, or a CR and
// the one byte after it); advances BytesRead (by the line's text only) and the
// progress bar. After a read failure (the file ends inside a line or right
// after a CR, is not open, or cannot be read) an empty text with
// run.Aborted = 1.
std::string ReadInputLine(ConversionRun& run);
// ReadInputLine into `line` (emptied first), whose buffer is reused; false
// after a read failure.
bool ReadInputLineInto(ConversionRun& run, std::string& line);
// Fills run.Posting with the next posting: line 1 the carry-over, then the
// lines read up to and including the next line that begins with run.Separator
// (an empty separator matches no line), at most PostingLineLimit lines; the
// last line becomes the separator text with flags PostingEnd. While
// Reconverting, only turns the rebuilt posting's last line into its end line.
// Either way it decides run.PostingCode from the posting's lines. A posting
// for which at least one line was read counts in Stats.PostingsRead. A failed
// or truncated input sets run.Aborted = 1.
void ReadNextPosting(ConversionRun& run);

}  // namespace lw
