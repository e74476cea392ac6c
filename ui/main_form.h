// The main window: the recipe being converted in its fields, grid and
// directions box, the toolbar, menus, status bar and progress bar that drive
// a run, and the category list. The window lays out its widgets and ends the
// program; the port on its widgets is a WindowPort (ui/window_port.h) and
// the commands that drive a run go through a RunController
// (ui/run_controller.h).
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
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
#include "ui/run_controller.h"
#include "ui/window_port.h"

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

class MainForm : public QMainWindow {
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
  // A button pressed or its key typed. Enter and Skip are taken only once
  // the recipe they act on has been on screen for `least`: a second press
  // of a double click, or a key held, would otherwise act on the next recipe,
  // one the user never saw. The double-click time by default.
  void ButtonTriggered(const QString& key);
  void SetLeastRecipeShowTime(std::chrono::milliseconds least) { least_shown_ = least; }
  // Starts a conversion of `input` as Open does, with the file already
  // chosen (the program's FILE argument): the open dialog is skipped once,
  // and a missing file gets the usual "File not found!" and the dialog.
  void StartConversionOf(const std::string& input);
  // Closing the window: leftover offer, run end, categories saved, database
  // closed and compacted, program ended.
  void ExitSequence();
  // File, Exit: ends the program at once.
  void ExitAtOnce();

  // The bytes a box holds, and a box given its text (the category list adds
  // to the categories box this way); see WindowPort.
  std::string GetFieldText(Field field) { return port_.GetFieldText(field); }
  void SetFieldText(Field field, const std::string& text) { port_.SetFieldText(field, text); }

  // --- the window's parts, for the program's tests and screenshots ---
  QAction* Button(const QString& key) const;
  QMenu* FileMenu() const { return mnu_file_; }
  QMenu* HelpMenu() const { return mnu_help_; }
  QMenu* RecipeMenu() const { return mnu_recipe_; }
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
  ConversionRun& Run() { return controller_.Run(); }
  WindowPort& Port() { return port_; }
  // Pushes the texts and progress that wait for the next refresh now.
  void FlushDisplay() { port_.FlushDisplay(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class WindowPort;  // the port works the widgets

  void BuildMenus();
  void BuildToolbar();
  void BuildControls();
  void BuildFileDialog();
  void BuildTabOrder();
  // The controls in a client area larger than the one they are placed for.
  void PlaceControls();
  void ShowHelpContents();
  void ViewOriginalPosting();
  void Timer2Tick();
  void EndProgram();
  QLineEdit* LineField(Field field) const;
  QWidget* ControlWidget(Control control) const;
  // The CompressDirection command: the directions box as one paragraph.
  void CompactDirectionBox();

  std::string database_path_;
  QSettings& settings_;
  SetupForm& setup_;
  // Held from the load to the end of the exit sequence (compaction included),
  // so that a second window on the same file neither empties this window's
  // working rows nor compacts the file under it. Declared before the
  // database, so that it is released after the database has closed.
  DatabaseLock database_lock_;
  Database database_;
  WindowPort port_;
  RunController controller_;

  QHash<QString, QAction*> buttons_;  // the toolbar buttons by key
  // The enable sets' buttons, looked up once: a run switches them for every
  // recipe.
  std::vector<QAction*> file_buttons_;
  std::vector<QAction*> recipe_buttons_;
  QAction* skip_button_ = nullptr;
  QMenu* mnu_file_ = nullptr;
  QMenu* mnu_help_ = nullptr;
  QMenu* mnu_recipe_ = nullptr;
  // A control's place at the first size, and the shares of a larger
  // window's extra width and height by which it moves and grows.
  struct Growth {
    QWidget* widget;
    QRect base;
    double move_x, move_y, grow_w, grow_h;
  };
  std::vector<Growth> growth_;
  QPixmap backdrop_;
  std::chrono::milliseconds least_shown_{0};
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
  QTimer timer2_;
  QWidget* splash_ = nullptr;
  std::function<void()> end_program_;

  bool exiting_ = false;  // the exit sequence is running
  bool ended_ = false;
  bool loaded_ = false;
};

}  // namespace lw
