// The desktop program's command line, `ladlewix [FILE]`, and the conversion
// it starts for FILE: the way a desktop entry opens a file with the program.
#include <QMessageBox>
#include <QPushButton>

#include "tests/ui/ui_support.h"
#include "ui/program_arguments.h"

using namespace lw;
using namespace lw::uitest;

namespace {

// Two postings that convert without a pause.
const QByteArray kPostings =
    "CHOCOLATE CAKE\r\n\r\nCategories: Desserts\r\nYield: 8 servings\r\n\r\n"
    "2 c sugar\r\n1 c cocoa\r\n\r\nStir and bake.\r\n"
    "========\r\n"
    "PEACH PIE\r\n\r\nCategories: Pies\r\nYield: 6 servings\r\n\r\n"
    "4 c peaches\r\n1 c sugar\r\n\r\nFill and bake.\r\n";

}  // namespace

class ProgramStartTest : public QObject {
  Q_OBJECT

 private slots:
  void arguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<QString>("error");
    QTest::newRow("none") << QStringList{} << "" << false << false << "";
    QTest::newRow("file") << QStringList{"in.txt"} << "in.txt" << false << false << "";
    QTest::newRow("help") << QStringList{"--help"} << "" << true << false << "";
    QTest::newRow("short help") << QStringList{"-h", "in.txt"} << "in.txt" << true << false << "";
    QTest::newRow("version") << QStringList{"--version"} << "" << false << true << "";
    QTest::newRow("after --") << QStringList{"--", "--help"} << "--help" << false << false << "";
    QTest::newRow("unknown") << QStringList{"--edit"} << "" << false << false
                             << "unknown option '--edit'";
    QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << "" << false << false
                               << "expected one FILE at most, not 2";
    QTest::newRow("empty") << QStringList{""} << "" << false << false << "FILE must not be empty";
  }
  void arguments() {
    QFETCH(QStringList, arguments);
    const ProgramArguments parsed = ParseProgramArguments(arguments);
    QTEST(parsed.file, "file");
    QTEST(parsed.help, "help");
    QTEST(parsed.version, "version");
    QTEST(parsed.error, "error");
  }

  // FILE is taken as the answer to Open's first dialog: only the output is
  // asked for, and the run goes on as after Open.
  void aFileArgumentConvertsAsOpenDoes() {
    Program p;
    ModalAnswerer answers;
    WriteFile(p.Path("in.txt"), kPostings);
    answers.File(p.Path("out.mmf"));
    answers.Box(QMessageBox::Ok);  // "Conversion Complete!"
    p.window->StartConversionOf(p.Path("in.txt").toStdString());
    QVERIFY(answers.Done());
    QVERIFY2(answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QCOMPARE(answers.dialog_titles,
             std::vector<QString>{"Select file to save converted recipes to"});
    QCOMPARE(answers.boxes.back().text, QString("Conversion Complete!"));
    const QByteArray out = ReadFile(p.Path("out.mmf"));
    QVERIFY2(out.contains("Title: Chocolate Cake"), out.constData());
    QVERIFY(out.contains("Title: Peach Pie"));
    QVERIFY(p.window->windowTitle().endsWith(p.Path("in.txt")));
  }

  // A FILE that does not exist gets Open's own answer: the message, then the
  // open dialog with Open's title.
  void aMissingFileGetsOpensMessageAndDialog() {
    Program p;
    ModalAnswerer answers;
    answers.Box(QMessageBox::Ok);  // "File not found!"
    answers.CancelFile();
    p.window->StartConversionOf(p.Path("missing.txt").toStdString());
    QVERIFY(answers.Done());
    QVERIFY2(answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    QCOMPARE(answers.boxes.front().text, QString("File not found!"));
    QCOMPARE(answers.dialog_titles, std::vector<QString>{"Select the file to convert"});
    QVERIFY(p.window->Button("OpenButton")->isEnabled());
    // The next Open asks for the input again.
    answers.CancelFile();
    p.window->Button("OpenButton")->trigger();
    QVERIFY(answers.Done());
    QCOMPARE(answers.dialog_titles.size(), size_t{2});
  }
};

int main(int argc, char** argv) {
  ProgramStartTest tests;
  return RunTests(tests, argc, argv);
}

#include "program_start_test.moc"
