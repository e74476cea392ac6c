// The main window: the recipe being converted in its fields, grid and
// directions box, the toolbar, menus, status bar and progress bar that drive
// a run, and the category list. It is the program's MainWindowPort.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/run_state.h"
#include "store/database.h"
#include "store/database_lock.h"
#include "ui/name_only_icons.h"
#include "engine/port/main_window_port.h"

class QAction;
class QCheckBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSettings;

namespace lw {

class HelpWindow;
class IngredientsGrid;
class NewCategory;
class SetupForm;
class ViewForm;

// The four text boxes of the recipe, addressed by GetFieldText/SetFieldText.
enum class Field { TitleBox, CategoriesBox, YieldBox, DirectionBox };

// The keys of the toolbar buttons, left to right.
inline constexpr const char* kToolbarKeys[] = {
    "OpenButton",     "SetupButton",    "StopButton", "EnterButton",
    "SkipButton",     "ViewButton",     "Insert",     "CompressDirection",
    "AddNewCategory", "DeleteCategory", "HelpButton"};

class MainForm : public QMainWindow, public MainWindowPort {
  Q_OBJECT
 public:
  // `setup` is the Setup dialog the splash has loaded; the database file and
  // the settings store are the ones given (tests pass temporary ones).
  MainForm(std::string database_path, QSettings& settings, SetupForm& setup,
           QWidget* parent = nullptr);
  ~MainForm() override;

  // The load: database, reference tables, category list, settings. False
  // when the database could not be opened; the message has been shown.
  bool Load();

  // The splash window that the first paint closes.
  void SetSplash(QWidget* splash) { splash_ = splash; }
  // What ending the program does (the application's quit by default).
  void SetProgramEnd(std::function<void()> end) { end_program_ = std::move(end); }
  bool Ended() const { return ended_; }
  bool Loaded() const { return loaded_; }

  // The toolbar's click, dispatched on the button's key.
  void ToolbarClick(const QString& key);
  // Starts a conversion of `input` as Open does, with the file already
  // chosen (the program's FILE argument): the open dialog is skipped once,
  // and a missing file gets the usual "File not found!" and the dialog.
  void StartConversionOf(const std::string& input);
  // Closing the window: leftover offer, run end, categories saved, database
  // closed and compacted, program ended.
  void ExitSequence();
  // File, Exit: ends the program at once.
  void ExitAtOnce();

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
  void ClearPostingView() override;
  void AppendPostingView(const std::string& text) override;
  void AppendPostingViewLine(std::string_view line) override;
  std::string GetPostingViewText() override;
  void DisableFileCommands() override;
  void EnableFileCommands() override;
  void DisableRecipeCommands() override;
  void EnableRecipeCommands() override;

  // The bytes a box holds: the very bytes it was given while the user has
  // not changed its text, else the text read back in the box's code.
  std::string GetFieldText(Field field);
  // Gives a box its text, shown in the posting's code (the category list
  // adds to the categories box this way).
  void SetFieldText(Field field, const std::string& text);

  // --- the window's parts, for the program's tests and screenshots ---
  QAction* Button(const QString& key) const;
  QMenu* FileMenu() const { return mnu_file_; }
  QMenu* HelpMenu() const { return mnu_help_; }
  QAction* MenuItem(const QString& name) const;  // "mnuOpen", "mnuSetup", ...
  QLineEdit* TitleBox() const { return title_box_; }
  QLineEdit* CategoriesBox() const { return categories_box_; }
  QLineEdit* YieldBox() const { return yield_box_; }
  QPlainTextEdit* DirectionBox() const { return direction_box_; }
  IngredientsGrid* IngredientsBox() const { return grid_; }
  QCheckBox* EditRecipe() const { return edit_recipe_; }
  QListWidget* List1() const { return list1_; }
  QPushButton* Command1() const { return command1_; }
  QProgressBar* ProgressBar1() const { return progress_bar_; }
  QLabel* StatusPanel() const { return status_panel_; }
  QLabel* LineSeePanel() const { return line_see_panel_; }
  ViewForm& View() const { return *view_form_; }
  NewCategory& NewCategoryDialog() const { return *new_category_; }
  SetupForm& Setup() const { return setup_; }
  HelpWindow* Help() const { return help_.get(); }
  QTimer& Timer2() { return timer2_; }
  Database& Data1() { return database_; }
  ConversionRun& Run() { return run_; }
  // Pushes the texts and progress that wait for the next refresh now.
  void FlushDisplay();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Thrown by PumpEvents once the window has been closed during a run: the
  // run is left for good, and the command that started it ends the program.
  struct RunInterrupted {};

