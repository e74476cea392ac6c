// The main window from the keyboard alone: a whole paused recipe is walked
// with Tab (every field, the grid and out of it, the category list), edited,
// and written, skipped and stopped with the commands' keys.
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTextBrowser>

#include "tests/ui/ui_support.h"
#include "ui/category_list.h"
#include "ui/help_window.h"
#include "ui/ingredients_grid.h"
#include "ui/view_form.h"

using namespace lw;
using namespace lw::uitest;

namespace {

const QByteArray& kPostings = kThreePostings;

// A key to the widget with the focus, as the keyboard sends it.
void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  QVERIFY(target);
  QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
  QApplication::processEvents();
}

QWidget* Focus() {
  QWidget* w = QApplication::focusWidget();
  // An open cell editor counts as its grid.
  while (w && !qobject_cast<IngredientsGrid*>(w) && w->parentWidget() &&
         qobject_cast<QTableView*>(w->parentWidget()->parentWidget()))
    w = w->parentWidget()->parentWidget();
  return w;
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void wholeRecipeByKeyboard() {
    Program p;
    MainForm& w = *p.window;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    WriteFile(p.Path("in.txt"), kPostings);
    ModalAnswerer answers;
    answers.File(p.Path("in.txt"));
    answers.File(p.Path("out.mmf"));
    // "No Category was found!?": a box as wide as its title, which the
    // window manager then shows whole.
    answers.Do([](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      QVERIFY(box);
      QCOMPARE(box->windowTitle(), QString("No Category Found"));
      QVERIFY(box->width() > box->fontMetrics().horizontalAdvance(box->windowTitle()));
      box->button(QMessageBox::Ok)->click();
    });
    answers.Box(QMessageBox::Ok);  // "No Title was found!?"
    w.TitleBox()->setFocus();
    Press(Qt::Key_O, Qt::ControlModifier);
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QVERIFY(w.Button("EnterButton")->isEnabled());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // From the title through the fields into the grid.
    w.TitleBox()->setFocus();
    Press(Qt::Key_A, Qt::ControlModifier);
    TypeText(w.TitleBox(), "Plain Bread");
    Press(Qt::Key_Tab);
    QCOMPARE(Focus(), static_cast<QWidget*>(w.CategoriesBox()));
    Press(Qt::Key_A, Qt::ControlModifier);
    TypeText(w.CategoriesBox(), "Breads");
    Press(Qt::Key_Tab);
    QCOMPARE(Focus(), static_cast<QWidget*>(w.YieldBox()));
    Press(Qt::Key_Tab);
    IngredientsGrid& grid = *w.IngredientsBox();
    QCOMPARE(Focus(), static_cast<QWidget*>(&grid));
    // To the first cell, an edit there, and Tab through every cell to the
    // last one (the new-row line's), where Tab leaves the grid.
    Press(Qt::Key_Home, Qt::ControlModifier);
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    QCOMPARE(grid.currentIndex().column(), int(kIngredientColumn));
    TypeText(&grid, "R");
    QVERIFY(OpenEditor(grid));
    TypeText(OpenEditor(grid), "ye flour");
    const int cells = grid.model()->rowCount() * 3;
    int presses = 0;
    while (Focus() == &grid && presses < cells + 2) {
      Press(Qt::Key_Tab);
      ++presses;
    }
    QCOMPARE(Focus(), static_cast<QWidget*>(w.DirectionBox()));
    QCOMPARE(presses, cells - 2);  // from the third cell of the first row
    QCOMPARE(grid.model()->index(0, kIngredientColumn).data().toString(), QString("Rye flour"));
    // Shift+Tab comes back to the last cell; Ctrl+Tab leaves from any cell.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Focus(), static_cast<QWidget*>(&grid));
    Press(Qt::Key_Home, Qt::ControlModifier);
    Press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(Focus(), static_cast<QWidget*>(w.DirectionBox()));

    // Tab in the directions moves on and types nothing.
    const QString directions = w.DirectionBox()->toPlainText();
    Press(Qt::Key_Tab);
    QCOMPARE(w.DirectionBox()->toPlainText(), directions);
    QCOMPARE(Focus(), static_cast<QWidget*>(w.EditRecipe()));
    Press(Qt::Key_Space);  // every following recipe pauses
    QVERIFY(w.EditRecipe()->isChecked());
    Press(Qt::Key_Tab);
    QCOMPARE(Focus(), static_cast<QWidget*>(w.Command1()));
    Press(Qt::Key_Tab);
    QListWidget& list = *w.List1();
    QCOMPARE(Focus(), static_cast<QWidget*>(&list));
    QVERIFY(list.count() > 1);
    Press(Qt::Key_Home);
    Press(Qt::Key_Space);  // selects the first name
    const QString first = list.item(0)->text();
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Focus(), static_cast<QWidget*>(w.Command1()));
    Press(Qt::Key_Return);  // Enter presses the focused button
    QCOMPARE(w.CategoriesBox()->text(), "Breads," + first);

    // Insert (Ctrl+I) adds a row before the current one.
    const int rows = grid.GridModel().TableRows();
    Press(Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(grid.GridModel().TableRows(), rows + 1);

    // View (F3): Tab in the posting moves to the buttons, and Enter presses
    // the focused one.
    ViewForm& view = w.View();
    answers.Do([&](QWidget*) {
      view.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&view));
      view.Text1()->setFocus();
      const QString posting = view.Text1()->toPlainText();
      QTest::keyClick(view.Text1(), Qt::Key_Tab);
      QCOMPARE(view.Text1()->toPlainText(), posting);
      // The view's own focus child: under load the window system may hand
      // activation back to the main window for a moment, which moves the
      // application's focus widget but not the one inside the view.
      QWidget* button = view.focusWidget();
      QCOMPARE(button, static_cast<QWidget*>(view.Command1(0)));
      QTest::keyClick(button, Qt::Key_Return);
    });
    Press(Qt::Key_F3);
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QCOMPARE(view.ReConvert, int16_t(0));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // Enter (Ctrl+Return) writes; a second press right after it does not
    // write the next recipe, which has not been on screen long enough.
    // A cell still being typed into is written with the recipe.
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, kIngredientColumn));
    TypeText(&grid, "S");
    QVERIFY(OpenEditor(grid));
    TypeText(OpenEditor(grid), "pelt flour");
    w.SetLeastRecipeShowTime(std::chrono::milliseconds(300));
    QTest::qWait(310);
    Press(Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(w.TitleBox()->text(), QString("Chocolate Cake"));
    QCOMPARE(grid.verticalScrollBar()->value(), 0);  // the rows from their top
    // However slow the machine, the second press comes within a minute.
    w.SetLeastRecipeShowTime(std::chrono::minutes(1));
    Press(Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(w.TitleBox()->text(), QString("Chocolate Cake"));
    // Skip (Ctrl+Shift+Return) drops it, once it has been seen.
    w.SetLeastRecipeShowTime(std::chrono::milliseconds(300));
    QTest::qWait(310);
    Press(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.TitleBox()->text(), QString("Peach Pie"));
    // Stop (Ctrl+.) ends the run at the last posting, with nothing left to
    // save.
    answers.Box(QMessageBox::Ok);
    Press(Qt::Key_Period, Qt::ControlModifier);
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QCOMPARE(answers.boxes.back().text, QString("Conversion Complete!"));
    QVERIFY(w.Button("OpenButton")->isEnabled());
    // The output takes its path when the run ends: the recipe written by
    // Enter, with the cell typed into, and neither the skipped nor the
    // stopped one.
    const QByteArray out = ReadFile(p.Path("out.mmf"));
    QVERIFY2(out.contains("Title: Plain Bread"), out.constData());
    QVERIFY2(out.contains("Spelt flour"), out.constData());
    QVERIFY(out.contains("Categories: Breads," + first.toLatin1()));
    QVERIFY(!out.contains("\t"));
    QVERIFY(!out.contains("Chocolate Cake"));
    QVERIFY(!out.contains("Peach Pie"));
  }

  // Every command key is in its button's tooltip, in the Recipe menu and on
  // the help page.
  void keysAreShownEverywhere() {
    Program p;
    MainForm& w = *p.window;
    QStringList in_menu;
    for (QAction* a : w.RecipeMenu()->actions()) in_menu << a->objectName();
    QCOMPARE(in_menu,
             QStringList({"EnterButton", "SkipButton", "StopButton", "ViewButton", "Insert"}));
    QTest::keyClick(&w, Qt::Key_F1);
    QVERIFY(w.Help());
    // The whole help window is on the screen.
    QVERIFY(w.Help()->screen()->availableGeometry().contains(w.Help()->frameGeometry()));
    const QString page = w.Help()->findChild<QTextBrowser*>()->toPlainText();
    for (const char* key :
         {"OpenButton", "StopButton", "EnterButton", "SkipButton", "ViewButton", "Insert"}) {
      QAction* a = w.Button(key);
      QVERIFY2(!a->shortcut().isEmpty(), key);
      const QString shown = a->shortcut().toString(QKeySequence::NativeText);
      QVERIFY2(a->toolTip().endsWith("(" + shown + ")"), qPrintable(a->toolTip()));
      QVERIFY2(page.contains(shown), qPrintable(shown));
    }
    QVERIFY(w.MenuItem("mnuOpen")->text().endsWith(
        w.Button("OpenButton")->shortcut().toString(QKeySequence::NativeText)));
    // Escape closes the help.
    w.Help()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.Help()));
    QTest::keyClick(w.Help()->findChild<QTextBrowser*>(), Qt::Key_Escape);
    QVERIFY(!w.Help()->isVisible());
  }

  // The dialogs have a default button, and Enter presses a focused one.
  void dialogsTakeEnter() {
    Program p;
    SetupForm& setup = *p.setup;
    QVERIFY(setup.SaveButton()->isDefault());
    QVERIFY(p.window->View().Command1(0)->isDefault());
    QVERIFY(p.window->NewCategoryDialog().Command1(0)->isDefault());
    ModalAnswerer answers;
    answers.Do([&](QWidget*) {
      setup.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&setup));
      setup.CancelButton()->setFocus();
      QTest::keyClick(setup.CancelButton(), Qt::Key_Return);
    });
    answers.Do([&](QWidget*) {
      setup.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&setup));
      setup.SeperatorBox()->setFocus();
      setup.SeperatorBox()->setText("#####");
      QTest::keyClick(setup.SeperatorBox(), Qt::Key_Return);  // the default: Save
    });
    p.window->ToolbarClick("SetupButton");
    QCOMPARE(p.settings->value("Startup/seperator").toString(), QString("========"));
    p.window->ToolbarClick("SetupButton");
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QCOMPARE(p.settings->value("Startup/seperator").toString(), QString("#####"));
  }
};

int main(int argc, char** argv) {
  KeyboardTest tests;
  return RunTests(tests, argc, argv);
}

#include "keyboard_test.moc"
