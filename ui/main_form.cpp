#include "ui/main_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <cstdio>

#include "engine/port/messages.h"
#include "engine/text_helpers.h"
#include "run/file_choice.h"
#include "run/run_driver.h"
#include "run/run_end.h"
#include "ui/category_list.h"
#include "ui/display_text.h"
#include "ui/help_window.h"
#include "ui/ingredients_grid.h"
#include "ui/setup_form.h"
#include "ui/twips.h"
#include "ui/view_form.h"

namespace lw {

namespace {

using Clock = std::chrono::steady_clock;
// The widgets that show the status texts, the progress, the recipe's fields
// and the controls' states are refreshed at most this often while a run is
// busy; what is set meanwhile waits. A refresh draws most of the window,
// which takes milliseconds: ten a second still read as a live display.
constexpr std::chrono::milliseconds kRefreshInterval{100};
// Pending events (the close box, a click) are taken at least this
// often while a run is busy: a person cannot tell the wait.
constexpr std::chrono::milliseconds kInputInterval{50};
// The engine calls PumpEvents for every line, and for every character of the
// directions when it compacts them; the clock is read at every this many
// calls only, which is still well under a millisecond apart.
constexpr unsigned kPumpCallsPerClockRead = 128;

// Client area of the window, and the toolbar and status bar heights (twips).
constexpr int kClientWidth = 9255;
constexpr int kClientHeight = 6480;
constexpr int kToolbarHeight = 420;
constexpr int kStatusBarTop = 6210;
constexpr int kStatusPanelWidth = 3000;

struct ButtonInfo {
  const char* key;
  const char* tooltip;
  const char* picture;
  bool bar_after;
};

constexpr ButtonInfo kButtons[] = {
    {"OpenButton", msg::kOpenTip, "open", false},
    {"SetupButton", msg::kSetupTip, "setup", true},
    {"StopButton", msg::kStopTip, "stop", true},
    {"EnterButton", msg::kEnterTip, "enter", false},
    {"SkipButton", msg::kSkipTip, "skip", false},
    {"ViewButton", msg::kViewTip, "view", true},
    {"Insert", msg::kInsertTip, "insert", true},
    {"CompressDirection", msg::kCompressTip, "compress", true},
    {"AddNewCategory", msg::kAddCategoryTip, "addcategory", false},
    {"DeleteCategory", msg::kDeleteCategoriesTip, "deletecategory", true},
    {"HelpButton", msg::kHelpTip, "help", false},
};

// The file commands and the recipe commands by toolbar key.
constexpr const char* kFileButtons[] = {"OpenButton", "SetupButton", "HelpButton"};
constexpr const char* kRecipeButtons[] = {
    "StopButton", "SkipButton",     "EnterButton",    "ViewButton", "CompressDirection",
    "HelpButton", "AddNewCategory", "DeleteCategory", "Insert",     "SetupButton"};

// Places a label of the form: transparent, bold, its text ending at the
// right edge of its box; a text wider than the box grows to the left.
QLabel* FormLabel(QWidget* parent, const char* name, const char* text, QRect box) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setFont(LabelFont());
  label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  label->setAttribute(Qt::WA_TranslucentBackground);
  int needed = label->sizeHint().width();
  if (needed > box.width()) box.setLeft(box.right() + 1 - needed);
  label->setGeometry(box);
  return label;
}

// Rectangles of the form, given from the top of the client area; the
// controls sit below the toolbar.
QRect Place(int left, int top, int width, int height) {
  return TwipsRect(left, top - kToolbarHeight, width, height);
}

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

MainForm::MainForm(std::string database_path, QSettings& settings, SetupForm& setup,
                   QWidget* parent)
    : QMainWindow(parent),
      database_path_(std::move(database_path)),
      settings_(settings),
      setup_(setup),
      run_(*this, database_.Ingredients()) {
  setObjectName("MainForm");
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setWindowIcon(QIcon(":/ladlewix/icons/ladlewix.svg"));
  setWindowTitle(ToDisplayMessage(msg::StartCaption()));
  end_program_ = [] { QCoreApplication::quit(); };

  setup_.BindSeparator(&seperator);

  BuildMenus();
  BuildToolbar();
  BuildControls();
  BuildFileDialog();

  view_form_ = std::make_unique<ViewForm>(this);
  new_category_ = std::make_unique<NewCategory>(*list1_, *this, this);

  timer2_.setObjectName("Timer2");
  timer2_.setInterval(1000);
  timer2_.setSingleShot(true);
  connect(&timer2_, &QTimer::timeout, this, &MainForm::Timer2Tick);

  flush_timer_.setSingleShot(true);
  flush_timer_.setInterval(kRefreshInterval);
  connect(&flush_timer_, &QTimer::timeout, this, &MainForm::FlushDisplay);
}

MainForm::~MainForm() {
  // The grid shows the database's model: it goes before the database does.
  delete takeCentralWidget();
  delete file_dialog_;
  if (screen_busy_) QApplication::restoreOverrideCursor();
}

void MainForm::BuildMenus() {
  mnu_file_ = menuBar()->addMenu(msg::kFileMenu);
  mnu_file_->setObjectName("mnuFile");
  QAction* open = mnu_file_->addAction(msg::kOpenItem);
  open->setObjectName("mnuOpen");
  connect(open, &QAction::triggered, this, [this] { ToolbarClick("OpenButton"); });
  QAction* setup = mnu_file_->addAction(msg::kSetupItem);
  setup->setObjectName("mnuSetup");
  connect(setup, &QAction::triggered, this, [this] {
    setup_.FillSeparatorBox();
    setup_.exec();
  });
  QAction* exit = mnu_file_->addAction(msg::kExitItem);
  exit->setObjectName("mnuExit");
  connect(exit, &QAction::triggered, this, &MainForm::ExitAtOnce);

  mnu_help_ = menuBar()->addMenu(msg::kHelpMenu);
  mnu_help_->setObjectName("mnuHelp");
  QAction* contents = mnu_help_->addAction(msg::kContentsItem);
  contents->setObjectName("mnuContents");
  connect(contents, &QAction::triggered, this, [this] {
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &f1);
  });

