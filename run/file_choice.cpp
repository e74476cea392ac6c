#include "run/file_choice.h"

#include <optional>

#include "engine/run_state.h"
#include "engine/text_helpers.h"
#include "store/ingredient_table.h"
#include "ui/port/main_window_port.h"

namespace lw {

namespace {

constexpr const char* kCrLf = "\r\n";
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
  MainWindowPort& port = *run.Port;
  run.Cancelled = false;
  run.StopForEdit = 0;
  port.SetWindowPointer(PointerKind::Hourglass);
  run.BytesRead = 0;
  run.LinesRead = 0;

  run.InputPath = ChooseInputFile(run);
  if (run.Cancelled) return;
  run.OutputPath = ChooseOutputFile(run);
  if (run.Cancelled) return;
  port.PumpEvents();

  port.DisableFileCommands();
  port.SetStatusText("Opening Files...");
  run.Ingredients->ClearIngredients();
  port.SetControlEnabled(Control::IngredientsBox, false);
  port.PumpEvents();

  bool opened = run.InFile.Open(run.InputPath);
  // The output is checked once more against the input right before it is
  // opened: creating it anew would empty the input file.
  if (opened && IsInputFile(run, run.OutputPath)) opened = false;
  if (opened) {
    run.InputLength = run.InFile.Length();
    opened = run.OutFile.Open(run.OutputPath, run.OutputMode == 1);
  }
  if (!opened) {
    port.SetStatusText("Select file for Conversion...");
    port.EnableFileCommands();
    port.PumpEvents();
    run.OutFile.Close();
    run.InFile.Close();
    run.Cancelled = true;
    return;
  }
  port.SetCaption(std::string(kAppTitle) + " v" + kAppVersion + " - " + run.InputPath);
}

std::string ChooseInputFile(ConversionRun& run) {
  MainWindowPort& port = *run.Port;
  std::optional<std::string> title = "Select the file to convert";
  for (;;) {
    std::optional<std::string> path = port.ShowOpenDialog(title);
    title.reset();
    if (!path) {
      run.Cancelled = true;
      return {};
    }
    if (Exists(*path)) return *path;
    port.ShowMessage("File not found!", kButtonsOkExclamation, "File Open Error");
  }
}

std::string ChooseOutputFile(ConversionRun& run) {
  MainWindowPort& port = *run.Port;
  std::optional<std::string> title = "Select file to save converted recipes to";
  for (;;) {
    std::optional<std::string> path = port.ShowSaveDialog(title);
    title.reset();
    if (!path) {
      run.Cancelled = true;
      return {};
    }
    if (IsInputFile(run, *path)) {
      port.ShowMessage(
          "You can not save to the file that you wish to convert! Please select another file.",
          kButtonsOk);
      continue;
    }
    if (Exists(*path)) {
      int answer = port.ShowMessage(
          *path + " already exists! Do you want to append new recipes to this file?",
          kButtonsYesNoCancelQuestion, "File Exists");
      if (answer == kAnswerYes) {
        run.OutputMode = 1;
        return *path;
      }
      answer = port.ShowMessage("Do you want to overwrite it?", kButtonsYesNoCancelQuestion,
                                "File exists");
      if (answer == kAnswerYes) {
        run.OutputMode = 2;
        return *path;
      }
      continue;
    }
    run.OutputMode = 2;
    return *path;
  }
}

std::string ChooseLeftoverFile(ConversionRun& run) {
  MainWindowPort& port = *run.Port;
  if (port.ShowMessage(kLeftoverQuestion, kButtonsYesNo) != kAnswerYes) return {};
  port.SetStatusText("Saving Remaining posts....");
  port.PumpEvents();
  for (;;) {
    // No title: the dialog keeps the one the output choice gave it.
    std::optional<std::string> path = port.ShowSaveDialog(std::nullopt);
    if (!path) return {};
    if (!Exists(*path)) return *path;
    int answer =
        port.ShowMessage(*path + " already exists!" + kCrLf + "Do you want to overwrite it?",
                         kButtonsYesNoCancelQuestion, "File exists");
    if (answer == kAnswerYes) return *path;
    if (answer == kAnswerCancel) return {};
  }
}

bool WriteLeftoverFile(ConversionRun& run, const std::string& path) {
  MainWindowPort& port = *run.Port;
  if (IsInputFile(run, path)) {
    run.WriteError =
        "The remaining posts can not be saved to " + path + ": it is the file being converted.";
    return false;
  }
  if (!run.OutFile.Open(path, false)) {
    run.WriteError =
        "The remaining posts could not be saved to " + path + ": " + run.OutFile.ErrorText();
    return false;
  }
  port.SetScreenPointer(PointerKind::Hourglass);
  if (run.LineCount > 0) {
    for (int i = 1; i <= run.LineCount; ++i) run.OutFile.WriteLine(TrimBlanks(run.Posting.Line(i)));
    run.OutFile.WriteLine(run.Separator);
  }
  char chunk[kLeftoverChunk];
  while (!run.InFile.AtEnd() && !run.OutFile.Failed()) {
    size_t n = run.InFile.Read(chunk, sizeof chunk);
    if (n == 0) break;
    run.BytesRead += static_cast<int64_t>(n);
    run.OutFile.Write(chunk, n);
    port.PumpEvents();
    port.SetProgress(PercentRead(run));
  }
  bool read_failed = run.InFile.Failed();
  bool written = run.OutFile.Close();
  port.SetScreenPointer(PointerKind::Default);
  if (!written) {
    run.WriteError =
        "The remaining posts could not be saved to " + path + ": " + run.OutFile.ErrorText();
    return false;
  }
  if (read_failed) {
    run.WriteError = "The rest of " + run.InputPath + " could not be read; " + path +
                     " holds only part of the remaining posts.";
    return false;
  }
  return true;
}

void SaveLeftoverInput(ConversionRun& run) {
  MainWindowPort& port = *run.Port;
  for (;;) {
    run.OutputPath = ChooseLeftoverFile(run);
    if (run.OutputPath.empty() || !IsInputFile(run, run.OutputPath)) break;
    port.ShowMessage("You can not use the same file!", kButtonsOk);
    port.PumpEvents();
  }
  if (!run.OutputPath.empty() && !WriteLeftoverFile(run, run.OutputPath)) {
    // What could not be saved is not silently lost: the user learns that the
    // leftover file is missing or incomplete.
    port.ShowMessage(run.WriteError, kButtonsOkExclamation, "Save Error");
  }
  run.OutFile.Close();
  port.SetScreenPointer(PointerKind::Default);
}

void OfferLeftoverSave(ConversionRun& run) {
  MainWindowPort& port = *run.Port;
  port.SetWindowPointer(PointerKind::Default);
  bool was_open = run.OutFile.IsOpen();
  if (!run.OutFile.Close() && was_open) {
    run.WriteError = "The converted recipes could not be written to " + run.OutputPath + ": " +
                     run.OutFile.ErrorText();
    port.ShowMessage(run.WriteError, kButtonsOkExclamation, "Write Error");
  }
  if (!run.InFile.IsOpen()) return;
  if (!run.InFile.AtEnd()) {
    int answer = port.ShowMessage(std::string("Would you like to save the remaining") + kCrLf +
                                      "unconverted recipes to a different file?",
                                  kButtonsYesNo, "Save Remaining Unconverted Recipes");
    if (answer == kAnswerYes) SaveLeftoverInput(run);
  }
  run.InFile.Close();
}

}  // namespace lw
