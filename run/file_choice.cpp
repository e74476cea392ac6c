#include "run/file_choice.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/port/ingredient_table.h"
#include "engine/port/main_window_port.h"
#include "engine/port/messages.h"
#include "engine/run_state.h"
#include "engine/text_helpers.h"
#include "engine/web_writers.h"

namespace lw {

namespace {

// The rest of the input is copied in chunks of this size, with the progress
// bar and the event pump served after each one.
constexpr size_t kLeftoverChunk = 100;

int PercentRead(const ConversionRun& run) {
  if (run.InputLength <= 0) return 0;
  return static_cast<int>(static_cast<double>(run.BytesRead) /
                          static_cast<double>(run.InputLength) * 100.0);
}

bool Exists(const std::string& path) {
  return !path.empty() && FileExists(path);
}

}  // namespace

bool IsInputFile(const ConversionRun& run, const std::string& path) {
  return path == run.InputPath || SameFile(path, run.InputPath);
}

void OpenConversionFiles(ConversionRun& run) {
  MainWindowPort& port = run.Port;
  run.Cancelled = false;
  run.StopForEdit = false;
  port.SetWindowPointer(PointerKind::Hourglass);
  run.BytesRead = 0;
  run.LinesRead = 0;

  run.InputPath = ChooseInputFile(run);
  if (run.Cancelled) return;
  run.OutputPath = ChooseOutputFile(run);
  if (run.Cancelled) return;
  // Ended by the user meanwhile: no file is opened.
  run.Cancelled = !TakeEvents(run);
  if (run.Cancelled) return;

  port.DisableFileCommands();
  port.SetStatusText(msg::kStatusOpeningFiles);
  run.Ingredients.ClearIngredients();
  port.SetControlEnabled(Control::IngredientsBox, false);
  run.Cancelled = !TakeEvents(run);
  if (run.Cancelled) return;

  bool opened = run.InFile.Open(run.InputPath);
  // The output is checked once more against the input right before it is
  // opened: creating it anew would empty the input file.
  if (opened && IsInputFile(run, run.OutputPath)) opened = false;
  if (opened) {
    run.InputLength = run.InFile.Length();
    // A file written anew takes the old one's place only when the run ends
    // (CloseOutput): until then the old file keeps its bytes.
    opened = run.Mode == OutputMode::Append ? run.OutFile.Open(run.OutputPath, true)
                                            : run.OutFile.OpenReplacing(run.OutputPath);
  }
  if (!opened) {
    port.SetStatusText(msg::kStatusFilesNotOpened);
    port.EnableFileCommands();
    port.PumpEvents();
    run.OutFile.Close();
    run.InFile.Close();
    run.Cancelled = true;
    return;
  }
  port.SetCaption(msg::RunCaption(run.InputPath));
}

std::string ChooseInputFile(ConversionRun& run) {
  MainWindowPort& port = run.Port;
  std::optional<std::string> title = msg::kDialogInputTitle;
  for (;;) {
    std::optional<std::string> path = port.ShowOpenDialog(title);
    title.reset();
    if (!path) {
      run.Cancelled = true;
      return {};
    }
    if (Exists(*path)) return *path;
    port.ShowMessage(msg::kFileNotFoundPrompt, kButtonsOkExclamation, msg::kFileNotFoundTitle);
  }
}

namespace {

// A book's folder: a new or empty one, or one that holds a book to add to or
// to write again (asked as for an existing output file). Opens the book;
// returns the path of its recipes.jsonl, the run's output file.
std::string ChooseBookFolder(ConversionRun& run) {
  MainWindowPort& port = run.Port;
  std::optional<std::string> title = msg::kDialogBookTitle;
  for (;;) {
    std::optional<std::string> folder = port.ShowFolderDialog(title);
    title.reset();
    if (!folder) {
      run.Cancelled = true;
      return {};
    }
    const std::string lines = (std::filesystem::path(*folder) / kBookLinesName).string();
    if (IsInputFile(run, *folder) || IsInputFile(run, lines)) {
      port.Tell(Notice::OutputIsInput);
      continue;
    }
    std::string why;
    BookMode mode = BookMode::New;
    if (!RecipeBook::CanHold(*folder, BookMode::New, &why)) {
      if (!RecipeBook::CanHold(*folder, BookMode::Append, &why)) {
        port.ShowMessage(msg::BookFolderRefused(*folder), kButtonsOkExclamation,
                         msg::kBookFolderTitle);
        continue;
      }
      if (port.Ask(Question::AppendToOutput, *folder) == Reply::Yes) {
        mode = BookMode::Append;
      } else if (port.Ask(Question::OverwriteOutput, *folder) == Reply::Yes) {
        mode = BookMode::Overwrite;
      } else {
        continue;
      }
    }
    if (!run.Book->Open(*folder, mode)) {
      port.ShowMessage(run.Book->ErrorText(), kButtonsOkExclamation, msg::kBookFolderTitle);
      continue;
    }
    run.Mode = mode == BookMode::Append ? OutputMode::Append : OutputMode::Create;
    return lines;
  }
}

}  // namespace

std::string ChooseOutputFile(ConversionRun& run) {
  MainWindowPort& port = run.Port;
  if (run.Format == OutputFormat::Book && run.Book != nullptr) return ChooseBookFolder(run);
  std::optional<std::string> title = msg::kDialogOutputTitle;
  for (;;) {
    std::optional<std::string> path = port.ShowSaveDialog(title);
    title.reset();
    if (!path) {
      run.Cancelled = true;
      return {};
    }
    if (IsInputFile(run, *path)) {
      port.Tell(Notice::OutputIsInput);
      continue;
    }
    if (Exists(*path)) {
      if (port.Ask(Question::AppendToOutput, *path) == Reply::Yes) {
        run.Mode = OutputMode::Append;
        return *path;
      }
      if (port.Ask(Question::OverwriteOutput, *path) == Reply::Yes) {
        run.Mode = OutputMode::Create;
        return *path;
      }
      continue;
    }
    run.Mode = OutputMode::Create;
    return *path;
  }
}

std::string ChooseLeftoverFile(ConversionRun& run) {
  MainWindowPort& port = run.Port;
  if (port.Ask(Question::SaveLeftover, std::string()) != Reply::Yes) return {};
  port.SetStatusText(msg::kStatusSavingRest);
  port.PumpEvents();
  for (;;) {
    // No title: the dialog keeps the one the output choice gave it.
    std::optional<std::string> path = port.ShowSaveDialog(std::nullopt);
    if (!path) return {};
    if (!Exists(*path)) return *path;
    const Reply reply = port.Ask(Question::OverwriteLeftover, *path);
    if (reply == Reply::Yes) return *path;
    if (reply == Reply::Cancel) return {};
  }
}

bool WriteLeftoverFile(ConversionRun& run, const std::string& path) {
  MainWindowPort& port = run.Port;
  if (IsInputFile(run, path)) {
    run.WriteError = msg::LeftoverIsInput(path);
    return false;
  }
  if (!run.LeftoverFile.Open(path, false)) {
    run.WriteError = msg::LeftoverNotSaved(path, run.LeftoverFile.ErrorText());
    return false;
  }
  port.SetScreenPointer(PointerKind::Hourglass);
  char chunk[kLeftoverChunk];
  bool read_failed = false;
  if (run.UnwrittenFrom >= 0) {
    // Writing the output failed while it held the output of these postings:
    // they come first, as the input has them. When the current posting's
    // output was among it, the input from there on is the leftover; else
    // the current posting follows as it stands, after its separator line.
    const int64_t end = run.CurrentUnwritten ? run.InFile.Offset() : run.PostingStart;
    for (int64_t at = run.UnwrittenFrom; at < end && !run.LeftoverFile.Failed();) {
      const size_t want = static_cast<size_t>(std::min<int64_t>(kLeftoverChunk, end - at));
      const size_t n = run.InFile.ReadAt(at, chunk, want);
      if (n < want) read_failed = true;
      if (n == 0) break;
      run.LeftoverFile.Write(chunk, n);
      at += static_cast<int64_t>(n);
      port.PumpEvents();
    }
    if (!run.CurrentUnwritten) run.LeftoverFile.WriteLine(run.Separator);
  }
  if (run.LineCount > 0 && !(run.UnwrittenFrom >= 0 && run.CurrentUnwritten)) {
    for (int i = 1; i <= run.LineCount; ++i)
      run.LeftoverFile.WriteLine(TrimBlanks(run.Posting.Line(i)));
    run.LeftoverFile.WriteLine(run.Separator);
  }
  while (!run.InFile.AtEnd() && !run.LeftoverFile.Failed()) {
    size_t n = run.InFile.Read(chunk, sizeof chunk);
    if (n == 0) break;
    run.BytesRead += static_cast<int64_t>(n);
    run.LeftoverFile.Write(chunk, n);
    port.PumpEvents();
    port.SetProgress(PercentRead(run));
  }
  read_failed = read_failed || run.InFile.Failed();
  bool written = run.LeftoverFile.Close();
  port.SetScreenPointer(PointerKind::Default);
  if (!written) {
    run.WriteError = msg::LeftoverNotSaved(path, run.LeftoverFile.ErrorText());
    return false;
  }
  if (read_failed) {
    run.WriteError = msg::LeftoverIncomplete(run.InputPath, path);
    return false;
  }
  return true;
}

void SaveLeftoverInput(ConversionRun& run) {
  MainWindowPort& port = run.Port;
  for (;;) {
    run.LeftoverPath = ChooseLeftoverFile(run);
    if (run.LeftoverPath.empty() || !IsInputFile(run, run.LeftoverPath)) break;
    port.Tell(Notice::LeftoverIsInput);
    port.PumpEvents();
  }
  if (!run.LeftoverPath.empty() && !WriteLeftoverFile(run, run.LeftoverPath)) {
    // What could not be saved is not silently lost: the user learns that the
    // leftover file is missing or incomplete.
    port.ShowMessage(run.WriteError, kButtonsOkExclamation, msg::kSaveErrorTitle);
  }
  run.LeftoverFile.Close();
  port.SetScreenPointer(PointerKind::Default);
}

void OfferLeftoverSave(ConversionRun& run) {
  MainWindowPort& port = run.Port;
  port.SetWindowPointer(PointerKind::Default);
  bool was_open = run.OutFile.IsOpen();
  if (!CloseOutput(run) && was_open) {
    run.WriteError = msg::OutputNotClosed(run.OutputPath, run.OutFile.ErrorText());
    port.ShowMessage(run.WriteError, kButtonsOkExclamation, msg::kWriteErrorTitle);
  }
  if (!run.InFile.IsOpen()) return;
  // Postings whose output the failed write lost are offered at the end of
  // the input too.
  if (!run.InFile.AtEnd() || run.UnwrittenFrom >= 0) {
    if (port.Ask(Question::SaveLeftoverAtExit, std::string()) == Reply::Yes) SaveLeftoverInput(run);
  }
  run.InFile.Close();
}

}  // namespace lw