  // F1 anywhere in the window opens the help at its contents.
  auto* f1 = new QAction(this);
  f1->setObjectName("HelpKey");
  f1->setShortcut(Qt::Key_F1);
  f1->setShortcutContext(Qt::WindowShortcut);
  connect(f1, &QAction::triggered, this, &MainForm::ShowHelpContents);
  addAction(f1);
}

void MainForm::BuildToolbar() {
  auto* toolbar = addToolBar("Toolbar1");
  toolbar->setObjectName("Toolbar1");
  toolbar->setMovable(false);
  toolbar->setFloatable(false);
  toolbar->toggleViewAction()->setEnabled(false);
  toolbar->setFixedHeight(Twips(kToolbarHeight));
  toolbar->setIconSize(QSize(20, 20));
  setContextMenuPolicy(Qt::NoContextMenu);
  // Without the SVG image plugin the buttons show their tooltips as text.
  const bool pictures = QImageReader::supportedImageFormats().contains("svg");
  toolbar->setToolButtonStyle(pictures ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
  for (const ButtonInfo& b : kButtons) {
    QAction* action =
        toolbar->addAction(QIcon(QString(":/ladlewix/icons/%1.svg").arg(b.picture)), b.tooltip);
    action->setObjectName(b.key);
    buttons_.insert(b.key, action);
    action->setToolTip(b.tooltip);
    connect(action, &QAction::triggered, this, [this, key = QString(b.key)] { ToolbarClick(key); });
    if (b.bar_after) toolbar->addSeparator();
  }
  for (const char* key : kFileButtons) file_buttons_.push_back(Button(key));
  for (const char* key : kRecipeButtons) recipe_buttons_.push_back(Button(key));
  skip_button_ = Button("SkipButton");
}

void MainForm::BuildControls() {
  auto* client = new QWidget(this);
  client->setObjectName("Client");
  client->setFixedSize(Twips(kClientWidth), Twips(kStatusBarTop - kToolbarHeight));
  QPalette palette = client->palette();
  QPixmap backdrop(":/ladlewix/icons/backdrop.svg");
  palette.setColor(QPalette::Window, QColor(192, 192, 192));
  if (!backdrop.isNull())
    palette.setBrush(QPalette::Window, QBrush(backdrop.scaled(client->size(), Qt::IgnoreAspectRatio,
                                                              Qt::SmoothTransformation)));
  client->setPalette(palette);
  client->setAutoFillBackground(true);
  setCentralWidget(client);

  FormLabel(client, "Label1_2", msg::kTitleLabel, Place(570, 510, 435, 195));
  FormLabel(client, "Label1_3", msg::kCategoriesLabel, Place(30, 810, 975, 195));
  FormLabel(client, "Label1_4", msg::kYieldLabel, Place(510, 1170, 495, 195));
  FormLabel(client, "Label1_5", msg::kIngredientsLabel, Place(0, 1440, 1005, 195));
  FormLabel(client, "Label1_6", msg::kDirectionsLabel, Place(90, 3270, 915, 195));
  FormLabel(client, "Label1_7", msg::kProgressLabel, Place(180, 5880, 825, 225));
  FormLabel(client, "Label1_8", msg::kEditRecipeLabel, Place(6360, 480, 2595, 225));

  auto line_field = [&](const char* name, QRect box) {
    auto* edit = new QLineEdit(client);
    edit->setObjectName(name);
    edit->setFont(FieldFont());
    edit->setGeometry(box);
    edit->setEnabled(false);
    return edit;
  };
  title_box_ = line_field("TitleBox", Place(1020, 450, 5295, 315));
  categories_box_ = line_field("CategoriesBox", Place(1020, 780, 5295, 315));
  yield_box_ = line_field("YieldBox", Place(1020, 1110, 5295, 315));

  grid_ = new IngredientsGrid(database_.Ingredients(), *this, client);
  grid_->GridModel().SetCodeSource([this] { return run_.PostingCode; });
  grid_->setGeometry(Place(1020, 1440, 5295, 1815));
  grid_->setEnabled(false);

  direction_box_ = new QPlainTextEdit(client);
  direction_box_->setObjectName("DirectionBox");
  direction_box_->setFont(FieldFont());
  direction_box_->setGeometry(Place(1020, 3270, 8235, 2595));
  direction_box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  direction_box_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QPalette white = direction_box_->palette();
  white.setColor(QPalette::Base, Qt::white);
  direction_box_->setPalette(white);
  direction_box_->setEnabled(false);

  progress_bar_ = new QProgressBar(client);
  progress_bar_->setObjectName("ProgressBar1");
  progress_bar_->setGeometry(Place(1020, 5880, 8205, 285));
  progress_bar_->setRange(0, 100);
  progress_bar_->setValue(0);
  progress_bar_->setTextVisible(false);

  edit_recipe_ = new QCheckBox(client);
  edit_recipe_->setObjectName("EditRecipe");
  edit_recipe_->setGeometry(Place(8970, 495, 255, 240));
  edit_recipe_->setChecked(false);

  command1_ = new QPushButton(msg::kAddToCategoryCaption, client);
  command1_->setObjectName("Command1");
  command1_->setFont(PlainFont());
  command1_->setGeometry(Place(6360, 780, 2835, 315));
  command1_->setAutoDefault(false);
  connect(command1_, &QPushButton::clicked, this,
          [this] { AppendSelectedCategories(*list1_, *this); });

  list1_ = new QListWidget(client);
  list1_->setObjectName("List1");
  list1_->setFont(PlainFont());
  list1_->setGeometry(Place(6360, 1110, 2835, 2010));
  list1_->setSelectionMode(QAbstractItemView::MultiSelection);
  list1_->setSortingEnabled(false);  // kept in order by AddCategorySorted
  list1_->setEnabled(false);

  status_panel_ = new QLabel(msg::kStatusAtDesign);
  status_panel_->setObjectName("Status");
  status_panel_->setFixedWidth(Twips(kStatusPanelWidth));
  status_panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  line_see_panel_ = new QLabel;
  line_see_panel_->setObjectName("LineSee");
  line_see_panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  line_see_panel_->setTextFormat(Qt::PlainText);
  status_panel_->setTextFormat(Qt::PlainText);
  statusBar()->setObjectName("StatusBar1");
  statusBar()->setSizeGripEnabled(false);
  statusBar()->setFixedHeight(Twips(kClientHeight - kStatusBarTop));
  statusBar()->addWidget(status_panel_);
  statusBar()->addWidget(line_see_panel_, 1);
  QFont small = PlainFont();
  status_panel_->setFont(small);
  line_see_panel_->setFont(small);

  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QAction* MainForm::Button(const QString& key) const {
  return buttons_.value(key, nullptr);
}

QAction* MainForm::MenuItem(const QString& name) const {
  return findChild<QAction*>(name);
}

bool MainForm::Load() {
  // 1. Centre on the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->geometry();
    QSize size = sizeHint();
    move(area.x() + (area.width() - size.width()) / 2,
         area.y() + (area.height() - size.height()) / 2);
  }
  // 2. Caption.
  setWindowTitle(ToDisplayMessage(msg::StartCaption()));
  // 3. The database and its working ingredient table, for this window alone.
  std::string error;
  std::string lock_error;
  const DatabaseLock::Outcome lock = database_lock_.Acquire(database_path_, &lock_error);
  if (lock == DatabaseLock::Outcome::InUse) {
    ShowMessage(lock_error, kButtonsOkExclamation);
    return false;
  }
  if (!database_.Open(database_path_, &error)) {
    database_lock_.Release();
    ShowMessage(error, kButtonsOkExclamation);
    return false;
  }
  // A lock file that cannot be made is most often the folder's fault, which
  // the database's own message names better; it is told only after that.
  if (lock != DatabaseLock::Outcome::Taken) {
    database_.CloseDatabase();
    ShowMessage(lock_error, kButtonsOkExclamation);
    return false;
  }
  database_.Ingredients().ClearIngredients();
  // 4. and 5.: the help opens from the resources; the Setup dialog exists.
  // 6. Controls and reference data.
  DisableRecipeCommands();
  Button("SetupButton")->setEnabled(true);
  ReferenceData reference;
  if (!database_.LoadReferenceData(reference, this, &error)) {
    ShowMessage(error, kButtonsOkExclamation);
    database_.CloseDatabase();
    return false;
  }
  run_.Words = std::move(reference.words);
  run_.Measures = std::move(reference.measures);
  run_.CategoryNames = reference.categories;
  for (const std::string& name : reference.categories) AddCategorySorted(*list1_, name);
  grid_->SetColumns();
  EnableFileCommands();
  // 7.
  EnableFileCommands();
  // 8. The settings.
  setup_.LoadMainSettings(seperator);
  // 10.
  SetStatusText(msg::kStatusIdle);
  FlushDisplay();
  PumpEvents();
  // 11.
  timer2_.start();
  // 12.
  if (list1_->count() == 0) command1_->setEnabled(false);
  loaded_ = true;
  return true;
}

void MainForm::Timer2Tick() {
  timer2_.stop();
  grid_->setColumnHidden(kIxColumn, true);
  grid_->setEnabled(false);
  grid_->ShowCurrentRow();
}

// --- commands ---

void MainForm::RunCommand(const std::function<void()>& command, bool converts) {
  ++command_depth_;
  pump_countdown_ = 1;
  // While recipes are converted the grid shows what it showed when the
  // command began; it catches up when the run pauses (EnableRecipeCommands),
  // before a message or dialog, and when the last command ends.
  if (converts) database_.Ingredients().HoldModel(true);
  try {
    command();
  } catch (const RunInterrupted&) {
    // The window was closed meanwhile and the exit sequence has run. Only
    // the outermost command throws (see ThrowIfInterrupted), so no exception
    // leaves this handler.
    --command_depth_;
    if (command_depth_ == 0) database_.Ingredients().HoldModel(false);
    EndProgram();
    return;
  }
  --command_depth_;
  if (command_depth_ == 0) database_.Ingredients().HoldModel(false);
  if (interrupted_ && command_depth_ == 0) {
    EndProgram();
    return;
  }
  FlushDisplay();
}

void MainForm::StartConversionOf(const std::string& input) {
  chosen_input_ = input;
  ToolbarClick("OpenButton");
  chosen_input_.reset();
}

void MainForm::ToolbarClick(const QString& key) {
  if (key == "OpenButton") {
    // Categories taken from a posting are spelled as the list holds them now.
    run_.CategoryNames = CategoryNames(*list1_);
    RunCommand([this] { StartConversion(run_); }, true);
  } else if (key == "SetupButton") {
    setup_.exec();
  } else if (key == "StopButton") {
    RunCommand([this] { FinishConversion(run_); }, true);
  } else if (key == "EnterButton") {
    RunCommand([this] { ContinueAfterEdit(run_); }, true);
  } else if (key == "SkipButton") {
    RunCommand([this] { SkipRecipe(run_); }, true);
  } else if (key == "ViewButton") {
    RunCommand([this] { ViewOriginalPosting(); });
  } else if (key == "Insert") {
    RunCommand([this] {
      database_.Ingredients().InsertIngredientRow(*this);
      grid_->ShowCurrentRow();
    });
  } else if (key == "HelpButton") {
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &f1);
  } else if (key == "CompressDirection") {
    RunCommand([this] { CompactDirectionBox(); });
  } else if (key == "AddNewCategory") {
    new_category_->OpenNewCategoryDialog();
  } else if (key == "DeleteCategory") {
    RunCommand([this] { DeleteSelectedCategories(*list1_, *this); });
  }
}

