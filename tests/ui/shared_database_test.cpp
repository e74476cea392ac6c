// Programs that use one database file at the same time: a batch run never
// touches the working rows of a window, and a second window is told that the
// file is in use instead of emptying the first one's rows.
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <vector>

#include "store/sql_text.h"
#include "tests/support/convert_process.h"
#include "tests/ui/ui_support.h"
#include "ui/ingredients_grid.h"

using namespace lw;
using namespace lw::uitest;

namespace {

// The first posting has neither title nor categories and pauses the window
// with its three ingredients in the working table.
const QByteArray kPausing =
    "From: a@b.example\r\n\r\nhere is one i like\r\n\r\n"
    "1 c flour\r\n2 ts salt\r\n1 lg egg\r\n\r\nMix well and bake.\r\n"
    "========\r\n"
    "PEACH PIE\r\n\r\nCategories: Pies\r\nYield: 6 servings\r\n\r\n"
    "4 c peaches\r\n1 c sugar\r\n\r\nFill and bake.\r\n";

// The batch run's input: ingredients of its own, and a recipe without a
// title that it lists for review.
const QByteArray kBatchInput =
    "PLUM CAKE\r\n\r\nCategories: Cakes\r\nYield: 8 servings\r\n\r\n"
    "6 md plums\r\n2 c sugar\r\n\r\nBake it.\r\n"
    "========\r\n"
    "From: c@d.example\r\n\r\nCategories: Soups\r\n\r\n2 c water\r\n1 ts salt\r\n\r\nBoil.\r\n"
    "========\r\n";

}  // namespace

class SharedDatabaseTest : public QObject {
  Q_OBJECT

  // Opens kPausing in the window, which pauses on its first recipe. The files
  // lie beside the database, so the file dialog lists the database's folder.
  static void OpenPausing(Program& p, ModalAnswerer& answers) {
    WriteFile(p.Path("in.txt"), kPausing);
    answers.File(p.Path("in.txt"));
    answers.File(p.Path("out.mmf"));
    answers.Box(QMessageBox::Ok);  // "No Category was found!?"
    answers.Box(QMessageBox::Ok);  // "No Title was found!?"
    p.window->Button("OpenButton")->trigger();
  }

 private slots:
  // A batch run on the database file of a window that has a recipe open
  // with a row the user edited: the batch run converts, and the window's rows
  // are the same, in the window and in the file. Also while the window is in
  // the middle of storing rows (its write stays open, as in a busy run, so it
  // holds the file's write lock while the batch run reads the file).
  void batchRunLeavesTheWindowsRowsAlone_data() {
    QTest::addColumn<bool>("writing");
    QTest::newRow("rows stored") << false;
    QTest::newRow("window storing a row") << true;
  }
  void batchRunLeavesTheWindowsRowsAlone() {
    QFETCH(bool, writing);
    Program p;
    ModalAnswerer answers;
    OpenPausing(p, answers);
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QAbstractItemModel* grid = p.window->IngredientsBox()->model();
    QVERIFY(grid->setData(grid->index(0, 2), "Rye flour"));
    SqliteIngredientTable& table = p.window->Data1().Ingredients();
    if (writing) table.AddIngredientRow({"1", "c", "Milk", 3});
    const std::vector<IngredientRow> before = table.ListIngredientRows();
    QCOMPARE(before.size(), size_t(writing ? 4 : 3));

    WriteFile(p.Path("batch.txt"), kBatchInput);
    const test::ConvertResult r =
        test::RunConvert({"--database", p.DatabasePath().toStdString(),
                          p.Path("batch.txt").toStdString(), p.Path("batch.mmf").toStdString()},
                         p.Path("home").toStdString());
    QVERIFY2(r.status == 0, r.err.c_str());
    QVERIFY2(r.err.find("1 recipe to review") != std::string::npos, r.err.c_str());
    const QByteArray batch = ReadFile(p.Path("batch.mmf"));
    QVERIFY(batch.contains("Title: Plum Cake"));
    QVERIFY(batch.contains("      6 md Plums\r\n"));

    QVERIFY(table.ListIngredientRows() == before);
    table.Commit();
    QVERIFY(RowsInFile(p.DatabasePath(), TextCode::Windows1252) == before);
    // Enter writes the window's recipe with the row as edited.
    answers.Box(QMessageBox::Ok);  // "Conversion Complete!"
    p.window->Button("EnterButton")->trigger();
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    const QByteArray out = ReadFile(p.Path("out.mmf"));
    QVERIFY(out.contains("Rye flour"));
    QCOMPARE(out.contains("Milk"), writing);
    QVERIFY(!out.contains("Plums"));
  }

  // A second window on the file says so and does not load; the first keeps
  // its rows. Once the first has closed (its exit sequence compacts the file
  // and lets go of it), the next window starts on the file as usual.
  void secondWindowIsToldTheFileIsInUse() {
    Program p;
    ModalAnswerer answers;
    OpenPausing(p, answers);
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    const std::vector<IngredientRow> before = RowsInFile(p.DatabasePath(), TextCode::Windows1252);
    QCOMPARE(before.size(), size_t(3));

    {
      // A Setup dialog of its own: a window binds the dialog to itself.
      SetupForm setup(*p.settings);
      MainForm second(p.DatabasePath().toStdString(), *p.settings, setup);
      answers.Box(QMessageBox::Ok);
      QVERIFY(!second.Load());
      QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
      const QString said = answers.boxes.back().text;
      QVERIFY2(said.contains("The database file " + p.DatabasePath() +
                             " is in use by another LadleWix Converter window"),
               qPrintable(said));
    }
    QVERIFY(RowsInFile(p.DatabasePath(), TextCode::Windows1252) == before);
    QVERIFY(p.window->Data1().Ingredients().ListIngredientRows() == before);

    answers.Box(QMessageBox::No);  // the offer to save the unconverted rest
    p.window->close();
    QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QVERIFY(p.ended);
    p.Start();
    QVERIFY(p.window->Loaded());
    QVERIFY(answers.unexpected.empty());
  }
};

int main(int argc, char** argv) {
  SharedDatabaseTest tests;
  return RunTests(tests, argc, argv);
}

#include "shared_database_test.moc"
