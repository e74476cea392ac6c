// The main window as the engine and the run control see it: the port on the
// window's widgets. While a command runs, what the engine sets (status texts,
// progress, the recipe's boxes, enabled states, the pointer) waits for the
// next refresh, at most every 100 ms, and pending events are taken at most
// every 50 ms: a run sets them for every line and every recipe, and showing
// each at once would cost it many times its conversion time.
#pragma once

#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/port/main_window_port.h"
#include "engine/text_code.h"

namespace lw {

class MainForm;
class SetupForm;
class SqliteIngredientTable;
enum class Field;

class WindowPort : public MainWindowPort {
 public:
  WindowPort(MainForm& window, SetupForm& setup, SqliteIngredientTable& table);

  // A command that may pump events runs between these two; they nest.
  void BeginCommand();
  void EndCommand();
  bool CommandRunning() const { return command_depth_ > 0; }
  // The window was closed while a command took events: the run stops where
  // it next takes events, and no further event is taken meanwhile.
  using MainWindowPort::RequestStop;
  // The exit sequence runs (it takes no other events), or the program ended.
  void SetExiting(bool on) { exiting_ = on; }
  void SetEnded() { ended_ = true; }
  // The posting code the boxes show a text in when no recipe says it.
  void SetCodeSource(const TextCode* code) { code_ = code; }
  // The next open dialog is answered with this path (the program's FILE).
  void ChooseInputOnce(const std::string& path) { chosen_input_ = path; }
  void ForgetChosenInput() { chosen_input_.reset(); }

  // Pushes the texts, progress and states that wait for the next refresh
  // now.
  void FlushDisplay();
  // True when a drawing of the window is to wait for the next refresh.
  bool HoldDrawing();

  // The bytes a box holds: the very bytes it was given while the user has
  // not changed its text, else the text read back in the box's code.
  // A text with a character the box's code cannot hold is no bytes: ask
  // UnwritableInFields first.
  std::string GetFieldText(Field field);
  // The first character of the boxes' texts that their code cannot hold.
  std::optional<char32_t> UnwritableInFields();
  // Tells the user at once of a character just typed that the box's code
  // cannot hold (once for each character that comes first in the box); the
  // text stays as typed.
  void CheckTypedText(Field field);
  // Says that the command (`writing`: the recipe's write) waits while a box
  // holds such a character; false when none does.
  bool RefuseUnwritable(bool writing);
  // Appends `text` (characters, as typed) to a box as if the user had typed
  // it, so that it is written in the box's code.
  void AppendTypedText(Field field, const QString& text);
  // The box's text as shown.
  QString ShownText(Field field);
  void SetFieldText(Field field, const std::string& text);
  void SetFieldText(Field field, const std::string& text, TextCode code);

  // Called at every event pump of the engine and the run control, before
  // the window looks at the clock; when it returns true, the pending events
  // are taken at this very pump. Tests act here at a chosen pump (close the
  // window in the middle of a run) instead of waiting for a moment that
  // depends on the machine's speed. The program leaves it empty.
  std::function<bool()> on_pump;

  // --- MainWindowPort ---
  void SetStatusText(const std::string& text) override;
  void SetLineSeeText(const std::string& text) override;
  void SetProgress(int percent) override;
  int ShowMessage(const std::string& prompt, int buttons,
                  const std::string& title = std::string()) override;
  void PumpEvents() override;
  void SetWindowPointer(PointerKind kind) override;
  void SetScreenPointer(PointerKind kind) override;
  void ShowRecipe(const Recipe& recipe) override;
  void TakeEditedRecipe(Recipe& recipe) override;
  void SetControlEnabled(Control control, bool on) override;
  bool IsEditRecipeChecked() override;
  bool IsSkipEnabled() override;
  void SetSkipEnabled(bool on) override;
  bool OptionOn(std::string_view key) override;
  int NumberSetting(const std::string& key) override;
  void SetCaption(const std::string& text) override;
  std::optional<std::string> ShowOpenDialog(const std::optional<std::string>& title) override;
  std::optional<std::string> ShowSaveDialog(const std::optional<std::string>& title) override;
  std::optional<std::string> ShowFolderDialog(const std::optional<std::string>& title) override;
  void ClearPostingView() override;
  void AppendPostingView(const std::string& text) override;
  void AppendPostingViewLine(std::string_view line) override;
  std::string GetPostingViewText() override;
  void DisableFileCommands() override;
  void EnableFileCommands() override;
  void DisableRecipeCommands() override;
  void EnableRecipeCommands() override;

  // When the paused recipe was put on screen (its fields shown, its
  // commands on).
  std::chrono::steady_clock::time_point RecipeShownAt() const { return recipe_shown_at_; }

  // Undoes the screen's busy pointer, if it shows (the program's end).
  void RestoreScreenPointer();

 private:
  using Clock = std::chrono::steady_clock;

  void ScheduleFlush();
  void ProcessPending();
  void ShowFieldTexts();
  void ShowControlStates();
  std::optional<std::string> FileDialog(bool save, const std::optional<std::string>& title);

  MainForm& window_;
  SetupForm& setup_;
  SqliteIngredientTable& table_;
  const TextCode* code_ = nullptr;
  std::optional<std::string> chosen_input_;  // the next open dialog's answer

  // What the field boxes were last given, so that a text the user did not
  // touch goes back as the very bytes it came from.
  struct FieldCache {
    std::string bytes;
    QString shown;
    TextCode code = TextCode::Windows1252;  // the code the box shows `bytes` in
    bool pending = false;                   // the box has not received `bytes` yet
    std::optional<char32_t> told;           // the unwritable character last told
  };
  FieldCache field_cache_[4];

  // Texts and progress wait here for the next refresh of the widgets.
  std::string status_text_;
  std::string line_see_text_;
  int progress_ = 0;
  bool display_dirty_ = false;
  QTimer flush_timer_;
  Clock::time_point next_flush_{};
  Clock::time_point next_input_{};
  // PumpEvents calls left before the clock is read again; a command's first
  // call reads it.
  unsigned pump_countdown_ = 1;

  // Enabled states and the window's pointer wait here for the refresh too.
  static constexpr int kControlCount = static_cast<int>(Control::IngredientsBox) + 1;
  std::optional<bool> enabled_pending_[kControlCount];
  std::optional<PointerKind> pointer_pending_;
  bool window_busy_ = false;  // the window shows the hourglass

  Clock::time_point recipe_shown_at_{};
  bool drawing_held_ = false;  // a drawing of the window waits for the refresh
  bool draw_next_ = false;     // the next drawing request is the refresh's
  bool screen_busy_ = false;   // the override cursor is set
  int command_depth_ = 0;      // commands running that may pump events
  int pump_depth_ = 0;         // inside processEvents
  bool exiting_ = false;       // the exit sequence is running
  bool ended_ = false;         // the program has ended
};

}  // namespace lw