void MainForm::ViewOriginalPosting() {
  view_form_->ShowModal(run_.PostingCode);
  if (view_form_->ReConvert == -1) {
    database_.Ingredients().HoldModel(true);
    ReconvertPosting(run_);
  }
}

void MainForm::ShowHelpContents() {
  if (!help_) help_ = std::make_unique<HelpWindow>(this);
  help_->ShowContents();
}

bool MainForm::event(QEvent* event) {
  if (event->type() == QEvent::UpdateRequest) {
    // While a command runs, the window's drawing waits for the next refresh.
    if (command_depth_ > 0 && !draw_next_ && !exiting_) {
      drawing_held_ = true;
      return true;
    }
    draw_next_ = false;
  }
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    ShowHelpContents();
    return true;
  }
  return QMainWindow::event(event);
}

void MainForm::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  // The first paint of the main window ends the splash.
  if (splash_) {
    QWidget* splash = splash_;
    splash_ = nullptr;
    splash->close();
  }
}

// --- the end of the program ---

void MainForm::closeEvent(QCloseEvent* event) {
  if (ended_) {
    event->accept();
    return;
  }
  if (exiting_) {
    event->ignore();
    return;
  }
  ExitSequence();
  event->accept();
  // Closed while a command pumps events: that command leaves its run and
  // ends the program (PumpEvents throws once this handler has returned).
  if (command_depth_ > 0) {
    interrupted_ = true;
    pump_countdown_ = 1;
  } else {
    EndProgram();
  }
}

