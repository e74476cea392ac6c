// Shared pieces of the window tests: a private home folder, the real windows
// on temporary files, and an answerer for the modal boxes and file dialogs
// that the windows show.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/sql_text.h"
#include "tests/support/files.h"
#include "ui/main_form.h"
#include "ui/setup_form.h"

// The windows' pictures and help page live in a static library's resources.
inline void InitWindowResources() {
  Q_INIT_RESOURCE(ladlewix);
}

namespace lw::uitest {

// Points HOME and the XDG folders at a temporary folder before the
// application starts, so that nothing a test does (the file dialog's own
// state included) reaches the user's settings.
inline int RunTests(QObject& tests, int argc, char** argv) {
  QTemporaryDir home;
  for (const char* var :
       {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
    qputenv(var, home.path().toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  InitWindowResources();
  return QTest::qExec(&tests, argc, argv);
}

// What the answerer saw of a modal box.
struct SeenBox {
  QString title;
  QString text;
};

// Answers the modal widgets that show up, in order, from a script. A modal
// widget with no step left is cancelled (Escape), and the test fails.
class ModalAnswerer : public QObject {
 public:
  using Step = std::function<void(QWidget*)>;

  ModalAnswerer() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    timer_.start();
  }

  // Presses the message box button.
  void Box(QMessageBox::StandardButton button) {
    steps_.push_back([this, button](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box) return Unexpected(w, "a message box");
      boxes.push_back({box->windowTitle(), box->text()});
      // A box without that button is not the box the test expected: the
      // test fails on it (Unexpected) instead of the binary crashing.
      QAbstractButton* pressed = box->button(button);
      if (!pressed) return Unexpected(w, "a box with the button asked for");
      pressed->click();
    });
  }
  // Types a path into the file dialog and accepts it; `accepted` runs once
  // the dialog has taken the path.
  void File(const QString& path, std::function<void()> accepted = {}) {
    steps_.push_back([this, path, accepted](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog) return Unexpected(w, "a file dialog");
      dialog_titles.push_back(dialog->windowTitle());
      // Go to the folder and type the whole path. Typing lets the dialog
      // select a matching entry of whatever folder its list shows at that
      // moment (it fills the list in the background), and a selected entry
      // wins over the typed text; so the selection is cleared before the
      // accept, which then takes the typed path as it stands.
      QFileInfo target(path);
      dialog->setDirectory(target.absolutePath());
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(target.absoluteFilePath());
      if (auto* list = dialog->findChild<QListView*>("listView"))
        list->selectionModel()->clearSelection();
      static_cast<QDialog*>(dialog)->accept();
      if (accepted && !dialog->isVisible()) accepted();
    });
  }
  void CancelFile() {
    steps_.push_back([this](QWidget* w) {
      dialog_titles.push_back(w->windowTitle());
      static_cast<QDialog*>(w)->reject();
    });
  }
  // Any other action on the modal widget.
  void Do(Step step) { steps_.push_back(std::move(step)); }

  bool Done() const { return steps_.empty(); }
  // The modal widgets that came without a step, for failure messages.
  QString Unexpected() const {
    QStringList all(unexpected.begin(), unexpected.end());
    QStringList seen;
    for (const SeenBox& b : boxes) seen << b.text;
    for (const QString& t : dialog_titles) seen << "[" + t + "]";
    return all.join("; ") + " | seen: " + seen.join("; ");
  }

  std::vector<SeenBox> boxes;
  std::vector<QString> dialog_titles;
  std::vector<QString> unexpected;

 private:
  void Poll() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    // A file dialog may still be busy listing its folder and refuse the
    // first accept; the same step then acts on it again.
    if (w == last_widget_ && last_step_ && last_step_is_file_) {
      if (++retries_ > 100) {  // never hang: give up and say so
        unexpected.push_back("a file dialog that refused every accept");
        static_cast<QDialog*>(w)->reject();
        return;
      }
      last_step_(w);
      if (!w->isVisible()) last_widget_ = nullptr;
      return;
    }
    if (steps_.empty()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      unexpected.push_back(box ? box->text() : w->windowTitle());
      if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
      return;
    }
    retries_ = 0;
    last_step_ = std::move(steps_.front());
    steps_.pop_front();
    last_widget_ = w;
    last_step_is_file_ = qobject_cast<QFileDialog*>(w) != nullptr;
    last_step_(w);
    if (!w->isVisible()) last_widget_ = nullptr;
  }
  void Unexpected(QWidget* w, const char* wanted) {
    auto* box = qobject_cast<QMessageBox*>(w);
    unexpected.push_back(
        QString("%1 instead of %2").arg(box ? box->text() : w->windowTitle(), wanted));
    if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
  }

