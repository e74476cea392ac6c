#include "run/run_end.h"

#include <exception>
#include <filesystem>
#include <string>

#include "engine/port/ingredient_table.h"
#include "engine/port/main_window_port.h"
#include "engine/port/messages.h"
#include "engine/run_state.h"
#include "run/file_choice.h"

namespace lw {

namespace {

// The output a message names: a book's folder rather than its recipes.jsonl,
// the run's output file.
std::string OutputShown(const ConversionRun& run) {
  if (run.Format != OutputFormat::Book) return run.OutputPath;
  return std::filesystem::path(run.OutputPath).parent_path().string();
}

// Steps 1 to 6: clear the window, close the output, report or offer the rest.
void EndRun(ConversionRun& run) {
  MainWindowPort& port = run.Port;
  port.PumpEvents();
  port.DisableRecipeCommands();
  port.SetProgress(0);

  port.ShowRecipe(Recipe{});
  run.Ingredients.ClearIngredients();
  run.Ingredients.Commit();

  for (Control c :
       {Control::TitleBox, Control::CategoriesBox, Control::YieldBox, Control::DirectionBox})
    port.SetControlEnabled(c, false);
  port.SetWindowPointer(PointerKind::Default);
  port.PumpEvents();

  // What a writer writes once for the whole run (a book's index) comes
  // first: its failure is the run's as much as the output file's.
  for (RecipeWriter* writer : run.Writers)
    if (!writer->RunEnded() && run.WriteError.empty()) run.WriteError = writer->ErrorText();

  // The output buffer is not written; what the file already holds is flushed.
  // A run that could not read its input before it converted anything
  // leaves the old file as it was (what it wrote is no more than the empty
  // line that starts every output).
  if (run.Aborted && run.Stats.RecipesWritten == 0 && run.Stats.MealMasterCopied == 0)
    run.OutFile.Discard();
  bool was_open = run.OutFile.IsOpen();
  if (!CloseOutput(run) && was_open && run.WriteError.empty())
    run.WriteError = run.OutFile.ErrorText();

  if (!port.completed && run.InFile.IsOpen()) {
    if (!run.WriteError.empty()) {
      // A failed write is never reported as a complete conversion. The
      // current posting is the one whose output was lost, so the leftover
      // save (which starts with it) is offered even at the end of the input.
      port.ShowMessage(msg::RecipesNotWritten(OutputShown(run), run.WriteError),
                       kButtonsOkExclamation, msg::kWriteErrorTitle);
      SaveLeftoverInput(run);
    } else if (run.InFile.AtEnd()) {
      port.Tell(Notice::ConversionComplete);
    } else {
      SaveLeftoverInput(run);
    }
    port.completed = true;
    port.EnableFileCommands();
  }
}

// Step 7: nothing of the run stays open. A failure of the window's part
// is given back as its text (empty: none).
std::string CloseRun(ConversionRun& run) {
  MainWindowPort& port = run.Port;
  run.InFile.Close();
  run.LeftoverFile.Close();
  bool was_open = run.OutFile.IsOpen();
  if (!CloseOutput(run) && was_open && run.WriteError.empty())
    run.WriteError = run.OutFile.ErrorText();
  try {
    port.SetScreenPointer(PointerKind::Default);
    port.EnableFileCommands();
    port.PumpEvents();
  } catch (const std::exception& e) {
    // The files are closed and the run has ended; the window catches up at
    // its next event, and the user learns what went wrong.
    return e.what();
  }
  return {};
}

// Tells the user of a failure while the run was ended. Showing it must not
// fail in turn: the run has ended either way.
void ReportEndFailure(MainWindowPort& port, const std::string& what) {
  if (what.empty()) return;
  try {
    port.ShowMessage(msg::RunNotEndedCleanly(what), kButtonsOkExclamation, msg::kRunEndErrorTitle);
  } catch (const std::exception&) {
  }
}

}  // namespace

namespace {

RunOutcome Outcome(const ConversionRun& run, bool at_end, RunOutcome early) {
  if (!run.WriteError.empty()) return RunOutcome::WriteFailed;
  if (run.Aborted) return RunOutcome::Unreadable;
  return at_end ? RunOutcome::Converted : early;
}

}  // namespace

RunOutcome FinishConversion(ConversionRun& run, RunOutcome early) {
  MainWindowPort& port = run.Port;
  std::string failure;
  const bool at_end = run.InFile.IsOpen() && run.InFile.AtEnd();
  try {
    EndRun(run);
  } catch (const std::exception& e) {
    // A failure while ending skips to closing the files. The run counts as
    // ended all the same, so no loop goes on with closed files, and the
    // failure is reported once they are closed.
    failure = e.what();
    port.completed = true;
  } catch (...) {
    // Anything else unwinds on to its own handler, but not before the run is
    // closed and counts as ended.
    port.completed = true;
    CloseRun(run);
    throw;
  }
  port.completed = true;
  const std::string closing = CloseRun(run);
  ReportEndFailure(port, failure.empty() ? closing : failure);
  return Outcome(run, at_end, early);
}

RunOutcome AbortUnreadableFile(ConversionRun& run) {
  run.Aborted = true;
  run.Port.completed = true;
  const RunOutcome outcome = FinishConversion(run);
  run.Port.ShowMessage(msg::kUnreadableFile, kButtonsOk);
  // The output may have failed as well (closing it flushes the last bytes).
  if (!run.WriteError.empty())
    run.Port.ShowMessage(msg::RecipesNotWritten(OutputShown(run), run.WriteError),
                         kButtonsOkExclamation, msg::kWriteErrorTitle);
  return outcome;
}

}  // namespace lw