void MainForm::ExitSequence() {
  exiting_ = true;
  if (loaded_) {
    OfferLeftoverSave(run_);
    FinishConversion(run_);
    std::string error;
    if (!database_.SaveCategories(CategoryNames(*list1_), &error))
      ShowMessage(error, kButtonsOkExclamation);
    database_.CloseDatabase();
    if (!CompactDatabaseFile(database_path_, &error))
      std::fprintf(stderr, "ladlewix: %s\n", error.c_str());
    database_lock_.Release();
  }
  exiting_ = false;
}

void MainForm::ExitAtOnce() {
  // No leftover offer, no category save, no compaction; rows already stored
  // in the working table stay as they are.
  EndProgram();
}

void MainForm::EndProgram() {
  if (ended_) return;
  ended_ = true;
  if (screen_busy_) {
    QApplication::restoreOverrideCursor();
    screen_busy_ = false;
  }
  hide();
  if (splash_) splash_->close();
  if (end_program_) end_program_();
}

// --- MainWindowPort ---

void MainForm::ScheduleFlush() {
  // Once something waits, the timer runs until the refresh that shows it.
  if (display_dirty_) return;
  display_dirty_ = true;
  if (!flush_timer_.isActive()) flush_timer_.start();
}

void MainForm::FlushDisplay() {
  next_flush_ = Clock::now() + kRefreshInterval;
  if (drawing_held_) {
    // The drawing held back since the last refresh happens now.
    drawing_held_ = false;
    draw_next_ = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
  }
  if (!display_dirty_) return;
  display_dirty_ = false;
  ShowFieldTexts();
  ShowControlStates();
  status_panel_->setText(ToDisplay(status_text_));
  // The line just read: its posting's code is not decided yet.
  line_see_panel_->setText(ToDisplayMessage(line_see_text_));
  progress_bar_->setValue(progress_);
}

