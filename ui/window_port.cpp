#include "ui/window_port.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "engine/port/messages.h"
#include "store/sqlite_ingredient_table.h"
#include "store/text_codec.h"
#include "ui/display_text.h"
#include "ui/ingredients_grid.h"
#include "ui/main_form.h"
#include "ui/setup_form.h"
#include "ui/view_form.h"

namespace lw {

namespace {

// The widgets that show the status texts, the progress, the recipe's fields
// and the controls' states are refreshed at most this often while a run is
// busy; what is set meanwhile waits. A refresh draws most of the window,
// which takes milliseconds: ten a second still read as a live display.
constexpr std::chrono::milliseconds kRefreshInterval{100};
// Pending events (the close box, a click) are taken at least this
// often while a run is busy: a person cannot tell the wait.
constexpr std::chrono::milliseconds kInputInterval{50};
// The engine calls PumpEvents for every line; the clock is read at every
// this many calls only, which is still well under a millisecond apart.
constexpr unsigned kPumpCallsPerClockRead = 128;

QMessageBox::Icon IconOf(int buttons) {
  switch (buttons & 0x70) {
    case 16:
      return QMessageBox::Critical;
    case 32:
      return QMessageBox::Question;
    case 48:
      return QMessageBox::Warning;
    case 64:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

WindowPort::WindowPort(MainForm& window, SetupForm& setup, SqliteIngredientTable& table)
    : window_(window), setup_(setup), table_(table) {
  flush_timer_.setSingleShot(true);
  flush_timer_.setInterval(kRefreshInterval);
  QObject::connect(&flush_timer_, &QTimer::timeout, &window_, [this] { FlushDisplay(); });
}

void WindowPort::BeginCommand() {
  ++command_depth_;
  pump_countdown_ = 1;
}

void WindowPort::EndCommand() {
  --command_depth_;
}

bool WindowPort::HoldDrawing() {
  // While a command runs, the window's drawing waits for the next refresh.
  if (command_depth_ > 0 && !draw_next_ && !exiting_) {
    drawing_held_ = true;
    return true;
  }
  draw_next_ = false;
  return false;
}

void WindowPort::ScheduleFlush() {
  // Once something waits, the timer runs until the refresh that shows it.
  if (display_dirty_) return;
  display_dirty_ = true;
  if (!flush_timer_.isActive()) flush_timer_.start();
}

void WindowPort::FlushDisplay() {
  next_flush_ = Clock::now() + kRefreshInterval;
  if (drawing_held_) {
    // The drawing held back since the last refresh happens now.
    drawing_held_ = false;
    draw_next_ = true;
    QCoreApplication::postEvent(&window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
  }
  if (!display_dirty_) return;
  display_dirty_ = false;
  ShowFieldTexts();
  ShowControlStates();
  window_.StatusPanel()->setText(ToDisplayMessage(status_text_));
  // The line just read: its posting's code is not decided yet.
  window_.LineSeePanel()->setText(ToDisplayMessage(line_see_text_));
  window_.ProgressBar1()->setValue(progress_);
}

void WindowPort::SetStatusText(const std::string& text) {
  status_text_ = text;
  ScheduleFlush();
}

void WindowPort::SetLineSeeText(const std::string& text) {
  line_see_text_ = text;
  ScheduleFlush();
}

void WindowPort::SetProgress(int percent) {
  progress_ = std::clamp(percent, 0, 100);
  ScheduleFlush();
}

void WindowPort::ProcessPending() {
  // Pending input (a click, the close box) is taken at least every
  // kInputInterval, which a person cannot tell from every call; the window
  // is drawn only at the refreshes (see HoldDrawing). Asking the event loop
  // and drawing after every line would cost a long run many times its
  // conversion time, and so would reading the clock at every call.
  const Clock::time_point now = Clock::now();
  if (now >= next_flush_) FlushDisplay();
  if (now < next_input_) return;
  next_input_ = now + kInputInterval;
  ++pump_depth_;
  QCoreApplication::processEvents();
  --pump_depth_;
}

void WindowPort::PumpEvents() {
  if (on_pump && on_pump()) {
    pump_countdown_ = 1;
    next_input_ = {};
  }
  // Most calls of a busy run end here (see ProcessPending).
  if (--pump_countdown_ > 0) return;
  pump_countdown_ = kPumpCallsPerClockRead;
  // A run the user has stopped takes no more events until it has returned;
  // the exit sequence runs to its end without taking other events.
  if (StopRequested() || exiting_ || ended_) return;
  ProcessPending();
}

int WindowPort::ShowMessage(const std::string& prompt, int buttons, const std::string& title) {
  table_.SyncModel();
  FlushDisplay();
  QMessageBox box(IconOf(buttons), title.empty() ? QString(kAppTitle) : ToDisplayMessage(title),
                  ToDisplayMessage(prompt), QMessageBox::NoButton, &window_);
  box.setObjectName("MessageBox");
  QList<QMessageBox::StandardButton> set;
  switch (buttons & 0x0F) {
    case 1:
      set = {QMessageBox::Ok, QMessageBox::Cancel};
      break;
    case 2:
      set = {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
      break;
    case 3:
      set = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
      break;
    case 4:
      set = {QMessageBox::Yes, QMessageBox::No};
      break;
    case 5:
      set = {QMessageBox::Retry, QMessageBox::Cancel};
      break;
    default:
      set = {QMessageBox::Ok};
      break;
  }
  for (auto b : set) box.addButton(b);
  // A box at least as wide as its title, so that the window manager need
  // not shorten the title ("No Ca…ound"); the frame's buttons take the rest.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    constexpr int kFrameButtons = 120;
    const int wanted = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kFrameButtons;
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  int default_index = (buttons & 0x300) >> 8;  // 256: the second, 512: the third
  if (default_index >= set.size()) default_index = 0;
  box.setDefaultButton(set[default_index]);
  box.exec();
  // Escape or the close box answers as the box's escape button does.
  auto* clicked = box.clickedButton();
  QMessageBox::StandardButton pressed =
      clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
  switch (pressed) {
    case QMessageBox::Ok:
      return kAnswerOk;
    case QMessageBox::Cancel:
      return kAnswerCancel;
    case QMessageBox::Abort:
      return 3;
    case QMessageBox::Retry:
      return 4;
    case QMessageBox::Ignore:
      return 5;
    case QMessageBox::Yes:
      return kAnswerYes;
    case QMessageBox::No:
      return kAnswerNo;
    default:
      break;
  }
  if (set.contains(QMessageBox::Cancel)) return kAnswerCancel;
  if (set.contains(QMessageBox::No)) return kAnswerNo;
  return kAnswerOk;
}

void WindowPort::SetWindowPointer(PointerKind kind) {
  // While a command runs, the pointer follows at the next refresh: the engine
  // switches it for every recipe, and each switch costs the window system.
  pointer_pending_ = kind;
  if (command_depth_ > 0)
    ScheduleFlush();
  else
    ShowControlStates();
}

void WindowPort::SetScreenPointer(PointerKind kind) {
  bool busy = kind == PointerKind::Hourglass;
  if (busy == screen_busy_) return;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
  screen_busy_ = busy;
}

void WindowPort::RestoreScreenPointer() {
  if (!screen_busy_) return;
  QApplication::restoreOverrideCursor();
  screen_busy_ = false;
}

QString WindowPort::ShownText(Field field) {
  return field == Field::DirectionBox ? window_.DirectionBox()->toPlainText()
                                      : window_.LineField(field)->text();
}

std::string WindowPort::GetFieldText(Field field) {
  FieldCache& cache = field_cache_[static_cast<int>(field)];
  if (cache.pending) return cache.bytes;
  const QString shown = ShownText(field);
  if (shown == cache.shown) return cache.bytes;
  EncodedText text = field == Field::DirectionBox ? FromDisplayLines(shown, cache.code)
                                                  : FromDisplay(shown, cache.code);
  return std::move(text.bytes);
}

std::optional<char32_t> WindowPort::UnwritableInFields() {
  for (int i = 0; i < 4; ++i) {
    const FieldCache& cache = field_cache_[i];
    if (cache.pending) continue;
    const QString shown = ShownText(static_cast<Field>(i));
    if (shown == cache.shown) continue;
    if (auto c = FirstUnwritable(shown, cache.code)) return c;
  }
  return std::nullopt;
}

void WindowPort::CheckTypedText(Field field) {
  FieldCache& cache = field_cache_[static_cast<int>(field)];
  if (cache.pending) return;
  const std::optional<char32_t> c = FirstUnwritable(ShownText(field), cache.code);
  if (c == cache.told) return;
  cache.told = c;
  if (c)
    ShowMessage(msg::UnwritableCharacter(CharacterName(*c), CodeName(cache.code)),
                kButtonsOkExclamation, msg::kUnwritableCharacterTitle);
}

bool WindowPort::RefuseUnwritable(bool writing) {
  FlushDisplay();
  for (int i = 0; i < 4; ++i) {
    const FieldCache& cache = field_cache_[i];
    const QString shown = ShownText(static_cast<Field>(i));
    if (shown == cache.shown) continue;
    const std::optional<char32_t> c = FirstUnwritable(shown, cache.code);
    if (!c) continue;
    const std::string name = CharacterName(*c);
    ShowMessage(writing ? msg::RecipeNotWrittenFor(name, CodeName(cache.code))
                        : msg::UnwritableCharacter(name, CodeName(cache.code)),
                kButtonsOkExclamation, msg::kUnwritableCharacterTitle);
    return true;
  }
  if (const std::optional<char32_t> c = window_.IngredientsBox()->UnwritableInEditor()) {
    const std::string name = CharacterName(*c);
    const std::string code = CodeName(code_ ? *code_ : TextCode::Windows1252);
    ShowMessage(
        writing ? msg::RecipeNotWrittenFor(name, code) : msg::UnwritableCharacter(name, code),
        kButtonsOkExclamation, msg::kUnwritableCharacterTitle);
    return true;
  }
  return false;
}

void WindowPort::AppendTypedText(Field field, const QString& text) {
  FlushDisplay();
  if (field == Field::DirectionBox) {
    QPlainTextEdit* box = window_.DirectionBox();
    box->setPlainText(box->toPlainText() + text);
  } else {
    QLineEdit* edit = window_.LineField(field);
    edit->setText(edit->text() + text);
    edit->setCursorPosition(0);
  }
  CheckTypedText(field);
}

void WindowPort::SetFieldText(Field field, const std::string& text) {
  SetFieldText(field, text, code_ ? *code_ : TextCode::Windows1252);
}

void WindowPort::SetFieldText(Field field, const std::string& text, TextCode code) {
  // While a command runs, the box receives the text at the next refresh: the
  // engine shows a recipe for every one it converts, and laying the boxes
  // out for each would cost a run more than its conversion.
  FieldCache& cache = field_cache_[static_cast<int>(field)];
  cache.bytes = text;
  // Decided now: the box may be filled only after the run has read on.
  cache.code = ShownCode(text, code);
  cache.pending = true;
  cache.told.reset();
  if (command_depth_ > 0)
    ScheduleFlush();
  else
    ShowFieldTexts();
}

void WindowPort::ShowRecipe(const Recipe& recipe) {
  SetFieldText(Field::TitleBox, recipe.title, recipe.code);
  SetFieldText(Field::CategoriesBox, recipe.categories, recipe.code);
  SetFieldText(Field::YieldBox, recipe.yield, recipe.code);
  SetFieldText(Field::DirectionBox, recipe.directions, recipe.code);
  // The grid edits the working table's rows.
  table_.SetTextCode(recipe.code);
  table_.ClearIngredients();
  for (const IngredientRow& row : recipe.ingredients) table_.AddIngredientRow(row);
}

void WindowPort::TakeEditedRecipe(Recipe& recipe) {
  recipe.title = GetFieldText(Field::TitleBox);
  recipe.categories = GetFieldText(Field::CategoriesBox);
  recipe.yield = GetFieldText(Field::YieldBox);
  recipe.directions = GetFieldText(Field::DirectionBox);
  recipe.ingredients = table_.ListIngredientRows();
}

void WindowPort::ShowFieldTexts() {
  for (int i = 0; i < 4; ++i) {
    FieldCache& cache = field_cache_[i];
    if (!cache.pending) continue;
    cache.pending = false;
    if (static_cast<Field>(i) == Field::DirectionBox) {
      QPlainTextEdit* box = window_.DirectionBox();
      box->setPlainText(ToDisplayLines(cache.bytes, cache.code));
      cache.shown = box->toPlainText();
    } else {
      QLineEdit* edit = window_.LineField(static_cast<Field>(i));
      edit->setText(ToDisplay(cache.bytes, cache.code));
      edit->setCursorPosition(0);
      cache.shown = edit->text();
    }
  }
}

void WindowPort::SetControlEnabled(Control control, bool on) {
  // While a command runs, the control takes its state at the next refresh:
  // the engine turns the recipe's controls on and off for every recipe, and
  // each change redraws the control.
  enabled_pending_[static_cast<int>(control)] = on;
  if (command_depth_ > 0)
    ScheduleFlush();
  else
    ShowControlStates();
}

void WindowPort::ShowControlStates() {
  for (int i = 0; i < kControlCount; ++i) {
    std::optional<bool>& on = enabled_pending_[i];
    if (!on) continue;
    QWidget* widget = window_.ControlWidget(static_cast<Control>(i));
    const bool wanted = *on;
    on.reset();
    widget->setEnabled(wanted);
  }
  if (pointer_pending_) {
    const bool busy = *pointer_pending_ == PointerKind::Hourglass;
    pointer_pending_.reset();
    if (busy != window_busy_) {
      window_busy_ = busy;
      if (busy)
        window_.setCursor(Qt::WaitCursor);
      else
        window_.unsetCursor();
    }
  }
}

bool WindowPort::IsEditRecipeChecked() {
  return window_.EditRecipe()->isChecked();
}
bool WindowPort::IsSkipEnabled() {
  return window_.skip_button_->isEnabled();
}
void WindowPort::SetSkipEnabled(bool on) {
  window_.skip_button_->setEnabled(on);
}
bool WindowPort::OptionOn(std::string_view key) {
  return setup_.OptionOn(key);
}

int WindowPort::NumberSetting(const std::string& key) {
  return setup_.NumberSetting(key);
}

void WindowPort::SetCaption(const std::string& text) {
  window_.setWindowTitle(ToDisplayMessage(text));
}

std::optional<std::string> WindowPort::FileDialog(bool save,
                                                  const std::optional<std::string>& title) {
  table_.SyncModel();
  FlushDisplay();
  if (title) window_.dialog_title_ = ToDisplayMessage(*title);
  window_.file_dialog_->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  window_.file_dialog_->setWindowTitle(window_.dialog_title_.isEmpty()
                                           ? (save ? msg::kDialogSaveTitle : msg::kDialogOpenTitle)
                                           : window_.dialog_title_);
  if (auto* name = window_.file_dialog_->findChild<QLineEdit*>("fileNameEdit")) name->clear();
  if (window_.file_dialog_->exec() != QDialog::Accepted) return std::nullopt;
  QStringList chosen = window_.file_dialog_->selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
  return PathBytes(chosen.first());
}

std::optional<std::string> WindowPort::ShowOpenDialog(const std::optional<std::string>& title) {
  if (chosen_input_) {
    // The title still carries over to the next dialog, as if this one had
    // been shown.
    if (title) window_.dialog_title_ = ToDisplayMessage(*title);
    std::optional<std::string> input = std::move(chosen_input_);
    chosen_input_.reset();
    return input;
  }
  return FileDialog(false, title);
}

std::optional<std::string> WindowPort::ShowSaveDialog(const std::optional<std::string>& title) {
  return FileDialog(true, title);
}

std::optional<std::string> WindowPort::ShowFolderDialog(const std::optional<std::string>& title) {
  // The common dialog, for folders only while it asks (a new folder is made
  // with its own button); its title carries over as for the files.
  QFileDialog* dialog = window_.file_dialog_;
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  std::optional<std::string> folder = FileDialog(false, title);
  dialog->setOption(QFileDialog::ShowDirsOnly, false);
  dialog->setFileMode(QFileDialog::AnyFile);
  return folder;
}

void WindowPort::ClearPostingView() {
  window_.View().ClearText();
}
void WindowPort::AppendPostingView(const std::string& text) {
  window_.View().AppendText(text);
}
void WindowPort::AppendPostingViewLine(std::string_view line) {
  window_.View().AppendLine(line);
}
std::string WindowPort::GetPostingViewText() {
  return window_.View().Text();
}

void WindowPort::DisableFileCommands() {
  for (QAction* button : window_.file_buttons_) button->setEnabled(false);
  window_.FileMenu()->menuAction()->setEnabled(false);
  window_.HelpMenu()->menuAction()->setEnabled(false);
}

void WindowPort::EnableFileCommands() {
  for (QAction* button : window_.file_buttons_) button->setEnabled(true);
  window_.FileMenu()->menuAction()->setEnabled(true);
  window_.HelpMenu()->menuAction()->setEnabled(true);
}

void WindowPort::DisableRecipeCommands() {
  window_.List1()->setEnabled(false);
  for (QAction* button : window_.recipe_buttons_) button->setEnabled(false);
  window_.HelpMenu()->menuAction()->setEnabled(false);
  enabled_pending_[static_cast<int>(Control::IngredientsBox)].reset();
  window_.IngredientsBox()->setEnabled(false);
  window_.Command1()->setEnabled(false);
  PumpEvents();
}

void WindowPort::EnableRecipeCommands() {
  // The recipe waits for the user: the grid shows its rows from now on.
  table_.HoldModel(false);
  window_.List1()->setEnabled(true);
  for (QAction* button : window_.recipe_buttons_) button->setEnabled(true);
  window_.HelpMenu()->menuAction()->setEnabled(true);
  enabled_pending_[static_cast<int>(Control::IngredientsBox)].reset();
  window_.IngredientsBox()->setEnabled(true);
  window_.Command1()->setEnabled(true);
  FlushDisplay();
  // The grid shows the recipe's rows from their top, wherever its current
  // row is.
  window_.IngredientsBox()->scrollToTop();
  recipe_shown_at_ = Clock::now();
  PumpEvents();
}

}  // namespace lw
