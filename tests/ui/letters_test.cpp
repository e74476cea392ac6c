// Characters beyond what a recipe's text code holds, typed or added in the
// windows: each is kept as typed or refused with a message that names it,
// and the output file and the database hold only valid text in the recipe's
// code.
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTableView>
#include <algorithm>

#include "engine/text_code.h"
#include "store/text_codec.h"
#include "tests/ui/ui_support.h"
#include "ui/category_list.h"
#include "ui/ingredients_grid.h"
#include "ui/view_form.h"

using namespace lw;
using namespace lw::uitest;

namespace {

// One posting without title and categories (it pauses with two notices),
// with a letter beyond ASCII in the code given, and a second one.
QByteArray Postings(TextCode code) {
  const QByteArray e = code == TextCode::Utf8 ? "\xc3\xa9" : "\xe9";
  return "From: a@b.example\r\nSubject: test\r\n\r\nhere is one i like\r\n\r\n"
         "1 c flour\r\n2 ts salt\r\n1 lg egg\r\n\r\nMix well, caf" +
         e +
         " style.\r\n"
         "========\r\n"
         "PEACH PIE\r\n\r\nCategories: Pies\r\nYield: 6 servings\r\n\r\n"
         "4 c peaches\r\n1 c sugar\r\n\r\nFill and bake.\r\n";
}

void Open(Program& p, ModalAnswerer& answers, TextCode code) {
  WriteFile(p.Path("in.txt"), Postings(code));
  answers.File(p.Path("in.txt"));
  answers.File(p.Path("out.mmf"));
  answers.Box(QMessageBox::Ok);  // "No Category was found!?"
  answers.Box(QMessageBox::Ok);  // "No Title was found!?"
  p.window->Button("OpenButton")->trigger();
}

bool ValidIn(const QByteArray& bytes, TextCode code) {
  if (code == TextCode::Utf8) return IsValidUtf8(std::string_view(bytes.data(), bytes.size()));
  // Windows-1252 output: no stand-in byte for a character that had none.
  return !bytes.contains('\x1a');
}

// Each stored value of a column, as SQLite itself gives it: its type and
// its bytes.
QStringList StoredValues(const QString& path, const QString& sql) {
  QStringList values;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "raw");
    db.setDatabaseName(path);
    if (db.open()) {
      QSqlQuery q(sql, db);
      while (q.next()) values << q.value(0).toString() + ":" + q.value(1).toString();
    }
  }
  QSqlDatabase::removeDatabase("raw");
  return values;
}

// A key pressed once the answerer's step has returned: a box it opens can
// only be answered from outside the step.
void PressLater(QWidget* widget, Qt::Key key) {
  QTimer::singleShot(0, widget, [widget, key] { QTest::keyClick(widget, key); });
}

}  // namespace

class LettersTest : public QObject {
  Q_OBJECT