void MainForm::SetStatusText(const std::string& text) {
  status_text_ = text;
  ScheduleFlush();
}

void MainForm::SetLineSeeText(const std::string& text) {
  line_see_text_ = text;
  ScheduleFlush();
}

void MainForm::SetProgress(int percent) {
  progress_ = std::clamp(percent, 0, 100);
  ScheduleFlush();
}

void MainForm::ThrowIfInterrupted() const {
  // Only the command's own level throws; inside a nested processEvents the
  // close is still being handled.
  if (interrupted_ && pump_depth_ == 0) throw RunInterrupted{};
}

void MainForm::ProcessPending() {
  // Pending input (a click, the close box) is taken at least every
  // kInputInterval, which a person cannot tell from every call; the window
  // is drawn only at the refreshes (see event()). Asking the event loop and
  // drawing after every line would cost a long run many times its
  // conversion time, and so would reading the clock at every call.
  const Clock::time_point now = Clock::now();
  if (now >= next_flush_) FlushDisplay();
  if (now < next_input_) return;
  next_input_ = now + kInputInterval;
  ++pump_depth_;
  QCoreApplication::processEvents();
  --pump_depth_;
}

void MainForm::PumpEvents() {
  // Most calls of a busy run end here (see ProcessPending). A close of the
  // window is seen at the next call, which then throws.
  if (--pump_countdown_ > 0) return;
  pump_countdown_ = kPumpCallsPerClockRead;
  ThrowIfInterrupted();
  // The exit sequence runs to its end without taking other events.
  if (exiting_ || ended_) return;
  ProcessPending();
  ThrowIfInterrupted();
}

