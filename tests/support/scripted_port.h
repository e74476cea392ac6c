// A MainWindowPort for tests: records what the engine did and answers message
// boxes and file dialogs from a script.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/port/main_window_port.h"

namespace lw::test {

struct ShownMessage {
  std::string prompt;
  int buttons = 0;
  std::string title;  // as passed (empty: the application title was shown)
};

struct ShownDialog {
  bool save = false;
  std::string title;  // the title in force when it showed
};

class ScriptedPort : public MainWindowPort {
 public:
  // The switches start at the defaults of `table`.
  explicit ScriptedPort(const SwitchTable& table = kSwitchTable);

  // --- script ---
  // Answers for the next message boxes, in order. When none is queued, a box
  // with buttons 0 or 48 is answered OK and any other box `default_answer`.
  std::deque<int> answers;
  int default_answer = kAnswerNo;
  // Paths (or nullopt for Cancel) for the next file dialogs, in order. When
  // none is queued the dialog is cancelled.
  std::deque<std::optional<std::string>> dialog_paths;
  std::map<std::string, bool> options;  // the switch table's defaults
  std::map<std::string, int> numbers;   // the numeric settings' defaults
  bool edit_recipe_checked = false;
  // Called from PumpEvents, if set (to tick EditRecipe mid-run, for example).
  std::function<void()> on_pump;

  // --- record ---
  std::vector<std::string> status_texts;
  std::string line_see;
  int line_see_count = 0;
  std::vector<int> progress;
  std::vector<ShownMessage> messages;
  std::vector<ShownDialog> dialogs;
  // The recipe last shown; TakeEditedRecipe hands it back, so a test edits
  // the waiting recipe here as a user would in the window.
  Recipe shown;
  int recipes_shown = 0;
  std::map<Control, bool> enabled;
  std::vector<std::string> calls;  // enable sets, pointer changes, caption ...
  std::string posting_view;
  std::string caption;
  bool skip_enabled = false;
  int pumps = 0;
  PointerKind window_pointer = PointerKind::Default;
  PointerKind screen_pointer = PointerKind::Default;
  std::string dialog_title;  // shared by both file dialogs

  // Convenience: the texts of every message shown, in order.
  std::vector<std::string> MessagePrompts() const;
  const std::string& LastStatus() const;

  void SetStatusText(const std::string& text) override;
  void SetLineSeeText(const std::string& text) override;
  void SetProgress(int percent) override;
  int ShowMessage(const std::string& prompt, int buttons, const std::string& title) override;
  void PumpEvents() override;
  void SetWindowPointer(PointerKind kind) override;
  void SetScreenPointer(PointerKind kind) override;
  void ShowRecipe(const Recipe& recipe) override;
  void TakeEditedRecipe(Recipe& recipe) override;
  void SetControlEnabled(Control control, bool on) override;
  bool IsEditRecipeChecked() override { return edit_recipe_checked; }
  bool IsSkipEnabled() override { return skip_enabled; }
  void SetSkipEnabled(bool on) override;
  bool OptionOn(std::string_view key) override;
  int NumberSetting(const std::string& key) override;
  void SetCaption(const std::string& text) override;
  std::optional<std::string> ShowOpenDialog(const std::optional<std::string>& title) override;
  std::optional<std::string> ShowSaveDialog(const std::optional<std::string>& title) override;
  void ClearPostingView() override { posting_view.clear(); }
  void AppendPostingView(const std::string& text) override { posting_view += text; }
  std::string GetPostingViewText() override { return posting_view; }
  void DisableFileCommands() override;
  void EnableFileCommands() override;
  void DisableRecipeCommands() override;
  void EnableRecipeCommands() override;

 private:
  std::optional<std::string> Dialog(bool save, const std::optional<std::string>& title);
};

}  // namespace lw::test
