#include "run/run_driver.h"

#include <string>

#include "engine/field_extraction.h"
#include "engine/port/ingredient_table.h"
#include "engine/port/main_window_port.h"
#include "engine/port/messages.h"
#include "engine/recipe_writer.h"
#include "engine/run_state.h"
#include "engine/segmenter.h"
#include "run/file_choice.h"
#include "run/reader_state.h"
#include "run/run_end.h"

namespace lw {

namespace {

// The recipe waits in the window: its rows are made durable before the user
// looks at them, the output of the postings before it reaches the output
// file, and the recipe commands come on. When that write fails, the run
// ends instead, as it does when a posting's output cannot be written.
RunOutcome Pause(ConversionRun& run) {
  run.Ingredients.Commit();
  if (!FlushOutput(run)) {
    run.WriteError = msg::PostingNotWritten(run.OutFile.ErrorText());
    return FinishConversion(run);
  }
  run.Port.EnableRecipeCommands();  // lets pending events run
  return StopRequested(run) ? RunOutcome::Stopped : RunOutcome::Paused;
}

// Converts recipe after recipe until one must be edited or the run ends;
// Enter and Skip first write the paused recipe (unless Skip turned its
// writing off). A stop the user asked for while a step took events ends the
// loop at once: the run stays as it stood, and the user interface ends it.
RunOutcome ConvertUntilPause(ConversionRun& run, bool write_first) {
  for (;;) {
    if (write_first) {
      WriteRecipe(run);
      if (StopRequested(run)) return RunOutcome::Stopped;
    }
    write_first = true;
    const NextRecipeResult next = NextRecipe(run);
    if (next != NextRecipeResult::Found) return EndAfter(run, next);
    ParseRecipe(run);
    if (StopRequested(run)) return RunOutcome::Stopped;
    if (run.StopForEdit) return Pause(run);
  }
}

RunOutcome ResumeAfterPause(ConversionRun& run) {
  return ConvertUntilPause(run, /*write_first=*/true);
}

// Puts the reader where `from` says, with nothing of a posting read yet.
void SetReaderState(ConversionRun& run, const ReaderState& from) {
  run.CarryOver = from.carry_over;
  run.EndedAtHeader = from.ended_at_header;
  run.StartedAtHeader = false;
  run.PostingEndOwed = from.posting_end_owed;
  run.PostingStart = from.posting_start;
  run.NextPostingStart = from.posting_start;
  run.PostingRebuilt = false;
  run.WriteInBlocks = true;
  run.UnwrittenFrom = -1;
  run.CurrentUnwritten = false;
  run.Port.completed = false;
  if (from == ReaderState{}) {
    // The run's start: the first step writes the (empty) output of the
    // posting before the first, the line every output starts with.
    run.NextStart = 1;
    run.LineCount = 0;
  } else {
    // Elsewhere the posting before is written: the first step finds nothing
    // left in an empty posting and goes on to read the next.
    run.NextStart = 0;
    run.LineCount = 1;
  }
  run.Reconverting = false;
  run.PostingCode = from.code;
  run.Stats = RunStats{};
  run.Stats.PostingsRead = from.postings_read;
  run.LinesRead = from.lines_read;
  run.BytesRead = from.bytes_read;
}

}  // namespace

RunOutcome EndAfter(ConversionRun& run, NextRecipeResult result) {
  switch (result) {
    case NextRecipeResult::Found:
      break;
    case NextRecipeResult::InputEnd:
    case NextRecipeResult::WriteFailed:
      return FinishConversion(run);
    case NextRecipeResult::PostingTooLong:
      return FinishConversion(run, RunOutcome::Refused);
    case NextRecipeResult::Unreadable:
      return AbortUnreadableFile(run);
    case NextRecipeResult::Stopped:
      return RunOutcome::Stopped;
  }
  return RunOutcome::Paused;
}

RunOutcome StartConversion(ConversionRun& run) {
  MainWindowPort& port = run.Port;
  if (port.seperator.empty()) {
    // An empty separator would match no line (or, read literally, every
    // line): no posting could ever end. Refused before any file is chosen.
    port.ShowMessage(msg::kEmptySeparatorPrompt, kButtonsOkExclamation, msg::kEmptySeparatorTitle);
    run.Cancelled = true;
    return RunOutcome::NotStarted;
  }
  run.Separator = port.seperator;
  run.Switches.Read(port);
  run.Aborted = false;
  ClearOutputBuffer(run);
  run.WriteError.clear();

  OpenConversionFiles(run);
  port.SetWindowPointer(PointerKind::Default);
  const bool go_on = TakeEvents(run);
  if (run.Cancelled) return RunOutcome::NotStarted;
  if (!go_on) return RunOutcome::Stopped;

  SetReaderState(run, ReaderState{});
  return ConvertUntilPause(run, /*write_first=*/false);
}

RunOutcome StartConversionAt(ConversionRun& run, const ReaderState& from) {
  MainWindowPort& port = run.Port;
  run.Separator = port.seperator;
  run.Switches.Read(port);
  run.Aborted = false;
  run.Cancelled = false;
  run.StopForEdit = false;
  ClearOutputBuffer(run);
  run.WriteError.clear();
  run.InputLength = run.InFile.Length();
  SetReaderState(run, from);
  return ConvertUntilPause(run, /*write_first=*/false);
}

ReaderState StateAtPostingStart(const ConversionRun& run) {
  ReaderState state;
  state.offset = run.InFile.Offset();
  state.lines_read = run.LinesRead;
  state.bytes_read = run.BytesRead;
  state.posting_start = run.PostingStart;
  state.carry_over = run.CarryOver;
  // ReadNextPosting has moved the flag of the posting before over already.
  state.ended_at_header = run.StartedAtHeader;
  state.posting_end_owed = run.PostingEndOwed;
  state.code = run.PostingCode;
  state.postings_read = run.Stats.PostingsRead;
  return state;
}

RunOutcome ContinueAfterEdit(ConversionRun& run) {
  run.Switches.Read(run.Port);
  return ResumeAfterPause(run);
}

RunOutcome SkipRecipe(ConversionRun& run) {
  run.Switches.Read(run.Port);
  run.Port.SetSkipEnabled(false);
  return ResumeAfterPause(run);
}

RunOutcome ReconvertPosting(ConversionRun& run) {
  MainWindowPort& port = run.Port;
  run.Switches.Read(port);
  const std::string text = port.GetPostingViewText();

  // Lines end as in the input file: at a CR (the LF after it is part of the
  // line end) or at an LF alone.
  auto ends_line = [&text](size_t i) {
    return text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'));
  };

  // A posting the segmenter would refuse as over-long ends the whole run; an
  // edited text that long is refused here instead, and the run stays paused
  // with the posting as it was.
  int lines = 1;
  for (size_t i = 0; i < text.size(); ++i)
    if (ends_line(i)) ++lines;
  // A last line without a line end (the user's edit need not end in one) is
  // a line of the posting like any other; the end line goes after it.
  const bool last_unended = !text.empty() && text.back() != '\n' && text.back() != '\r';
  if (last_unended) ++lines;
  const int limit = PostingLineLimit(run);
  if (lines >= limit) {
    port.ShowMessage(msg::EditedPostingTooLong(limit - 2), kButtonsOkExclamation,
                     msg::kPostingTooLongTitle);
    return Pause(run);
  }

  run.NextStart = run.LineCount + 1;  // the old posting counts as used up
  run.LineCount = 1;
  ClearOutputBuffer(run);
  run.Posting.Clear();

  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (ends_line(i)) {
      run.Posting.SetLine(run.LineCount, std::move(line));
      line.clear();
      ++run.LineCount;
    } else if (text[i] != '\n') {
      line += text[i];
    }
  }
  if (last_unended) {
    run.Posting.SetLine(run.LineCount, std::move(line));
    line.clear();
    ++run.LineCount;
  }
  run.Posting.SetLine(run.LineCount, std::move(line));
  run.Posting.SetFlags(run.LineCount, run.Posting.Flags(run.LineCount) | PostingEnd);
  run.Reconverting = true;

  return ConvertUntilPause(run, /*write_first=*/false);
}

}  // namespace lw