int MainForm::ShowMessage(const std::string& prompt, int buttons, const std::string& title) {
  database_.Ingredients().SyncModel();
  FlushDisplay();
  QMessageBox box(IconOf(buttons), title.empty() ? QString(kAppTitle) : ToDisplayMessage(title),
                  ToDisplayMessage(prompt), QMessageBox::NoButton, this);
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

void MainForm::SetWindowPointer(PointerKind kind) {
  // While a command runs, the pointer follows at the next refresh: the engine
  // switches it for every recipe, and each switch costs the window system.
  pointer_pending_ = kind;
  if (command_depth_ > 0)
    ScheduleFlush();
  else
    ShowControlStates();
}

void MainForm::SetScreenPointer(PointerKind kind) {
  bool busy = kind == PointerKind::Hourglass;
  if (busy == screen_busy_) return;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
  screen_busy_ = busy;
}

QLineEdit* MainForm::LineField(Field field) const {
  switch (field) {
    case Field::TitleBox:
      return title_box_;
    case Field::CategoriesBox:
      return categories_box_;
    case Field::YieldBox:
      return yield_box_;
    case Field::DirectionBox:
      return nullptr;
  }
  return nullptr;
}

std::string MainForm::GetFieldText(Field field) {
  FieldCache& cache = field_cache_[static_cast<int>(field)];
  if (cache.pending) return cache.bytes;
  QString shown =
      field == Field::DirectionBox ? direction_box_->toPlainText() : LineField(field)->text();
  if (shown == cache.shown) return cache.bytes;
  return field == Field::DirectionBox ? FromDisplayLines(shown, cache.code)
                                      : FromDisplay(shown, cache.code);
}

void MainForm::SetFieldText(Field field, const std::string& text) {
  SetFieldText(field, text, run_.PostingCode);
}

void MainForm::SetFieldText(Field field, const std::string& text, TextCode code) {
  // While a command runs, the box receives the text at the next refresh: the
  // engine shows a recipe for every one it converts, and laying the boxes
  // out for each would cost a run more than its conversion.
  FieldCache& cache = field_cache_[static_cast<int>(field)];
  cache.bytes = text;
  // Decided now: the box may be filled only after the run has read on.
  cache.code = ShownCode(text, code);
  cache.pending = true;
  if (command_depth_ > 0)
    ScheduleFlush();
  else
    ShowFieldTexts();
}

void MainForm::ShowRecipe(const Recipe& recipe) {
  SetFieldText(Field::TitleBox, recipe.title, recipe.code);
  SetFieldText(Field::CategoriesBox, recipe.categories, recipe.code);
  SetFieldText(Field::YieldBox, recipe.yield, recipe.code);
  SetFieldText(Field::DirectionBox, recipe.directions, recipe.code);
  // The grid edits the working table's rows.
  IngredientTable& table = database_.Ingredients();
  table.ClearIngredients();
  for (const IngredientRow& row : recipe.ingredients) table.AddIngredientRow(row);
}

void MainForm::TakeEditedRecipe(Recipe& recipe) {
  recipe.title = GetFieldText(Field::TitleBox);
  recipe.categories = GetFieldText(Field::CategoriesBox);
  recipe.yield = GetFieldText(Field::YieldBox);
  recipe.directions = GetFieldText(Field::DirectionBox);
  recipe.ingredients = database_.Ingredients().ListIngredientRows();
}

void MainForm::CompactDirectionBox() {
  SetWindowPointer(PointerKind::Hourglass);
  SetStatusText(msg::kStatusCompressing);
  SetControlEnabled(Control::DirectionBox, false);
  std::string text = GetFieldText(Field::DirectionBox);
  CompactText(text);
  SetFieldText(Field::DirectionBox, text);
  SetWindowPointer(PointerKind::Default);
  SetStatusText(msg::kStatusEditRecipe);
  SetControlEnabled(Control::DirectionBox, true);
  PumpEvents();
}

void MainForm::ShowFieldTexts() {
  for (int i = 0; i < 4; ++i) {
    FieldCache& cache = field_cache_[i];
    if (!cache.pending) continue;
    cache.pending = false;
    if (static_cast<Field>(i) == Field::DirectionBox) {
      direction_box_->setPlainText(ToDisplayLines(cache.bytes, cache.code));
      cache.shown = direction_box_->toPlainText();
    } else {
      QLineEdit* edit = LineField(static_cast<Field>(i));
      edit->setText(ToDisplay(cache.bytes, cache.code));
      edit->setCursorPosition(0);
      cache.shown = edit->text();
    }
  }
}

QWidget* MainForm::ControlWidget(Control control) const {
  switch (control) {
    case Control::TitleBox:
      return title_box_;
    case Control::CategoriesBox:
      return categories_box_;
    case Control::YieldBox:
      return yield_box_;
    case Control::DirectionBox:
      return direction_box_;
    case Control::IngredientsBox:
      return grid_;
  }
  return nullptr;
}

void MainForm::SetControlEnabled(Control control, bool on) {
  // While a command runs, the control takes its state at the next refresh:
  // the engine turns the recipe's controls on and off for every recipe, and
  // each change redraws the control.
  enabled_pending_[static_cast<int>(control)] = on;
  if (command_depth_ > 0)
    ScheduleFlush();
  else
    ShowControlStates();
}

void MainForm::ShowControlStates() {
  for (int i = 0; i < kControlCount; ++i) {
    std::optional<bool>& on = enabled_pending_[i];
    if (!on) continue;
    QWidget* widget = ControlWidget(static_cast<Control>(i));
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
        setCursor(Qt::WaitCursor);
      else
        unsetCursor();
    }
  }
}

