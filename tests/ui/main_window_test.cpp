// The main window driven as a user drives it: real windows offscreen, a real
// database and real files in a temporary folder.
#include <sys/stat.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTableView>
#include <QTextBrowser>
#include <QToolBar>

#include "store/sqlite_ingredient_table.h"
#include "tests/ui/ui_support.h"
#include "ui/category_list.h"
#include "ui/display_text.h"
#include "ui/help_window.h"
#include "ui/ingredients_grid.h"
#include "ui/view_form.h"

using namespace lw;
using namespace lw::uitest;

namespace {

const QByteArray& kPostings = kThreePostings;

enum class State { Idle, Editing };

// Every command of the window and whether it is on in each state.
struct Command {
  const char* name;
  bool idle, editing;
};
constexpr Command kCommands[] = {
    {"OpenButton", true, false},     {"SetupButton", true, true},
    {"StopButton", false, true},     {"EnterButton", false, true},
    {"SkipButton", false, true},     {"ViewButton", false, true},
    {"Insert", false, true},         {"CompressDirection", false, true},
    {"AddNewCategory", false, true}, {"DeleteCategory", false, true},
    {"HelpButton", true, true},      {"mnuFile", true, false},
    {"mnuHelp", true, true},         {"List1", false, true},
    {"Command1", false, true},       {"IngredientsBox", false, true},
};

bool IsOn(MainForm& w, const QString& name) {
  if (name == "mnuFile") return w.FileMenu()->menuAction()->isEnabled();
  if (name == "mnuHelp") return w.HelpMenu()->menuAction()->isEnabled();
  if (name == "List1") return w.List1()->isEnabled();
  if (name == "Command1") return w.Command1()->isEnabled();
  if (name == "IngredientsBox") return w.IngredientsBox()->isEnabled();
  return w.Button(name)->isEnabled();
}

ino_t Inode(const QString& path) {
  struct stat st {};
  return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_ino : 0;
}

QStringList CategoriesInFile(const QString& path) {
  QStringList names;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
    db.setDatabaseName(path);
    if (db.open()) {
      QSqlQuery q("SELECT * FROM CATEGORIES", db);
      while (q.next()) names << q.value(0).toString();
    }
  }
  QSqlDatabase::removeDatabase("check");
  return names;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

  // Starts a run on kPostings writing out.mmf; the answerer takes the two
  // file dialogs and the two notices of the first recipe's pause.
  void Open(Program& p, ModalAnswerer& answers) {
    WriteFile(p.Path("in.txt"), kPostings);
    answers.File(p.Path("in.txt"));
    answers.File(p.Path("out.mmf"));
    PauseNotices(answers);
    p.window->Button("OpenButton")->trigger();
  }
  // A recipe without title and categories pauses with two notices.
  static void PauseNotices(ModalAnswerer& answers) {
    answers.Box(QMessageBox::Ok);  // "No Category was found!?"
    answers.Box(QMessageBox::Ok);  // "No Title was found!?"
  }