 private slots:
  // A character typed into a field: Windows-1252 cannot hold 'Ż', UTF-8 can.
  // A refused one is told at once and again at Enter, stays in the box, and
  // nothing is written until it is changed.
  void typedIntoAField_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("title, Windows-1252")
        << int(TextCode::Windows1252) << "title" << QString::fromUtf8("Żurek") << true;
    QTest::newRow("directions, Windows-1252")
        << int(TextCode::Windows1252) << "directions" << QString::fromUtf8("Stir α times.") << true;
    QTest::newRow("yield, Windows-1252 letter it holds")
        << int(TextCode::Windows1252) << "yield" << QString::fromUtf8("4 crêpes") << false;
    QTest::newRow("title, UTF-8") << int(TextCode::Utf8) << "title"
                                  << QString::fromUtf8("Żurek łódź") << false;
  }
  void typedIntoAField() {
    QFETCH(int, code);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    const TextCode text_code = static_cast<TextCode>(code);
    Program p;
    ModalAnswerer answers;
    Open(p, answers, text_code);
    MainForm& w = *p.window;
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QWidget* box = field == "title"   ? static_cast<QWidget*>(w.TitleBox())
                   : field == "yield" ? static_cast<QWidget*>(w.YieldBox())
                                      : static_cast<QWidget*>(w.DirectionBox());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (refused) answers.Box(QMessageBox::Ok);
    TypeText(box, typed);
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    auto shown = [&] {
      return field == "directions" ? w.DirectionBox()->toPlainText()
                                   : static_cast<QLineEdit*>(box)->text();
    };
    QCOMPARE(shown(), typed);
    if (refused) {
      // Told once when typed, naming the character and the code.
      QCOMPARE(answers.boxes.size(), size_t(3));
      const QString told = answers.boxes.back().text;
      QVERIFY2(told.contains("(U+") && told.contains("Windows-1252"), qPrintable(told));
      // Enter is refused; the text stays as typed.
      answers.Box(QMessageBox::Ok);
      w.Button("EnterButton")->trigger();
      QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
      QVERIFY(answers.boxes.back().text.startsWith("The recipe is not written"));
      QCOMPARE(shown(), typed);
      QVERIFY(w.Button("EnterButton")->isEnabled());
      QVERIFY(!ReadFile(p.Path("out.mmf")).contains("MMMMM"));
      // Changed, it is written.
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      TypeText(box, "Zurek");
      typed = "Zurek";
    }
    answers.Box(QMessageBox::Ok);  // "Conversion Complete!"
    w.Button("EnterButton")->trigger();
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    const QByteArray out = ReadFile(p.Path("out.mmf"));
    QVERIFY(ValidIn(out, text_code));
    const QString word = typed.split(' ').last();
    const QByteArray wanted = QByteArray::fromStdString(EncodeText(word, text_code).bytes);
    QVERIFY2(out.contains(wanted), out.constData());
  }

  // The original posting edited with a character its code cannot hold: the
  // window stays open with the text as typed until it is changed.
  void postingEditedInTheView() {
    Program p;
    ModalAnswerer answers;
    Open(p, answers, TextCode::Windows1252);
    ViewForm& view = p.window->View();
    answers.Do([&](QWidget*) {
      view.Text1()->setPlainText(view.Text1()->toPlainText().replace("1 c flour", "1 c \u017cyto"));
      QTimer::singleShot(0, view.Command1(1), [&] { view.Command1(1)->click(); });
    });
    answers.Box(QMessageBox::Ok);
    answers.Do([&](QWidget* w) {
      QCOMPARE(w, static_cast<QWidget*>(&view));
      QVERIFY(view.Text1()->toPlainText().contains(QString::fromUtf8("żyto")));
      view.Text1()->setPlainText(
          view.Text1()->toPlainText().replace(QString::fromUtf8("żyto"), "rye"));
      view.Command1(1)->click();
    });
    answers.Box(QMessageBox::Ok);  // the reconverted posting pauses again
    answers.Box(QMessageBox::Ok);
    p.window->Button("ViewButton")->trigger();
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QVERIFY(answers.boxes[2].text.contains(QString::fromUtf8("'ż' (U+017C)")));
    QCOMPARE(view.ReConvert, int16_t(-1));
    QVERIFY(view.Text().find("1 c rye") != std::string::npos);
  }

  // A grid cell with a character the code cannot hold keeps its editor open
  // with the text as typed, and the table never receives another byte.
  void typedIntoTheGrid_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("refused");
    QTest::newRow("Windows-1252") << int(TextCode::Windows1252) << true;
    QTest::newRow("UTF-8") << int(TextCode::Utf8) << false;
  }
  void typedIntoTheGrid() {
    QFETCH(int, code);
    QFETCH(bool, refused);
    const TextCode text_code = static_cast<TextCode>(code);
    Program p;
    ModalAnswerer answers;
    Open(p, answers, text_code);
    MainForm& w = *p.window;
    QTableView& grid = *w.IngredientsBox();
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, kIngredientColumn));
    const QString typed = QString::fromUtf8("α flour");
    TypeText(&grid, typed.left(1));  // opens the cell's editor
    auto* editor = qobject_cast<QLineEdit*>(OpenEditor(grid));
    QVERIFY(editor);
    TypeText(editor, typed.mid(1));
    if (refused) answers.Box(QMessageBox::Ok);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the grid commits Enter's edit queued
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    if (refused) {
      QVERIFY(answers.boxes.back().text.contains(QString::fromUtf8("'α' (U+03B1)")));
      auto* still = qobject_cast<QLineEdit*>(OpenEditor(grid));
      QVERIFY(still && still->isVisible());
      QCOMPARE(still->text(), typed);
      QCOMPARE(grid.model()->index(0, kIngredientColumn).data().toString(), QString("Flour"));
      answers.Box(QMessageBox::Ok);
      w.Button("EnterButton")->trigger();
      QVERIFY(answers.boxes.back().text.startsWith("The recipe is not written"));
      QVERIFY(!ReadFile(p.Path("out.mmf")).contains("MMMMM"));
      still->selectAll();
      TypeText(still, "Rye flour");
      QTest::keyClick(still, Qt::Key_Return);
      QApplication::processEvents();
    }
    w.Data1().Ingredients().Commit();
    // Stored as characters other SQLite tools read: UTF-8 TEXT.
    const QStringList stored =
        StoredValues(p.DatabasePath(),
                     "SELECT typeof(ingredient), hex(ingredient) FROM INGREDIENT ORDER BY rowid");
    QVERIFY(!stored.isEmpty());
    const QString first_hex = QString(refused ? QByteArray("Rye flour").toHex().toUpper()
                                              : typed.toUtf8().toHex().toUpper());
    QCOMPARE(stored.first(), "text:" + first_hex);
    answers.Box(QMessageBox::Ok);  // "Conversion Complete!"
    w.Button("EnterButton")->trigger();
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    const QByteArray out = ReadFile(p.Path("out.mmf"));
    QVERIFY(ValidIn(out, text_code));
    QVERIFY(out.contains(refused ? QByteArray("Rye flour") : typed.toUtf8()));
  }

  // A name of the list (kept in Windows-1252) added to a UTF-8 recipe is
  // written as UTF-8.
  void categoryFromTheListIntoAUtf8Recipe() {
    Program p;
    ModalAnswerer answers;
    Open(p, answers, TextCode::Utf8);
    MainForm& w = *p.window;
    QListWidget& list = *w.List1();
    list.clearSelection();
    w.CategoriesBox()->clear();
    AddCategorySorted(list, "Cr\xe8me");
    for (int i = 0; i < list.count(); ++i)
      if (list.item(i)->text() == QString::fromUtf8("Crème")) list.item(i)->setSelected(true);
    w.Command1()->click();
    QCOMPARE(w.CategoriesBox()->text(), QString::fromUtf8("Crème"));
    answers.Box(QMessageBox::Ok);
    w.Button("EnterButton")->trigger();
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    const QByteArray out = ReadFile(p.Path("out.mmf"));
    QVERIFY(ValidIn(out, TextCode::Utf8));
    QVERIFY2(out.contains("Categories: Cr\xc3\xa8me"), out.constData());
  }

  // A new category the list's code cannot hold is refused with the dialog
  // open and the name as typed; the list and the stored table stay valid.
  void newCategoryRefused() {
    Program p;
    MainForm& w = *p.window;
    QListWidget& list = *w.List1();
    const int before = list.count();
    NewCategory& dialog = w.NewCategoryDialog();
    ModalAnswerer answers;
    const QString typed = QString::fromUtf8("łódź");
    answers.Do([&](QWidget*) {
      TypeText(dialog.Text1(), typed);
      PressLater(dialog.Text1(), Qt::Key_Return);
    });
    answers.Box(QMessageBox::Ok);
    answers.Do([&](QWidget*) {
      QVERIFY(dialog.isVisible());
      QCOMPARE(dialog.Text1()->text(), typed);
      dialog.Text1()->selectAll();
      TypeText(dialog.Text1(), QString::fromUtf8("Łódź"));
      PressLater(dialog.Text1(), Qt::Key_Return);
    });
    answers.Box(QMessageBox::Ok);
    answers.Do([&](QWidget*) {
      dialog.Text1()->selectAll();
      TypeText(dialog.Text1(), QString::fromUtf8("Crème brûlée"));
      PressLater(dialog.Text1(), Qt::Key_Return);
    });
    dialog.OpenNewCategoryDialog();
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QVERIFY(answers.boxes[0].text.contains(QString::fromUtf8("'ł' (U+0142)")));
    QVERIFY(answers.boxes[1].text.contains(QString::fromUtf8("'Ł' (U+0141)")));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(list.count(), before + 1);
    w.ExitSequence();
    const QStringList stored =
        StoredValues(p.DatabasePath(), "SELECT typeof(name), hex(name) FROM CATEGORIES");
    QVERIFY(stored.contains("text:" +
                            QString(QString::fromUtf8("Crème brûlée").toUtf8().toHex().toUpper())));
    for (const QString& s : stored) QVERIFY2(!s.contains("1A"), qPrintable(s));
  }

  // A database file as the program wrote it before texts were stored as
  // characters (each byte the character of its number) opens with every
  // name and word as it was, converts, and is stored anew as characters.
  void fileWrittenByEachByteAsACharacter() {
    Program p;
    p.window->ExitSequence();
    const QByteArray names[] = {"Cr\xe8me br\xfbl\xe9" "e", "\x80uro dishes", "Soups"};
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
      db.setDatabaseName(p.DatabasePath());
      QVERIFY(db.open());
      QSqlQuery q(db);
      QVERIFY(q.exec("DELETE FROM CATEGORIES"));
      for (const QByteArray& name : names) {
        QVERIFY(q.prepare("INSERT INTO CATEGORIES (name) VALUES (?)"));
        q.addBindValue(QString::fromLatin1(name));  // how the rows were written
        QVERIFY(q.exec());
      }
      QVERIFY(q.prepare("INSERT INTO WORDLIST (word, kind) VALUES (?, 1)"));
      q.addBindValue(QString::fromLatin1("CR\xc8ME"));
      QVERIFY(q.exec());
    }
    QSqlDatabase::removeDatabase("old");

    p.Start();
    MainForm& w = *p.window;
    std::vector<std::string> listed = CategoryNames(*w.List1());
    for (const QByteArray& name : names)
      QVERIFY2(std::find(listed.begin(), listed.end(), name.toStdString()) != listed.end(),
               name.constData());
    QStringList shown;
    for (int i = 0; i < w.List1()->count(); ++i) shown << w.List1()->item(i)->text();
    QVERIFY(shown.contains(QString::fromUtf8("€uro dishes")));
    bool word_read = false;
    for (const WordRow& row : w.Run().Words.Rows()) word_read |= row.word == "CR\xc8ME";
    QVERIFY(word_read);

    // It converts as a new file does.
    ModalAnswerer answers;
    Open(p, answers, TextCode::Windows1252);
    answers.Box(QMessageBox::Ok);  // "Conversion Complete!"
    w.Button("EnterButton")->trigger();
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QVERIFY(ReadFile(p.Path("out.mmf")).contains("Title: Peach Pie"));

    // Stored again, the names are the characters other tools read.
    w.ExitSequence();
    const QStringList stored =
        StoredValues(p.DatabasePath(), "SELECT typeof(name), hex(name) FROM CATEGORIES");
    QVERIFY(stored.contains("text:" +
                            QString(QString::fromUtf8("€uro dishes").toUtf8().toHex().toUpper())));
    p.Start();
    QCOMPARE(CategoryNames(*p.window->List1()), listed);
  }

  // Save refuses a separator character without a byte and a number below
  // its range, says so naming them, and stores nothing.
  void setupRefusesWhatItCannotKeep_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("told");
    QTest::newRow("separator") << QString::fromUtf8("==Ż==") << "499"
                               << "'Ż' (U+017B)";
    QTest::newRow("below range") << "========"
                                 << "5"
                                 << "\"Longest Posting (Lines)\" takes a number from 10";
  }
  void setupRefusesWhatItCannotKeep() {
    QFETCH(QString, separator);
    QFETCH(QString, lines);
    QFETCH(QString, told);
    Program p;
    SetupForm& setup = *p.setup;
    const QVariant stored = p.settings->value("Startup/seperator");
    setup.show();
    setup.SeperatorBox()->setText(separator);
    QSpinBox* box = setup.NumberBox("MaxPostingLines");
    box->setFocus();
    box->selectAll();
    TypeText(box, lines);
    ModalAnswerer answers;
    answers.Box(QMessageBox::Ok);
    setup.SaveButton()->click();
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QVERIFY2(answers.boxes.back().text.contains(told), qPrintable(answers.boxes.back().text));
    QVERIFY(setup.isVisible());
    QCOMPARE(p.settings->value("Startup/seperator"), stored);
    setup.hide();
  }
};

int main(int argc, char** argv) {
  LettersTest tests;
  return RunTests(tests, argc, argv);
}

#include "letters_test.moc"