bool MainForm::IsEditRecipeChecked() {
  return edit_recipe_->isChecked();
}
bool MainForm::IsSkipEnabled() {
  return skip_button_->isEnabled();
}
void MainForm::SetSkipEnabled(bool on) {
  skip_button_->setEnabled(on);
}
bool MainForm::OptionOn(std::string_view key) {
  return setup_.OptionOn(key);
}

int MainForm::NumberSetting(const std::string& key) {
  return setup_.NumberSetting(key);
}

void MainForm::SetCaption(const std::string& text) {
  setWindowTitle(ToDisplayMessage(text));
}

// Made with the window, before the database is opened: the dialog starts
// listing a folder as soon as it exists, and only from the moment its icon
// provider is set does it never open a file (ui/name_only_icons.h).
void MainForm::BuildFileDialog() {
  file_dialog_ = new QFileDialog(this);
  file_dialog_->setIconProvider(&file_icons_);
  file_dialog_->setObjectName("CommonDialog1");
  file_dialog_->setOption(QFileDialog::DontUseNativeDialog);
  file_dialog_->setOption(QFileDialog::DontConfirmOverwrite);
  file_dialog_->setNameFilter(msg::kDialogFilter);
  file_dialog_->setFileMode(QFileDialog::AnyFile);
}

