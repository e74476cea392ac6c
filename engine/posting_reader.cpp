#include "engine/posting_reader.h"

#include <string_view>

#include "engine/mealmaster_layout.h"
#include "engine/port/main_window_port.h"
#include "engine/port/messages.h"
#include "engine/run_state.h"
#include "engine/text_code.h"

namespace lw {

namespace {

constexpr int kPercent = 100;

// A line ends a posting when it begins with the separator, compared byte for
// byte. An empty separator matches no line: otherwise every line, the
// carried-over first one included, would end a posting at once and the run
// would never get past it.
bool BeginsWithSeparator(std::string_view line, std::string_view separator) {
  // Tested for every line: most differ in the first byte.
  return !separator.empty() && line.size() >= separator.size() && line[0] == separator[0] &&
         line.compare(0, separator.size(), separator) == 0;
}

// True when nothing more can be read. A failed or truncated input, or one that
// is no longer open, is not a normal end: it marks the run aborted, so that the
// run ends with its message instead of reporting success.
bool InputExhausted(ConversionRun& run) {
  if (!run.InFile.IsOpen()) {
    run.Aborted = true;
    return true;
  }
  if (!run.InFile.AtEnd()) return false;
  if (run.InFile.Failed()) run.Aborted = true;
  return true;
}

int ProgressPercent(int64_t bytes_read, int64_t input_length) {
  if (input_length <= 0) return 0;
  int64_t percent = bytes_read * kPercent / input_length;  // truncated, not rounded
  if (percent < 0) return 0;
  if (percent > kPercent) return kPercent;  // the file grew while open
  return static_cast<int>(percent);
}

// ProgressPercent for every line read, without a division for each: the
// percent changes a hundred times in a run, and the cache keeps the range of
// BytesRead that gives the last one.
int ProgressPercent(ProgressCache& cache, int64_t bytes_read, int64_t input_length) {
  if (input_length == cache.length && bytes_read >= cache.from && bytes_read < cache.to)
    return cache.percent;
  const int percent = ProgressPercent(bytes_read, input_length);
  cache = ProgressCache{};
  if (input_length > 0 && percent < kPercent && bytes_read >= 0) {
    // The first and the last byte count of the range, rounded up.
    cache.length = input_length;
    cache.from = (percent * input_length + kPercent - 1) / kPercent;
    cache.to = ((percent + 1) * input_length + kPercent - 1) / kPercent;
    cache.percent = percent;
  }
  return percent;
}

// UTF-8 when the posting's lines are valid UTF-8 with a byte above 127,
// Windows-1252 when they hold bytes above 127 that are not. A posting of
// ASCII alone reads the same either way; it keeps the code of the posting
// before it, so that what the user types into it is encoded like the text
// around it. The end line (the separator) does not count. Lines from
// `first_unseen` on are looked at; the ones before it are known to be ASCII.
void DecidePostingCode(ConversionRun& run, int first_unseen) {
  bool utf8 = false;
  for (int i = first_unseen; i < run.LineCount; ++i) {
    switch (KindOfText(run.Posting.Line(i))) {
      case TextKind::Ascii:
        break;
      case TextKind::Utf8:
        utf8 = true;
        break;
      case TextKind::Other:
        run.PostingCode = TextCode::Windows1252;
        return;
    }
  }
  if (utf8) run.PostingCode = TextCode::Utf8;
}

}  // namespace

bool ReadInputLineInto(ConversionRun& run, std::string& line) {
  line.clear();
  if (!run.InFile.IsOpen() || !run.InFile.ReadLine(line)) {
    run.Aborted = true;
    line.clear();
    return false;
  }
  // A stop asked for here is seen by the reader's loop, once the line is
  // counted.
  run.Port.PumpEvents();
  run.BytesRead += static_cast<int64_t>(line.size());
  run.LinesRead += 1;
  run.Port.SetProgress(ProgressPercent(run.Progress, run.BytesRead, run.InputLength));
  return true;
}

std::string ReadInputLine(ConversionRun& run) {
  std::string line;
  ReadInputLineInto(run, line);
  return line;
}

void ReadNextPosting(ConversionRun& run) {
  MainWindowPort& port = run.Port;
  port.SetWindowPointer(PointerKind::Hourglass);
  ClearOutputBuffer(run);

  run.EndLineAdded = false;
  if (!run.Reconverting) {
    // The posting before ended where a Meal-Master header followed with no
    // separator before it: that header is this posting's line 1.
    run.StartedAtHeader = run.EndedAtHeader;
    run.EndedAtHeader = false;
    run.PostingStart = run.NextPostingStart;
    run.PostingRebuilt = false;
    run.CurrentUnwritten = false;
    run.Posting.Clear();
    run.LineCount = 1;
    run.Posting.SetLine(1, run.CarryOver);
    run.Posting.SetOrigin(1, run.LinesRead);  // the separator line it followed
    port.ClearPostingView();
    // A posting that starts at a header shows it, so that a reconverted
    // posting is one recipe still.
    if (run.StartedAtHeader && port.ShowsLinesRead()) port.AppendPostingViewLine(run.CarryOver);
    port.SetStatusText(msg::kStatusNextPosting);
    if (!TakeEvents(run)) return;

    const bool shows_lines = port.ShowsLinesRead();
    const std::string& separator = run.Separator;
    const int limit = PostingLineLimit(run);
    bool read_any = false;
    // The first line read that holds a byte above 127 (the reader tells as
    // it scans); the lines before it need no second look for the code.
    int first_high = 0;
    // Where the posting's last line so far begins in the input (line 1, the
    // carry-over, on the line before).
    int64_t last_line_start = run.PostingStart;
    // Whether the posting's last line so far (line 1 at first) is a separator
    // line: tested once for each line.
    bool at_separator = BeginsWithSeparator(run.Posting.Line(run.LineCount), separator);
    // Archives of Meal-Master recipes hold them one after another without
    // separator lines. A further header after one the posting holds starts
    // a posting of its own, so that such an archive converts recipe by
    // recipe however long it is. The recipes before the first header stay
    // as they were: a posting's first header never starts a new one.
    bool holds_header = !at_separator && IsMealMasterHeader(run.Posting.Line(1));
    bool at_header = false;
    for (;;) {
      if (InputExhausted(run)) {
        if (run.Aborted) return;
        break;
      }
      if (run.LineCount >= limit) break;
      if (at_separator || at_header) break;

      run.LineCount += 1;
      last_line_start = run.InFile.Offset();
      // Read straight into the slot, whose buffer an earlier posting left.
      std::string& line = run.Posting.LineToWrite(run.LineCount);
      if (!ReadInputLineInto(run, line)) return;
      run.Posting.SetOrigin(run.LineCount, run.LinesRead);
      if (first_high == 0 && run.InFile.LastLineHasHighBytes()) first_high = run.LineCount;
      read_any = true;
      at_separator = BeginsWithSeparator(line, separator);
      if (!at_separator && IsMealMasterHeader(line)) {
        at_header = holds_header;
        holds_header = true;
      }
      if (shows_lines) port.SetLineSeeText(line);
      if (!TakeEvents(run)) return;
      if (shows_lines && !at_separator && !at_header) port.AppendPostingViewLine(line);
    }

    const bool ended_by_separator = at_separator;
    run.EndedAtHeader = at_header;
    // The next posting begins on the separator line, whose rest is its line 1,
    // or on the header that starts it.
    run.NextPostingStart = ended_by_separator || at_header ? last_line_start : run.InFile.Offset();
    // The rest of the separator line opens the next posting; at the end of the
    // input there is no next posting and the carry-over is left as it was.
    if (at_header) {
      run.CarryOver = run.Posting.Line(run.LineCount);
    } else if (!InputExhausted(run)) {
      const std::string& last = run.Posting.Line(run.LineCount);
      run.CarryOver = ended_by_separator && last.size() > separator.size()
                          ? last.substr(separator.size())
                          : std::string();
    } else if (run.Aborted) {
      return;
    }
    // A posting that ends at the end of the input or at the line limit has no
    // separator line of its own: its end line goes after its last line, which
    // would otherwise be lost (from the recipe, or from the leftover file of a
    // refused posting).
    run.EndLineAdded = (read_any || run.StartedAtHeader) && !ended_by_separator && !at_header;
    if (run.EndLineAdded) run.LineCount += 1;
    // A posting that starts at a header is a part of the one before it.
    if (read_any && !run.StartedAtHeader) run.Stats.PostingsRead += 1;

    // Line 1, the carry-over, came from the line before.
    if (!IsAsciiText(run.Posting.Line(1))) first_high = 1;
    DecidePostingCode(run, first_high == 0 ? run.LineCount : first_high);
  } else {
    run.PostingRebuilt = true;
    DecidePostingCode(run, 1);
  }

  run.Posting.SetLine(run.LineCount, run.Separator);
  run.Posting.SetFlags(run.LineCount, PostingEnd);
  port.SetWindowPointer(PointerKind::Default);
  TakeEvents(run);
}

}  // namespace lw