 private slots:
  void commandsByState_data() {
    QTest::addColumn<int>("state");
    QTest::newRow("idle") << int(State::Idle);
    QTest::newRow("editing") << int(State::Editing);
  }
  void commandsByState() {
    QFETCH(int, state);
    Program p;
    ModalAnswerer answers;
    if (state == int(State::Editing)) Open(p, answers);
    QVERIFY(answers.Done());
    QVERIFY2(answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    for (const Command& c : kCommands) {
      bool want = state == int(State::Idle) ? c.idle : c.editing;
      QVERIFY2(IsOn(*p.window, c.name) == want, c.name);
    }
    if (state == int(State::Idle)) {
      QCOMPARE(p.window->StatusPanel()->text(), QString("Select a file to convert"));
      QCOMPARE(p.window->windowTitle(), QString("LadleWix Converter V2.00"));
    } else {
      QVERIFY(p.window->windowTitle().startsWith("LadleWix Converter v2.00 - "));
      QVERIFY(p.window->windowTitle().endsWith("in.txt"));
    }
  }

  // The window opens at the size its controls are placed for; a larger one
  // gives the fields, the grid, the directions and the list the room, and
  // the next start opens at the size it was left at.
  void growsAndKeepsItsSize() {
    Program p;
    MainForm& w = *p.window;
    QWidget* client = w.centralWidget();
    QCOMPARE(client->size(), client->minimumSize());
    QVERIFY2(qAbs(w.width() - 620) < 20 && qAbs(w.height() - 470) < 40,
             qPrintable(QString("%1x%2").arg(w.width()).arg(w.height())));
    const QRect grid = w.IngredientsBox()->geometry();
    const QRect directions = w.DirectionBox()->geometry();
    const QRect list = w.List1()->geometry();
    const QRect title = w.TitleBox()->geometry();
    const int right_margin = client->width() - list.right();
    w.resize(1024, 768);
    QApplication::processEvents();
    const int dx = client->width() - client->minimumWidth();
    const int dy = client->height() - client->minimumHeight();
    QVERIFY(dx > 300 && dy > 200);
    QCOMPARE(w.TitleBox()->width(), title.width() + dx);
    QCOMPARE(w.IngredientsBox()->width(), grid.width() + dx);
    QVERIFY(w.IngredientsBox()->height() >= grid.height() + dy / 2 - 1);
    QVERIFY(w.DirectionBox()->height() >= directions.height() + dy / 2 - 1);
    QCOMPARE(w.DirectionBox()->width(), directions.width() + dx);
    QVERIFY(w.List1()->height() >= list.height() + dy / 2 - 1);
    QCOMPARE(client->width() - w.List1()->geometry().right(), right_margin);
    // Nothing overlaps: the directions start below the grid.
    QVERIFY(w.DirectionBox()->geometry().top() > w.IngredientsBox()->geometry().bottom());
    w.ExitSequence();
    p.Start();
    QCOMPARE(p.window->size(), QSize(1024, 768));
  }

  void toolbarLayout() {
    Program p;
    QStringList keys;
    for (QAction* a : p.window->findChild<QToolBar*>("Toolbar1")->actions())
      keys << (a->isSeparator() ? "|" : a->objectName());
    QCOMPARE(keys.join(' '),
             QString("OpenButton SetupButton | StopButton | EnterButton SkipButton ViewButton | "
                     "Insert | CompressDirection | AddNewCategory DeleteCategory | HelpButton"));
    QCOMPARE(p.window->Button("EnterButton")->toolTip(), QString("Enter Recipe (Ctrl+Return)"));
    // A key that is not a command does nothing.
    p.window->ToolbarClick("NoSuchButton");
    QCOMPARE(p.window->StatusPanel()->text(), QString("Select a file to convert"));
  }

  // A recipe without a title pauses; the user's edits of the title and of a
  // grid cell are what the output file receives after Enter.
  void pauseEditEnter() {
    Program p;
    ModalAnswerer answers;
    Open(p, answers);
    MainForm& w = *p.window;
    QVERIFY2(answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QCOMPARE(w.TitleBox()->text(), QString("NONE"));
    QVERIFY(w.TitleBox()->isEnabled());
    QCOMPARE(w.IngredientsBox()->model()->index(0, 2).data().toString(), QString("Flour"));
    QCOMPARE(w.IngredientsBox()->GridModel().TableRows(), 3);

    w.TitleBox()->setFocus();
    QTest::keyClick(w.TitleBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.TitleBox(), "Plain Cr");
    w.TitleBox()->insert(QString::fromUtf8("\u00eape"));  // what typing ê does
    QAbstractItemModel* grid = w.IngredientsBox()->model();
    QVERIFY(grid->setData(grid->index(0, 2), "Rye flour"));
    // The new-row line adds an ingredient at the end.
    QVERIFY(grid->setData(grid->index(3, 2), "Water"));
    QCOMPARE(w.IngredientsBox()->GridModel().TableRows(), 4);

    answers.Box(QMessageBox::Ok);  // "Conversion Complete!"
    w.Button("EnterButton")->trigger();
    QVERIFY(answers.Done());
    QCOMPARE(answers.boxes.back().text, QString("Conversion Complete!"));
    QCOMPARE(answers.boxes.back().title, QString("LadleWix Converter"));
    QByteArray out = ReadFile(p.Path("out.mmf"));
    QVERIFY2(out.contains("Title: Plain Cr\xeape"), out.constData());  // Windows-1252 byte
    QVERIFY(out.contains("Rye flour"));
    QVERIFY(out.contains("Water"));
    QVERIFY(!out.contains("Flour\r\n"));
    QVERIFY(out.contains("Title: Chocolate Cake"));
    QVERIFY(out.contains("Title: Peach Pie"));
    QVERIFY(IsOn(w, "OpenButton"));
    QCOMPARE(w.ProgressBar1()->value(), 0);
  }

  // Recipes that convert on their own, then one that pauses: at the pause
  // the grid shows that recipe's rows with its last row current, and the file
  // holds them; the new output takes its path only when the run ends, with
  // every recipe. After Enter ends the run, both are empty again.
  void pauseAfterRecipesThatConvertedOnTheirOwn() {
    Program p;
    MainForm& w = *p.window;
    const qsizetype second = kPostings.indexOf("CHOCOLATE CAKE");
    WriteFile(p.Path("in.txt"), kPostings.mid(second) + "\r\n========\r\n" +
                                    kPostings.left(kPostings.indexOf("========")));
    ModalAnswerer answers;
    answers.File(p.Path("in.txt"));
    answers.File(p.Path("out.mmf"));
    PauseNotices(answers);
    w.Button("OpenButton")->trigger();
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QAbstractItemModel* grid = w.IngredientsBox()->model();
    QCOMPARE(w.IngredientsBox()->GridModel().TableRows(), 3);
    QStringList names;
    for (int row = 0; row < 3; ++row) names << grid->index(row, 2).data().toString();
    QCOMPARE(names, QStringList({"Flour", "Salt", "Egg"}));
    QCOMPARE(w.IngredientsBox()->currentIndex().row(), 2);
    const std::vector<IngredientRow> rows = RowsInFile(p.DatabasePath(), TextCode::Windows1252);
    QCOMPARE(rows.size(), size_t(3));
    QVERIFY(rows == w.Data1().Ingredients().ListIngredientRows());
    QVERIFY(!QFileInfo::exists(p.Path("out.mmf")));

    answers.Box(QMessageBox::Ok);  // "Conversion Complete!"
    w.Button("EnterButton")->trigger();
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QCOMPARE(w.IngredientsBox()->GridModel().TableRows(), 0);
    QVERIFY(RowsInFile(p.DatabasePath(), TextCode::Windows1252).empty());
    QVERIFY(ReadFile(p.Path("out.mmf")).contains("Title: Peach Pie"));
    QVERIFY(ReadFile(p.Path("out.mmf")).contains("Flour"));
  }

  void skipDropsThePausedRecipe() {
    Program p;
    ModalAnswerer answers;
    Open(p, answers);
    answers.Box(QMessageBox::Ok);
    p.window->Button("SkipButton")->trigger();
    QVERIFY(answers.Done());
    QByteArray out = ReadFile(p.Path("out.mmf"));
    QVERIFY(!out.contains("Flour"));
    QVERIFY(out.contains("Title: Chocolate Cake"));
    QVERIFY(out.contains("Title: Peach Pie"));
  }

  // CompressDirection makes the waiting recipe's directions one paragraph,
  // and Enter writes them so; the box is usable again afterwards.
  void compressDirectionsOfTheWaitingRecipe() {
    Program p;
    ModalAnswerer answers;
    Open(p, answers);
    MainForm& w = *p.window;
    w.SetFieldText(Field::DirectionBox, "Mix   well.\r\nBake.\r\n");
    w.Button("CompressDirection")->trigger();
    w.FlushDisplay();
    QCOMPARE(w.DirectionBox()->toPlainText(), QString("Mix well. Bake. "));
    QVERIFY(w.DirectionBox()->isEnabled());
    QCOMPARE(w.StatusPanel()->text(), QString("Edit Recipe then Press the Cardfile icon..."));
    answers.Box(QMessageBox::Ok);
    w.Button("EnterButton")->trigger();
    QVERIFY(answers.Done());
    QVERIFY(ReadFile(p.Path("out.mmf")).contains("\r\nMix well. Bake. \r\nMMMMM\r\n"));
  }

  // Stop in the middle of the input offers to save the rest; Yes writes it.
  void stopSavesTheRest() {
    Program p;
    ModalAnswerer answers;
    Open(p, answers);
    answers.Box(QMessageBox::Yes);
    answers.File(p.Path("rest.txt"));
    p.window->Button("StopButton")->trigger();
    QVERIFY(answers.Done());
    QVERIFY2(answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QByteArray rest = ReadFile(p.Path("rest.txt"));
    QVERIFY(rest.contains("here is one i like"));
    QVERIFY(rest.contains("PEACH PIE"));
    QVERIFY(!ReadFile(p.Path("out.mmf")).contains("MMMMM"));
    QVERIFY(IsOn(*p.window, "OpenButton"));
  }

  // View shows the posting without its separator; an edit and Reconvert
  // convert the edited text.
  void viewEditReconvert() {
    Program p;
    ModalAnswerer answers;
    Open(p, answers);
    ViewForm& view = p.window->View();
    answers.Do([&](QWidget* w) {
      QCOMPARE(w, static_cast<QWidget*>(&view));
      QString text = view.Text1()->toPlainText();
      QVERIFY(text.contains("here is one i like"));
      QVERIFY(!text.contains("========"));
      text.replace("1 c flour", "3 c barley");
      view.Text1()->setPlainText(text);
      view.Command1(1)->click();
    });
    p.window->Button("ViewButton")->trigger();
    QVERIFY(answers.Done());
    QCOMPARE(view.ReConvert, int16_t(-1));
    QCOMPARE(p.window->IngredientsBox()->model()->index(0, 2).data().toString(), QString("Barley"));
    // Leaving without reconversion keeps the run and the edit in the window.
    answers.Do([&](QWidget*) { view.close(); });
    p.window->Button("ViewButton")->trigger();
    QCOMPARE(view.ReConvert, int16_t(0));
    QVERIFY(view.Text1()->toPlainText().contains("3 c barley"));
    QVERIFY(p.window->Button("EnterButton")->isEnabled());
  }

  // A posting in either code shows its characters in the fields, the grid and
  // the posting window, and is written in its own bytes; what the user types
  // is written in the posting's code.
  void postingShownAndWrittenInItsCode_data() {
    QTest::addColumn<QByteArray>("codec");
    QTest::newRow("windows-1252") << QByteArray("windows-1252");
    QTest::newRow("utf-8") << QByteArray("utf-8");
  }
  void postingShownAndWrittenInItsCode() {
    QFETCH(QByteArray, codec);
    auto encode = [&](const char* utf8) {
      QStringEncoder encoder(codec.constData());
      return QByteArray(encoder(QString::fromUtf8(utf8)));
    };
    Program p;
    MainForm& w = *p.window;
    ModalAnswerer answers;
    WriteFile(p.Path("in.txt"),
              encode("POULET SAUT\u00c9 \u00c0 LA CR\u00c8ME\r\n\r\nCategories: Poultry\r\n"
                     "Yield: 4 portions\r\n\r\n1 c cr\u00e8me \u201cfra\u00eeche\u201d\r\n"
                     "2 tb butter\r\n\r\nStir in the cr\u00e8me fra\u00eeche.\r\n========\r\n"));
    answers.File(p.Path("in.txt"));
    answers.File(p.Path("out.mmf"));
    w.EditRecipe()->setChecked(true);
    w.Button("OpenButton")->trigger();
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));

    QCOMPARE(w.TitleBox()->text(), QString::fromUtf8("Poulet Saut\u00e9 \u00c0 La Cr\u00e8me"));
    QAbstractItemModel* grid = w.IngredientsBox()->model();
    QCOMPARE(grid->index(0, 2).data().toString(),
             QString::fromUtf8("Cr\u00e8me \u201cfra\u00eeche\u201d"));
    QVERIFY(
        w.DirectionBox()->toPlainText().contains(QString::fromUtf8("cr\u00e8me fra\u00eeche.")));
    ViewForm& view = w.View();
    answers.Do([&](QWidget*) {
      QVERIFY(view.Text1()->toPlainText().startsWith(
          QString::fromUtf8("POULET SAUT\u00c9 \u00c0 LA CR\u00c8ME\n")));
      view.close();
    });
    w.Button("ViewButton")->trigger();
    QVERIFY(answers.Done());

    w.TitleBox()->end(false);
    w.TitleBox()->insert(QString::fromUtf8(" L\u00e9g\u00e8re"));
    QVERIFY(grid->setData(grid->index(1, 2), QString::fromUtf8("Beurre sal\u00e9")));
    answers.Box(QMessageBox::Ok);  // "Conversion Complete!"
    w.Button("EnterButton")->trigger();
    QVERIFY(answers.Done());
    const QByteArray out = ReadFile(p.Path("out.mmf"));
    QVERIFY2(
        out.contains(encode("Title: Poulet Saut\u00e9 \u00c0 La Cr\u00e8me L\u00e9g\u00e8re\r\n")),
        out.constData());
    QVERIFY(out.contains(encode("      1 c  Cr\u00e8me \u201cfra\u00eeche\u201d\r\n")));
    QVERIFY(out.contains(encode("      2 tb Beurre sal\u00e9\r\n")));
    QVERIFY(out.contains(encode("cr\u00e8me fra\u00eeche.")));
  }

  // A Meal-Master archive as such archives are found: recipe after recipe,
  // no separator lines, LF line ends and none after the last line. Far more
  // lines than a posting may hold, it converts whole; each recipe pauses on
  // its own and the posting window shows that recipe alone.
  void mealMasterArchiveRecipeByRecipe() {
    QByteArray archive;
    const int recipes = 1000;
    for (int i = 1; i <= recipes; ++i) {
      archive += "MMMMM----- Recipe via Meal-Master (tm) v8.02\n\n      Title: Dish " +
                 QByteArray::number(i) +
                 "\n Categories: Tests\n      Yield: 4 servings\n\n      1 c  Flour\n"
                 "      2 tb Sugar\n\n  Mix and bake.\n\nMMMMM\n\n";
    }
    archive.chop(2);  // no line end after the last line
    Program p;
    MainForm& w = *p.window;
    WriteFile(p.Path("in.txt"), archive);
    ModalAnswerer answers;
    answers.File(p.Path("in.txt"));
    answers.File(p.Path("out.mmf"));
    answers.Box(QMessageBox::Ok);  // "Conversion Complete!"
    w.Button("OpenButton")->trigger();
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QCOMPARE(answers.boxes.back().text, QString("Conversion Complete!"));
    const QByteArray out = ReadFile(p.Path("out.mmf"));
    QCOMPARE(int(out.count("\r\nMMMMM\r\n")), recipes);
    QVERIFY(out.contains("Title: Dish 1\r\n"));
    QVERIFY(out.contains("Title: Dish 1000\r\n"));

    WriteFile(p.Path("in.txt"), archive.left(archive.indexOf("MMMMM-----", 400)));
    answers.File(p.Path("in.txt"));
    answers.File(p.Path("out2.mmf"));
    w.EditRecipe()->setChecked(true);
    w.Button("OpenButton")->trigger();
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    for (int i = 1; i <= 3; ++i) {
      QCOMPARE(w.TitleBox()->text(), "Dish " + QString::number(i));
      QCOMPARE(w.IngredientsBox()->GridModel().TableRows(), 2);
      ViewForm& view = w.View();
      answers.Do([&](QWidget*) {
        const QString text = view.Text1()->toPlainText();
        QVERIFY(text.startsWith("MMMMM----- Recipe via Meal-Master"));
        QCOMPARE(int(text.count("Title:")), 1);
        view.close();
      });
      w.Button("ViewButton")->trigger();
      QVERIFY(answers.Done());
      if (i == 3) answers.Box(QMessageBox::Ok);  // "Conversion Complete!"
      w.Button("EnterButton")->trigger();
      QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    }
    QCOMPARE(int(ReadFile(p.Path("out2.mmf")).count("\r\nMMMMM\r\n")), 3);
  }

  // A grid cell shows the bytes of Windows-1252 punctuation as their
  // characters, and an edit keeps them.
  void gridKeepsWindows1252Punctuation() {
    Program p;
    ModalAnswerer answers;
    Open(p, answers);
    QVERIFY(answers.Done());
    QAbstractItemModel* grid = p.window->IngredientsBox()->model();
    const QString quoted = QString::fromUtf8("Flour \u201cdouble zero\u201d \u20ac1");
    QVERIFY(grid->setData(grid->index(0, 2), quoted));
    QCOMPARE(grid->index(0, 2).data().toString(), quoted);
    answers.Box(QMessageBox::Ok);  // "Conversion Complete!"
    p.window->Button("EnterButton")->trigger();
    QVERIFY(answers.Done());
    QVERIFY(ReadFile(p.Path("out.mmf"))
                .contains("Flour \x93"
                          "double zero\x94 \x80"
                          "1\r\n"));
  }

  // The category commands while a recipe waits.
  void categoryCommands() {
    Program p;
    ModalAnswerer answers;
    Open(p, answers);
    MainForm& w = *p.window;
    QListWidget& list = *w.List1();
    list.clear();
    NewCategory& dialog = w.NewCategoryDialog();
    for (const char* name : {"soups", "Breads", "  Apple  "}) {
      answers.Do([&, name](QWidget*) {
        QTest::keyClicks(dialog.Text1(), name);
        QTest::keyClick(dialog.Text1(), Qt::Key_Return);
      });
      w.Button("AddNewCategory")->trigger();
    }
    QCOMPARE(CategoryNames(list), (std::vector<std::string>{"  Apple  ", "Breads", "soups"}));

    list.item(1)->setSelected(true);
    list.item(2)->setSelected(true);
    w.CategoriesBox()->setText("Main");
    w.Command1()->click();
    QCOMPARE(w.CategoriesBox()->text(), QString("Main,Breads,soups"));

    answers.Box(QMessageBox::No);
    w.Button("DeleteCategory")->trigger();
    QCOMPARE(list.count(), 3);
    QCOMPARE(w.StatusPanel()->text(), QString("Deleting Categories..."));
    answers.Box(QMessageBox::Yes);
    w.Button("DeleteCategory")->trigger();
    QCOMPARE(CategoryNames(list), (std::vector<std::string>{"  Apple  "}));
    QCOMPARE(w.StatusPanel()->text(), QString("Edit Recipe then Press the Cardfile icon..."));
    QCOMPARE(answers.boxes.back().text, QString("Are you sure you want to delete this category?"));
  }

  void insertAndDeleteIngredients() {
    Program p;
    ModalAnswerer answers;
    Open(p, answers);
    MainForm& w = *p.window;
    IngredientsGrid& grid = *w.IngredientsBox();
    grid.setCurrentIndex(grid.model()->index(1, 2));
    w.Button("Insert")->trigger();
    QCOMPARE(grid.GridModel().TableRows(), 4);
    QCOMPARE(grid.currentIndex().row(), 1);
    QCOMPARE(grid.model()->index(1, 2).data(), QVariant());
    QCOMPARE(grid.model()->index(2, 2).data().toString(), QString("Salt"));

    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, 2));
    answers.Box(QMessageBox::No);
    QTest::keyClick(&grid, Qt::Key_Delete);
    QCOMPARE(grid.GridModel().TableRows(), 4);
    answers.Box(QMessageBox::Yes);
    QTest::keyClick(&grid, Qt::Key_Delete);
    QCOMPARE(grid.GridModel().TableRows(), 3);
    QCOMPARE(answers.boxes.back().text,
             QString("Are you sure you want to delete this ingredients?"));
  }

  // A new ingredient typed into the new-row line, cell by cell with Tab, is
  // stored as typed: the first cell's commit adds the row without moving the
  // editing on.
  void typeANewRowWithTab() {
    QTest::failOnWarning(QRegularExpression("closeEditor"));
    Program p;
    ModalAnswerer answers;
    Open(p, answers);
    IngredientsGrid& grid = *p.window->IngredientsBox();
    QCOMPARE(grid.GridModel().TableRows(), 3);
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(3, 0));
    QTest::keyClicks(&grid, "2");
    QTest::keyClick(OpenEditor(grid), Qt::Key_Tab);
    QCOMPARE(grid.currentIndex(), grid.model()->index(3, 1));
    QTest::keyClicks(OpenEditor(grid), "tb");
    QTest::keyClick(OpenEditor(grid), Qt::Key_Tab);
    QCOMPARE(grid.currentIndex(), grid.model()->index(3, 2));
    QTest::keyClicks(OpenEditor(grid), "Butter");
    QTest::keyClick(OpenEditor(grid), Qt::Key_Return);
    QTRY_VERIFY(!OpenEditor(grid));  // Return commits from the event loop

    QCOMPARE(grid.GridModel().TableRows(), 4);
    for (int column = 0; column < 3; ++column)
      QCOMPARE(grid.model()->index(3, column).data().toString(),
               (QStringList{"2", "tb", "Butter"}[column]));
    std::vector<IngredientRow> rows = p.window->Data1().Ingredients().ListIngredientRows();
    QCOMPARE(rows.size(), size_t(4));
    QCOMPARE(rows[3].amount, std::optional<std::string>("2"));
    QCOMPARE(rows[3].measure, std::optional<std::string>("tb"));
    QCOMPARE(rows[3].ingredient, std::optional<std::string>("Butter"));
    QVERIFY(grid.GridModel().IsNewRowLine(4));
  }

  // A click on a row's selector box makes that row current, so Delete
  // removes the row clicked.
  void rowSelectorPicksTheRowToDelete() {
    Program p;
    ModalAnswerer answers;
    Open(p, answers);
    IngredientsGrid& grid = *p.window->IngredientsBox();
    p.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.window.get()));
    grid.setCurrentIndex(grid.model()->index(0, 2));
    p.window->TitleBox()->setFocus();
    QHeaderView& selectors = *grid.verticalHeader();
    // In the middle of a selector, then near its top edge.
    for (auto [row, offset] : {std::pair{1, selectors.sectionSize(1) / 2}, std::pair{2, 2}}) {
      QTest::mouseClick(
          selectors.viewport(), Qt::LeftButton, Qt::NoModifier,
          QPoint(selectors.width() / 2, selectors.sectionViewportPosition(row) + offset));
      QCOMPARE(grid.currentIndex().row(), row);
      QCOMPARE(p.window->Data1().Ingredients().CurrentRowIndex(), row);
    }
    QVERIFY(grid.hasFocus());
    answers.Box(QMessageBox::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QVERIFY(answers.Done());
    QStringList left;
    for (const IngredientRow& row : p.window->Data1().Ingredients().ListIngredientRows())
      left << QString::fromStdString(row.ingredient.value_or(""));
    QCOMPARE(left, (QStringList{"Flour", "Salt"}));
  }

  // Closing the window runs the exit sequence; File, Exit ends at once.
  void exitSequenceAgainstFileExit_data() {
    QTest::addColumn<bool>("close");
    QTest::newRow("close box") << true;
    QTest::newRow("File, Exit") << false;
  }
  void exitSequenceAgainstFileExit() {
    QFETCH(bool, close);
    Program p;
    QStringList before = CategoriesInFile(p.DatabasePath());
    AddCategorySorted(*p.window->List1(), "Zzz added");
    // The compaction writes a new file in the old one's place.
    const ino_t inode_before = Inode(p.DatabasePath());
    if (close)
      p.window->close();
    else
      p.window->MenuItem("mnuExit")->trigger();
    QVERIFY(p.ended);
    QStringList after = CategoriesInFile(p.DatabasePath());
    if (close) {
      QVERIFY(after.contains("Zzz added"));
      QCOMPARE(after.size(), before.size() + 1);
      QVERIFY(!p.window->Data1().IsOpen());
      QVERIFY(Inode(p.DatabasePath()) != inode_before);
    } else {
      QCOMPARE(after, before);
      QVERIFY(Inode(p.DatabasePath()) == inode_before);
    }
  }

  // Closing the window while a run is busy: the run stops where it next
  // takes events, the exit sequence runs, the run never resumes and the
  // program ends. The close comes as a user's would, among the pending
  // events, at a chosen pump deep inside the run, so the input need not
  // outlast any clock.
  void closeDuringBusyRun() {
    Program p;
    QByteArray postings;
    constexpr int kRecipes = 100;
    for (int i = 0; i < kRecipes; ++i)
      postings += "CAKE NUMBER " + QByteArray::number(i) +
                  "\r\n\r\nCategories: Cakes\r\nYield: 4\r\n\r\n1 c flour\r\n2 c sugar\r\n\r\n"
                  "Bake it.\r\n========\r\n";
    WriteFile(p.Path("in.txt"), postings);
    ModalAnswerer answers;
    answers.File(p.Path("in.txt"));
    answers.File(p.Path("out.mmf"));
    answers.Box(QMessageBox::No);  // the offer to save the rest
    int pumps_while_converting = 0;
    bool closed = false;
    p.window->Port().on_pump = [&] {
      if (closed || !p.window->Run().InFile.IsOpen() || QApplication::activeModalWidget())
        return false;
      if (++pumps_while_converting < 400) return false;
      closed = true;
      QMetaObject::invokeMethod(p.window.get(), &QWidget::close, Qt::QueuedConnection);
      return true;
    };
    p.window->Button("OpenButton")->trigger();
    QVERIFY2(answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QVERIFY(closed);
    QVERIFY(p.ended);
    QVERIFY(answers.Done());
    QCOMPARE(answers.boxes.back().text, QString("Would you like to save the remaining\r\n"
                                                "unconverted recipes to a different file?"));
    QVERIFY(p.window->Port().completed);
    QVERIFY(!p.window->Run().InFile.IsOpen());
    QVERIFY(!p.window->Data1().IsOpen());
    // The recipes converted before the close are kept; the rest never were.
    const QByteArray out = ReadFile(p.Path("out.mmf"));
    const qsizetype written = out.count("Title: Cake Number");
    QVERIFY2(written > 0 && written < kRecipes, qPrintable(QString::number(written)));
  }

  // Button sets and answers of the message boxes.
  void messageBoxes_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("defaultButton");
    QTest::newRow("OK") << 0 << int(QMessageBox::Ok) << 1 << int(QMessageBox::Ok);
    QTest::newRow("Yes of Yes/No") << 4 << int(QMessageBox::Yes) << 6 << int(QMessageBox::Yes);
    QTest::newRow("No of Yes/No") << 4 << int(QMessageBox::No) << 7 << int(QMessageBox::Yes);
    QTest::newRow("OK with exclamation") << 48 << int(QMessageBox::Ok) << 1 << int(QMessageBox::Ok);
    QTest::newRow("Cancel of 291") << 291 << int(QMessageBox::Cancel) << 2 << int(QMessageBox::No);
    QTest::newRow("Yes of 291") << 291 << int(QMessageBox::Yes) << 6 << int(QMessageBox::No);
  }
  void messageBoxes() {
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(int, answer);
    QFETCH(int, defaultButton);
    Program p;
    ModalAnswerer answers;
    int seen_default = 0;
    answers.Do([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      QVERIFY(box);
      answers.boxes.push_back({box->windowTitle(), box->text()});
      seen_default = box->standardButton(box->defaultButton());
      box->button(QMessageBox::StandardButton(press))->click();
    });
    QCOMPARE(p.window->Port().ShowMessage("Question?", buttons), answer);
    QCOMPARE(answers.boxes.front().title, QString("LadleWix Converter"));
    QCOMPARE(seen_default, defaultButton);
  }

  // The answerer of these tests, asked for a button that the box does not
  // have, fails the test (the box is noted as unexpected and closed) instead
  // of crashing the test binary.
  void answererFailsOnABoxWithoutTheButton() {
    Program p;
    ModalAnswerer answers;
    answers.Box(QMessageBox::Ok);
    p.window->Port().ShowMessage("Question?", kButtonsYesNo);
    QVERIFY(answers.Done());
    QCOMPARE(answers.unexpected.size(), size_t(1));
    QVERIFY(answers.unexpected.front().contains("Question?"));
    QVERIFY(!QApplication::activeModalWidget());
  }

  // The two file dialogs are one: a dialog without a title keeps the last.
  void fileDialogTitleCarriesOver() {
    Program p;
    ModalAnswerer answers;
    answers.File(p.Path("a.txt"));
    answers.CancelFile();
    auto first = p.window->Port().ShowOpenDialog(std::string("Pick the input"));
    auto second = p.window->Port().ShowSaveDialog(std::nullopt);
    QCOMPARE(QString::fromStdString(*first), p.Path("a.txt"));
    QVERIFY(!second);
    QCOMPARE(answers.dialog_titles, (std::vector<QString>{"Pick the input", "Pick the input"}));
  }

  // Bytes shown in the fields come back unchanged unless the user edits them.
  void fieldBytesRoundTrip() {
    Program p;
    std::string all;
    for (int c = 1; c < 256; ++c)
      if (c != '\r' && c != '\n') all += static_cast<char>(c);
    for (Field f : {Field::TitleBox, Field::CategoriesBox, Field::YieldBox, Field::DirectionBox}) {
      p.window->SetFieldText(f, all);
      QVERIFY(p.window->GetFieldText(f) == all);
    }
    p.window->SetFieldText(Field::DirectionBox, "one\r\ntwo \x93quoted\x94\r\n");
    p.window->FlushDisplay();  // as the event loop does before the user types
    QCOMPARE(p.window->DirectionBox()->toPlainText(),
             QString::fromUtf8("one\ntwo \u201cquoted\u201d\n"));
    p.window->DirectionBox()->appendPlainText("three");
    QCOMPARE(QByteArray::fromStdString(p.window->GetFieldText(Field::DirectionBox)),
             QByteArray("one\r\ntwo \x93quoted\x94\r\n\r\nthree"));
  }

  void helpOpensAtContents() {
    Program p;
    p.window->Button("HelpButton")->trigger();
    QVERIFY(p.window->Help());
    QVERIFY(p.window->Help()->isVisible());
    QVERIFY(p.window->Help()->Browser()->toPlainText().contains("Converting a file"));
  }
};

int main(int argc, char** argv) {
  MainWindowTest tests;
  return RunTests(tests, argc, argv);
}

#include "main_window_test.moc"