std::optional<std::string> MainForm::FileDialog(bool save,
                                                const std::optional<std::string>& title) {
  database_.Ingredients().SyncModel();
  FlushDisplay();
  if (title) dialog_title_ = ToDisplayMessage(*title);
  file_dialog_->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  file_dialog_->setWindowTitle(dialog_title_.isEmpty()
                                   ? (save ? msg::kDialogSaveTitle : msg::kDialogOpenTitle)
                                   : dialog_title_);
  if (auto* name = file_dialog_->findChild<QLineEdit*>("fileNameEdit")) name->clear();
  if (file_dialog_->exec() != QDialog::Accepted) return std::nullopt;
  QStringList chosen = file_dialog_->selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
  return PathBytes(chosen.first());
}

std::optional<std::string> MainForm::ShowOpenDialog(const std::optional<std::string>& title) {
  if (chosen_input_) {
    // The title still carries over to the next dialog, as if this one had
    // been shown.
    if (title) dialog_title_ = ToDisplayMessage(*title);
    std::optional<std::string> input = std::move(chosen_input_);
    chosen_input_.reset();
    return input;
  }
  return FileDialog(false, title);
}

std::optional<std::string> MainForm::ShowSaveDialog(const std::optional<std::string>& title) {
  return FileDialog(true, title);
}

void MainForm::ClearPostingView() {
  view_form_->ClearText();
}
void MainForm::AppendPostingView(const std::string& text) {
  view_form_->AppendText(text);
}
void MainForm::AppendPostingViewLine(std::string_view line) {
  view_form_->AppendLine(line);
}
std::string MainForm::GetPostingViewText() {
  return view_form_->Text();
}

void MainForm::DisableFileCommands() {
  for (QAction* button : file_buttons_) button->setEnabled(false);
  mnu_file_->menuAction()->setEnabled(false);
  mnu_help_->menuAction()->setEnabled(false);
}

void MainForm::EnableFileCommands() {
  for (QAction* button : file_buttons_) button->setEnabled(true);
  mnu_file_->menuAction()->setEnabled(true);
  mnu_help_->menuAction()->setEnabled(true);
}

void MainForm::DisableRecipeCommands() {
  list1_->setEnabled(false);
  for (QAction* button : recipe_buttons_) button->setEnabled(false);
  mnu_help_->menuAction()->setEnabled(false);
  enabled_pending_[static_cast<int>(Control::IngredientsBox)].reset();
  grid_->setEnabled(false);
  command1_->setEnabled(false);
  PumpEvents();
}

void MainForm::EnableRecipeCommands() {
  // The recipe waits for the user: the grid shows its rows from now on.
  database_.Ingredients().HoldModel(false);
  list1_->setEnabled(true);
  for (QAction* button : recipe_buttons_) button->setEnabled(true);
  mnu_help_->menuAction()->setEnabled(true);
  enabled_pending_[static_cast<int>(Control::IngredientsBox)].reset();
  grid_->setEnabled(true);
  command1_->setEnabled(true);
  FlushDisplay();
  PumpEvents();
}

}  // namespace lw
