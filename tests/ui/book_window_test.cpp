// The window writing a recipe book (File, Open to Recipe Book): the folder
// dialog and its refusals, a pause whose edits reach the book's page, and an
// Open afterwards that writes Meal-Master again.
#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>

#include "engine/recipe_book.h"
#include "tests/ui/ui_support.h"

using namespace lw;
using namespace lw::uitest;

namespace {

// The first posting has no title and pauses; the second converts on its own.
const QByteArray kPostings =
    "From: a@b.example\r\nSubject: test\r\n\r\nhere is one i like\r\n\r\n"
    "1 c flour\r\n2 ts salt\r\n1 lg egg\r\n\r\nMix well and bake at 350 for an hour.\r\n"
    "========\r\n"
    "PEACH PIE\r\n\r\nCategories: Pies\r\nYield: 6 servings\r\n\r\n"
    "4 c peaches\r\n1 c sugar\r\n\r\nFill and bake.\r\n";

// Answers the folder dialog as a person picks a folder: goes into it and
// chooses it, with nothing typed (a typed path races with the dialog's own
// listing, which may select an entry of its own meanwhile). The folder is
// what the dialog then gives as selected: the one it shows.
void Folder(ModalAnswerer& answers, const QString& path) {
  answers.Do([&answers, path](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (!dialog) {
      answers.unexpected.push_back(w->windowTitle() + " instead of the folder dialog");
      if (auto* other = qobject_cast<QDialog*>(w)) other->reject();
      return;
    }
    answers.dialog_titles.push_back(dialog->windowTitle());
    dialog->setDirectory(path);
    if (auto* list = dialog->findChild<QListView*>("listView"))
      list->selectionModel()->clearSelection();
    // The whole path in the name box, set last: a selection the listing
    // makes meanwhile cannot change what it names. done() and not accept():
    // accept() checks the name itself and may open a box of its own from
    // inside this answer, which nothing would answer.
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
    static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
  });
}

QAction* OpenBook(MainForm& w) {
  for (QAction* a : w.findChild<QMenu*>("mnuFile")->actions())
    if (a->objectName() == "mnuOpenBook") return a;
  return nullptr;
}

}  // namespace

class BookWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void bookWithAnEditedRecipe() {
    Program p;
    MainForm& w = *p.window;
    WriteFile(p.Path("in.txt"), kPostings);
    QDir(p.Path("")).mkdir("mine");
    WriteFile(p.Path("mine/notes.txt"), "mine");
    QDir(p.Path("")).mkdir("book");
    {
      ModalAnswerer answers;
      answers.File(p.Path("in.txt"));
      Folder(answers, p.Path("mine"));  // no book in it: refused, the dialog again
      answers.Box(QMessageBox::Ok);
      Folder(answers, p.Path("book"));
      answers.Box(QMessageBox::Ok);  // "No Category was found!?"
      answers.Box(QMessageBox::Ok);  // "No Title was found!?"
      QAction* open_book = OpenBook(w);
      QVERIFY(open_book);
      QCOMPARE(open_book->text(), QString("Open to Recipe &Book..."));
      open_book->trigger();
      QVERIFY2(answers.unexpected.empty(), qPrintable(answers.Unexpected()));
      QVERIFY(answers.boxes.size() >= 1);
      QCOMPARE(answers.dialog_titles.at(1),
               QString("Select the folder to write the recipe book to"));
      QVERIFY2(answers.boxes[0].text.contains("holds no recipe book"),
               qPrintable(answers.boxes[0].text));
      QCOMPARE(w.TitleBox()->text(), QString("NONE"));

      w.TitleBox()->setFocus();
      QTest::keyClick(w.TitleBox(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(w.TitleBox(), "Plain Bread");
      answers.Box(QMessageBox::Ok);  // "Conversion Complete!"
      w.Button("EnterButton")->trigger();
      QVERIFY(answers.Done());
      QCOMPARE(answers.boxes.back().text, QString("Conversion Complete!"));

      const QByteArray page = ReadFile(p.Path("book/plain-bread.html"));
      QVERIFY2(page.contains("<h1>Plain Bread</h1>"), page.constData());
      QVERIFY(page.contains("1 cup Flour"));
      const QByteArray index = ReadFile(p.Path("book/index.html"));
      QVERIFY(index.contains("plain-bread.html"));
      QVERIFY(index.contains("peach-pie.html"));
      QCOMPARE(ReadBookIndex(index.toStdString()).size(), size_t(2));
      QCOMPARE(ReadFile(p.Path("book/recipes.jsonl")).count('\n'), 2);
      QVERIFY(!QFile::exists(p.Path("mine/index.html")));
    }

    // Open writes Meal-Master again.
    ModalAnswerer again;
    again.File(p.Path("in.txt"));
    again.File(p.Path("out.mmf"));
    again.Box(QMessageBox::Ok);
    again.Box(QMessageBox::Ok);
    w.Button("OpenButton")->trigger();
    again.Box(QMessageBox::Ok);
    w.Button("EnterButton")->trigger();
    QVERIFY(again.Done());
    QVERIFY2(again.unexpected.empty(), qPrintable(again.Unexpected()));
    QVERIFY(ReadFile(p.Path("out.mmf")).contains("Title: Peach Pie"));
    QCOMPARE(ReadBookIndex(ReadFile(p.Path("book/index.html")).toStdString()).size(), size_t(2));
  }

  // Stop at a pause: the book holds the recipes of the postings before, whole
  // and in its index, and not the one that waited.
  void stopLeavesTheBookWhole() {
    Program p;
    MainForm& w = *p.window;
    const int second = kPostings.indexOf("PEACH PIE");
    WriteFile(p.Path("in.txt"), kPostings.mid(second) + "\r\n========\r\n" +
                                    kPostings.left(kPostings.indexOf("========")));
    QDir(p.Path("")).mkdir("book");
    ModalAnswerer answers;
    answers.File(p.Path("in.txt"));
    Folder(answers, p.Path("book"));
    answers.Box(QMessageBox::Ok);  // "No Category was found!?"
    answers.Box(QMessageBox::Ok);  // "No Title was found!?"
    OpenBook(w)->trigger();
    QCOMPARE(w.TitleBox()->text(), QString("NONE"));
    // The input is read to its end: Stop reports the run complete.
    answers.Box(QMessageBox::Ok);
    w.Button("StopButton")->trigger();
    QVERIFY(answers.Done());
    QVERIFY2(answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    const std::vector<BookEntry> entries =
        ReadBookIndex(ReadFile(p.Path("book/index.html")).toStdString());
    QCOMPARE(entries.size(), size_t(1));
    QCOMPARE(QString::fromStdString(entries[0].file), QString("peach-pie.html"));
    QCOMPARE(QDir(p.Path("book")).entryList(QDir::Files).size(), 3);  // and recipes.jsonl
    QVERIFY(w.Button("OpenButton")->isEnabled());
  }
};

int main(int argc, char** argv) {
  BookWindowTest tests;
  return RunTests(tests, argc, argv);
}

#include "book_window_test.moc"