  void BuildMenus();
  void BuildToolbar();
  void BuildControls();
  void BuildFileDialog();
  // Runs a command that may start or resume engine work; one that converts
  // recipes holds the grid's model meanwhile.
  void RunCommand(const std::function<void()>& command, bool converts = false);
  void ProcessPending();
  void ThrowIfInterrupted() const;
  void ScheduleFlush();
  void ShowHelpContents();
  void ViewOriginalPosting();
  void Timer2Tick();
  void EndProgram();
  std::optional<std::string> FileDialog(bool save, const std::optional<std::string>& title);
  QLineEdit* LineField(Field field) const;
  void SetFieldText(Field field, const std::string& text, TextCode code);
  // The CompressDirection command: the directions box as one paragraph.
  void CompactDirectionBox();
  QWidget* ControlWidget(Control control) const;
  // Gives the controls the enabled states and the window the pointer that
  // wait for the refresh.
  void ShowControlStates();

  std::string database_path_;
  QSettings& settings_;
  SetupForm& setup_;
  // Held from the load to the end of the exit sequence (compaction included),
  // so that a second window on the same file neither empties this window's
  // working rows nor compacts the file under it. Declared before the
  // database, so that it is released after the database has closed.
  DatabaseLock database_lock_;
  Database database_;
  ConversionRun run_;

  QHash<QString, QAction*> buttons_;  // the toolbar buttons by key
  // The enable sets' buttons, looked up once: a run switches them for every
  // recipe.
  std::vector<QAction*> file_buttons_;
  std::vector<QAction*> recipe_buttons_;
  QAction* skip_button_ = nullptr;
  QMenu* mnu_file_ = nullptr;
  QMenu* mnu_help_ = nullptr;
  QLineEdit* title_box_ = nullptr;
  QLineEdit* categories_box_ = nullptr;
  QLineEdit* yield_box_ = nullptr;
  QPlainTextEdit* direction_box_ = nullptr;
  IngredientsGrid* grid_ = nullptr;
  QCheckBox* edit_recipe_ = nullptr;
  QListWidget* list1_ = nullptr;
  QPushButton* command1_ = nullptr;
  QProgressBar* progress_bar_ = nullptr;
  QLabel* status_panel_ = nullptr;
  QLabel* line_see_panel_ = nullptr;
  std::unique_ptr<ViewForm> view_form_;
  std::unique_ptr<NewCategory> new_category_;
  std::unique_ptr<HelpWindow> help_;
  // The dialog asks this provider, which never opens a file (see
  // ui/name_only_icons.h); the destructor deletes the dialog before it.
  NameOnlyIconProvider file_icons_;
  QFileDialog* file_dialog_ = nullptr;
  QString dialog_title_;
  std::optional<std::string> chosen_input_;  // the next open dialog's answer
  QTimer timer2_;
  QWidget* splash_ = nullptr;
  std::function<void()> end_program_;

  // What the field boxes were last given, so that a text the user did not
  // touch goes back as the very bytes it came from.
  struct FieldCache {
    std::string bytes;
    QString shown;
    TextCode code = TextCode::Windows1252;  // the code the box shows `bytes` in
    bool pending = false;                   // the box has not received `bytes` yet
  };
  void ShowFieldTexts();
  FieldCache field_cache_[4];

  // Texts and progress wait here for the next refresh of the widgets.
  std::string status_text_;
  std::string line_see_text_;
  int progress_ = 0;
  bool display_dirty_ = false;
  QTimer flush_timer_;
  std::chrono::steady_clock::time_point next_flush_{};
  std::chrono::steady_clock::time_point next_input_{};
  // PumpEvents calls left before the clock is read again; a command's first
  // call reads it, and so does the first call after the window was closed.
  unsigned pump_countdown_ = 1;

  // Enabled states and the window's pointer wait here for the refresh too.
  static constexpr int kControlCount = static_cast<int>(Control::IngredientsBox) + 1;
  std::optional<bool> enabled_pending_[kControlCount];
  std::optional<PointerKind> pointer_pending_;
  bool window_busy_ = false;  // the window shows the hourglass

  bool drawing_held_ = false;  // a drawing of the window waits for the refresh
  bool draw_next_ = false;     // the next drawing request is the refresh's
  bool screen_busy_ = false;   // the override cursor is set
  int command_depth_ = 0;      // commands running that may pump events
  int pump_depth_ = 0;         // inside processEvents
  bool exiting_ = false;       // the exit sequence is running
  bool interrupted_ = false;   // the window was closed during a command
  bool ended_ = false;
  bool loaded_ = false;
};

}  // namespace lw
