// The batch converter's user interface: answers every question the run asks
// from the command line's options, never pauses, and reports on standard
// error. A recipe that would wait for editing is listed for review by the
// converter from the checks it failed (cli/review_list.h).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/port/main_window_port.h"

namespace lw {

class ConsolePort : public MainWindowPort {
 public:
  struct Settings {
    std::string input;
    std::string output;
    bool append = false;     // an existing output is appended to
    bool overwrite = false;  // an existing output is emptied
    bool progress = false;   // draw a progress bar on standard error
    bool quiet = false;      // no completion message
    // Put before every message when a run converts several inputs, so that
    // each message names the input it is about; empty otherwise.
    std::string label;
    std::map<std::string, bool> switches;
    std::map<std::string, int> numbers;  // by key of kNumberSettings
  };

  ConsolePort(Settings settings, std::FILE* err);

  // Called when the run offers to save the unconverted rest of the input; the
  // question is then answered No, so the run itself saves nothing.
  std::function<void()> on_leftover_offer;

  bool LeftoverOffered() const { return leftover_offered_; }
  // A run ended by a fault of the program (reported with kRunEndErrorTitle).
  bool RunEndFailed() const { return run_end_failed_; }
  // Clears the progress bar's line, if one is drawn.
  void EndProgress();

  void SetStatusText(const std::string&) override {}
  void SetLineSeeText(const std::string&) override {}
  void SetProgress(int percent) override;
  int ShowMessage(const std::string& prompt, int buttons, const std::string& title) override;
  // Answered from the options: append or overwrite as the command line says;
  // the rest is never saved by the run itself (on_leftover_offer may).
  Reply Ask(Question question, const std::string& path) override;
  void Tell(Notice notice) override;
  // Listed for review from the recipe's failed checks instead.
  void CheckFailed(RecipeCheck) override {}
  void PumpEvents() override {}
  void SetWindowPointer(PointerKind) override {}
  void SetScreenPointer(PointerKind) override {}
  // Nothing to show, and nobody edits: the run's recipe is written as it
  // was extracted.
  void ShowRecipe(const Recipe&) override {}
  void TakeEditedRecipe(Recipe&) override {}
  void SetControlEnabled(Control, bool) override {}
  bool IsEditRecipeChecked() override { return false; }
  bool IsSkipEnabled() override { return skip_enabled_; }
  void SetSkipEnabled(bool on) override { skip_enabled_ = on; }
  bool OptionOn(std::string_view key) override;
  int NumberSetting(const std::string& key) override;
  void SetCaption(const std::string&) override {}
  std::optional<std::string> ShowOpenDialog(const std::optional<std::string>& title) override;
  std::optional<std::string> ShowSaveDialog(const std::optional<std::string>& title) override;
  void ClearPostingView() override {}
  void AppendPostingView(const std::string&) override {}
  void AppendPostingViewLine(std::string_view) override {}
  std::string GetPostingViewText() override { return {}; }
  bool ShowsLinesRead() override { return false; }
  void DisableFileCommands() override {}
  void EnableFileCommands() override {}
  void DisableRecipeCommands() override;
  void EnableRecipeCommands() override { skip_enabled_ = true; }

 private:
  void Print(const std::string& text);
  bool SwitchListed(std::string_view key) const;

  Settings settings_;
  std::FILE* err_;
  bool input_given_ = false;
  bool output_given_ = false;
  bool leftover_offered_ = false;
  bool run_end_failed_ = false;
  bool skip_enabled_ = false;
  // The switches as given (a key missing from it is off).
  std::vector<std::pair<std::string, bool>> switch_list_;
  int drawn_percent_ = -1;
};

}  // namespace lw