  QTimer timer_;
  std::deque<Step> steps_;
  QWidget* last_widget_ = nullptr;
  Step last_step_;
  bool last_step_is_file_ = false;
  int retries_ = 0;
};

// The real main window on a database and a settings file in a temporary
// folder, loaded as at start.
struct Program {
  QTemporaryDir dir;
  std::unique_ptr<QSettings> settings;
  std::unique_ptr<SetupForm> setup;
  std::unique_ptr<MainForm> window;
  bool ended = false;

  Program() {
    settings = std::make_unique<QSettings>(dir.filePath("LadleWix.conf"), QSettings::IniFormat);
    setup = std::make_unique<SetupForm>(*settings);
    Start();
  }

  QString DatabasePath() const { return dir.filePath("Ladlewix.mdb"); }
  QString Path(const QString& name) const { return dir.filePath(name); }

  // A new window on the same files, as at the next start of the program.
  void Start() {
    window.reset();
    ended = false;
    setup->LoadSplashSettings();
    window = std::make_unique<MainForm>(DatabasePath().toStdString(), *settings, *setup);
    window->SetProgramEnd([this] { ended = true; });
    // The tests press Enter and Skip as soon as a recipe pauses; the test of
    // the double click sets the wait it shows.
    window->SetLeastRecipeShowTime(std::chrono::milliseconds(0));
    if (!window->Load()) qWarning("the main window did not load");
    window->show();
    QApplication::processEvents();
  }
};

// The files of tests/support/files.h, on the windows' paths and bytes.
// Three postings: the first has neither title nor categories, so it pauses
// with two notices; the other two convert on their own unless "Edit Recipe"
// is ticked.
inline const QByteArray kThreePostings =
    "From: a@b.example\r\nSubject: test\r\n\r\nhere is one i like\r\n\r\n"
    "1 c flour\r\n2 ts salt\r\n1 lg egg\r\n\r\nMix well and bake at 350 for an hour.\r\n"
    "========\r\n"
    "CHOCOLATE CAKE\r\n\r\nCategories: Desserts\r\nYield: 8 servings\r\n\r\n"
    "2 c sugar\r\n1 c cocoa\r\n\r\nStir and bake.\r\n"
    "========\r\n"
    "PEACH PIE\r\n\r\nCategories: Pies\r\nYield: 6 servings\r\n\r\n"
    "4 c peaches\r\n1 c sugar\r\n\r\nFill and bake.\r\n";

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  test::WriteBytes(QFile::encodeName(path).toStdString(), bytes.toStdString());
}

inline QByteArray ReadFile(const QString& path) {
  return QByteArray::fromStdString(test::ReadBytes(QFile::encodeName(path).toStdString()));
}

// INGREDIENT as a connection of its own reads it from the file.
inline std::vector<IngredientRow> RowsInFile(const QString& path, TextCode code) {
  std::vector<IngredientRow> rows;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
    db.setDatabaseName(path);
    if (db.open()) {
      QSqlQuery q("SELECT amount, measure, ingredient, ix FROM INGREDIENT ORDER BY rowid", db);
      while (q.next())
        rows.push_back(
            {sqltext::OptionalFromSql(q.value(0), code), sqltext::OptionalFromSql(q.value(1), code),
             sqltext::OptionalFromSql(q.value(2), code), sqltext::OptionalIntFromSql(q.value(3))});
    }
  }
  QSqlDatabase::removeDatabase("peek");
  return rows;
}

// Types `text` into the widget key by key as a keyboard does, letters that
// no key of QTest's ASCII table has included (QTest::keyClicks takes ASCII
// alone).
inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClick(widget, ch.toLatin1());
      continue;
    }
    QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

// The cell editor a grid has open, or null.
inline QWidget* OpenEditor(QAbstractItemView& grid) {
  for (QLineEdit* edit : grid.viewport()->findChildren<QLineEdit*>())
    if (edit->isVisible()) return edit;
  return nullptr;
}

// Waits until `done` holds or the time is up; true when it held.
inline bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
  return QTest::qWaitFor(done, ms);
}

}  // namespace lw::uitest
