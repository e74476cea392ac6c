// The category list with its dialog, the Setup dialog, the posting window
// and the splash, on the real widgets offscreen.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>

#include "tests/support/extended_switches.h"
#include "tests/ui/ui_support.h"
#include "ui/category_list.h"
#include "ui/help_window.h"
#include "ui/load_form.h"
#include "ui/twips.h"
#include "ui/view_form.h"

using namespace lw;
using namespace lw::uitest;

namespace {

// A click as a person makes it: the press moves the focus, pending events
// (the repaints that follow) run, and only then the button is released.
void ClickAsAUserDoes(QAbstractButton* button) {
  QTest::mousePress(button, Qt::LeftButton);
  QApplication::processEvents();
  QTest::qWait(20);
  QTest::mouseRelease(button, Qt::LeftButton);
  QApplication::processEvents();
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<std::string>)

class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // The list's order ignores case by bytes, not by the locale, and keeps
  // duplicates.
  void categoryOrder_data() {
    QTest::addColumn<std::vector<std::string>>("added");
    QTest::addColumn<std::vector<std::string>>("listed");
    using V = std::vector<std::string>;
    QTest::newRow("case folded") << V{"soup", "Bread", "apple", "Cake"}
                                 << V{"apple", "Bread", "Cake", "soup"};
    QTest::newRow("duplicates kept") << V{"Pie", "pie", "Pie"} << V{"Pie", "pie", "Pie"};
    QTest::newRow("prefix first") << V{"Pies", "Pie"} << V{"Pie", "Pies"};
    QTest::newRow("accented letters fold")
        << V{"\xe9t\xe9", "\xc9t\xe9 2", "Zucchini"} << V{"Zucchini", "\xe9t\xe9", "\xc9t\xe9 2"};
  }
  void categoryOrder() {
    QFETCH(std::vector<std::string>, added);
    QFETCH(std::vector<std::string>, listed);
    QListWidget list;
    for (const std::string& name : added) AddCategorySorted(list, name);
    QCOMPARE(CategoryNames(list), listed);
  }

  // "<- Add to Category" on the categories field.
  void appendSelected_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty field, one entry") << "" << QList<int>{1} << "B";
    QTest::newRow("field with text") << "Main" << QList<int>{0} << "Main,A";
    QTest::newRow("three in list order") << "" << QList<int>{2, 0, 1} << "A,B,C";
    QTest::newRow("blank field keeps its blanks") << "  " << QList<int>{0, 2} << "  A,C";
    QTest::newRow("nothing selected") << "X" << QList<int>{} << "X";
  }
  void appendSelected() {
    QFETCH(QString, field);
    QFETCH(QList<int>, selected);
    QFETCH(QString, result);
    Program p;
    QListWidget& list = *p.window->List1();
    list.clear();
    for (const char* name : {"A", "B", "C"}) AddCategorySorted(list, name);
    for (int i : selected) list.item(i)->setSelected(true);
    p.window->SetFieldText(Field::CategoriesBox, field.toStdString());
    AppendSelectedCategories(list, p.window->Port());
    QCOMPARE(p.window->CategoriesBox()->text(), result);
    QCOMPARE(list.selectedItems().size(), selected.size());
  }

  // How the New Category dialog is left, and what it adds.
  void newCategory_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("Enter in the box") << "Soups"
                                      << "enter" << QStringList{"Soups"};
    QTest::newRow("Add") << "Soups"
                         << "add" << QStringList{"Soups"};
    QTest::newRow("Enter on Cancel adds") << "Soups"
                                          << "enter on cancel" << QStringList{"Soups"};
    QTest::newRow("Cancel") << "Soups"
                            << "cancel" << QStringList{};
    QTest::newRow("blank name") << "   "
                                << "add" << QStringList{};
    QTest::newRow("blanks kept") << " Soups "
                                 << "add" << QStringList{" Soups "};
  }
  void newCategory() {
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QStringList, listed);
    Program p;
    QListWidget& list = *p.window->List1();
    list.clear();
    NewCategory& dialog = p.window->NewCategoryDialog();
    ModalAnswerer answers;
    answers.Do([&](QWidget*) {
      QTest::keyClicks(dialog.Text1(), typed);
      if (how == "enter") {
        QTest::keyClick(dialog.Text1(), Qt::Key_Return);
      } else if (how == "add") {
        ClickAsAUserDoes(dialog.Command1(0));
      } else if (how == "cancel") {
        ClickAsAUserDoes(dialog.Command1(1));
      } else {
        dialog.Command1(1)->setFocus();
        QTest::keyClick(dialog.Command1(1), Qt::Key_Return);
      }
    });
    dialog.OpenNewCategoryDialog();
    QVERIFY(answers.Done());
    QVERIFY(!dialog.isVisible());
    QStringList names;
    for (int i = 0; i < list.count(); ++i) names << list.item(i)->text();
    QCOMPARE(names, listed);
  }

  // Save stores the separator and the switches; Cancel and the close box
  // store nothing but leave a clicked switch in force.
  void setupSaveAndCancel_data() {
    QTest::addColumn<QString>("leave");
    QTest::newRow("Save") << "save";
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("close box") << "close";
  }
  void setupSaveAndCancel() {
    QFETCH(QString, leave);
    Program p;
    SetupForm& setup = p.window->Setup();
    // First start: every switch on except "Remove Comment Lines" and the
    // cleaning switches.
    for (const SwitchInfo& s : kSwitches)
      QCOMPARE(setup.OptionOn(s.key), std::string(s.key) != option::kRemoveComment &&
                                          std::string(s.group) != kCleaningGroup);
    QCOMPARE(setup.NumberSetting(option::kMaxPostingLines), 499);
    QCOMPARE(p.window->Port().seperator, std::string("========"));
    ModalAnswerer answers;
    answers.Do([&](QWidget* w) {
      QCOMPARE(w, static_cast<QWidget*>(&setup));
      QCOMPARE(setup.SeperatorBox()->text(), QString("========"));
      // Typed, then the box left for a check box and the Save button with
      // the mouse: moving the focus repaints parts of the dialog, which must
      // not undo the typing.
      setup.SeperatorBox()->setFocus();
      setup.SeperatorBox()->selectAll();
      QTest::keyClicks(setup.SeperatorBox(), "#####");
      ClickAsAUserDoes(setup.Switch(option::kNoTitle));
      setup.NumberBox(option::kMaxPostingLines)->setValue(2000);
      if (leave == "save")
        ClickAsAUserDoes(setup.SaveButton());
      else if (leave == "cancel")
        setup.CancelButton()->click();
      else
        setup.close();
    });
    p.window->Button("SetupButton")->trigger();
    QVERIFY(answers.Done());
    QVERIFY(!setup.isVisible());
    // The switch counts at once, saved or not.
    QVERIFY(!p.window->Port().OptionOn(option::kNoTitle));
    const bool saved = leave == "save";
    QCOMPARE(p.window->Port().seperator, std::string(saved ? "#####" : "========"));
    p.settings->sync();
    QCOMPARE(p.settings->value("Startup/seperator").toString(),
             QString(saved ? "#####" : "========"));
    QCOMPARE(p.settings->value("Startup/NoTitle").toString(), QString(saved ? "0" : "1"));
    QCOMPARE(p.window->Port().NumberSetting(option::kMaxPostingLines), 2000);
    QCOMPARE(p.settings->value("Startup/MaxPostingLines").toString(),
             QString(saved ? "2000" : "499"));
  }

  // A switch added to the table shows in Setup in a group box of its own
  // group, below the others, starts at its own default and is saved; the
  // help page lists it under its group.
  void newSwitchInSetupAndHelp() {
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.conf"), QSettings::IniFormat);
    SetupForm setup(settings, test::kExtendedTable);
    setup.LoadSplashSettings();
    QCheckBox* tidy = setup.Switch(test::kTidyLines);
    QVERIFY(tidy);
    QVERIFY(!tidy->isChecked());
    QVERIFY(setup.Switch(test::kKeepNotes)->isChecked());
    QVERIFY(setup.Switch(option::kNoTitle)->isChecked());
    auto* later = qobject_cast<QGroupBox*>(tidy->parentWidget());
    QVERIFY(later);
    QCOMPARE(later->title(), QString("Later"));
    QCOMPARE(later, setup.Switch(test::kKeepNotes)->parentWidget());
    QStringList labels;
    for (QLabel* label : later->findChildren<QLabel*>()) labels << label->text();
    QCOMPARE(labels, (QStringList{"Tidy Blank Lines", "Keep Notes"}));
    // Inside the dialog, clear of the other boxes and above the buttons.
    QVERIFY(setup.rect().contains(later->geometry()));
    for (QGroupBox* other : setup.findChildren<QGroupBox*>())
      if (other != later) QVERIFY(!other->geometry().intersects(later->geometry()));
    QVERIFY(!setup.SaveButton()->geometry().intersects(later->geometry()));
    QVERIFY(setup.rect().contains(setup.SaveButton()->geometry()));

    tidy->setChecked(true);
    setup.SaveSettings();
    QCOMPARE(settings.value("Startup/TidyLines").toString(), QString("1"));
    QCOMPARE(settings.value("Startup/KeepNotes").toString(), QString("1"));

    HelpWindow help(nullptr, test::kExtendedTable);
    help.ShowContents();
    const QString page = help.Browser()->toPlainText();
    QVERIFY2(page.contains("Later:"), qPrintable(page));
    QVERIFY(page.contains("Tidy Blank Lines: runs of blank lines in the directions become one."));
    QVERIFY(page.contains("No Title Found: stop when a recipe has no title."));
    help.close();
  }

  // The program's own dialog keeps its first three group boxes where they
  // stood; the cleaning switches have their box below Misc, and the longest
  // posting its box beside the separator.
  void setupShowsTheGroups() {
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.conf"), QSettings::IniFormat);
    SetupForm setup(settings);
    QCOMPARE(setup.width(), Twips(8550));
    const QStringList captions = {"Stop Auto Conversion When", "Filters", "Misc", "Cleaning"};
    const QRect places[] = {TwipsRect(90, 510, 3705, 1665), TwipsRect(90, 2250, 3705, 1545),
                            TwipsRect(3930, 510, 3705, 1665)};
    QList<QGroupBox*> frames = setup.findChildren<QGroupBox*>();
    QCOMPARE(frames.size(), 4);
    for (int i = 0; i < 4; ++i) QCOMPARE(frames[i]->title(), captions[i]);
    for (int i = 0; i < 3; ++i) QCOMPARE(frames[i]->geometry(), places[i]);
    const QRect cleaning = frames[3]->geometry();
    QCOMPARE(cleaning.left(), places[2].left());
    QVERIFY(cleaning.top() > places[2].bottom());
    for (const SwitchInfo& s : kSwitches)
      if (std::string(s.group) == kCleaningGroup)
        QCOMPARE(setup.Switch(s.key)->parentWidget(), static_cast<QWidget*>(frames[3]));
    QVERIFY(setup.SaveButton()->geometry().top() > cleaning.bottom());
    QVERIFY(setup.rect().contains(setup.SaveButton()->geometry()));
    QSpinBox* lines = setup.NumberBox(option::kMaxPostingLines);
    QVERIFY(lines);
    QCOMPARE(lines->value(), 499);
    QVERIFY(lines->geometry().bottom() < places[2].top());
    QVERIFY(lines->geometry().left() > setup.SeperatorBox()->geometry().right());
    QCOMPARE(qobject_cast<QGroupBox*>(setup.Switch(option::kRemoveNo)->parentWidget())->title(),
             QString("Filters"));
  }

  // The dialog's separator box shows the separator in force whenever the
  // dialog is drawn anew, but typing into it is not undone.
  void setupPaintRefillsSeparator() {
    Program p;
    SetupForm& setup = p.window->Setup();
    setup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup));
    setup.SeperatorBox()->setFocus();
    QTest::keyClicks(setup.SeperatorBox(), "xy");
    QApplication::processEvents();
    QCOMPARE(setup.SeperatorBox()->text(), QString("========xy"));
    setup.repaint();
    QCOMPARE(setup.SeperatorBox()->text(), QString("========"));
    setup.hide();
  }

  // The posting window's close box leaves it as "Exit without
  // Reconversion"; what the user did not edit comes back byte for byte.
  void viewFormTextAndCloseBox() {
    ViewForm view;
    std::string posting = "Caf\xe9 au lait\r\n\x81 odd byte\r\n";
    view.AppendText(posting.substr(0, 14));
    view.AppendText(posting.substr(14));
    ModalAnswerer answers;
    answers.Do([&](QWidget*) {
      QVERIFY(view.Text1()->toPlainText().startsWith(QString::fromUtf8("Caf\u00e9 au lait\n")));
      view.close();
    });
    view.ReConvert = -1;
    view.ShowModal(TextCode::Windows1252);
    QVERIFY(answers.Done());
    QCOMPARE(view.ReConvert, int16_t(0));
    QVERIFY(view.Text() == posting);
  }

  // The splash: version label, Timer1 shows the main window, whose paint
  // closes the splash.
  void splashBringsUpTheMainWindow() {
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.conf"), QSettings::IniFormat);
    SetupForm setup(settings);
    LoadForm splash(setup);
    MainForm window(dir.filePath("Ladlewix.mdb").toStdString(), settings, setup);
    window.SetProgramEnd([] {});
    splash.SetShowMain([&] {
      if (!window.Loaded()) QVERIFY(window.Load());
      window.SetSplash(&splash);
      window.show();
    });
    splash.Load();
    QCOMPARE(splash.Label1(1)->text(), QString("32 bit V2.00"));
    QCOMPARE(splash.RegistryName, std::string("LadleWix"));
    QCOMPARE(settings.value("Startup/seperator").toString(), QString("========"));
    splash.show();
    QVERIFY(splash.Timer1().isActive());
    QCOMPARE(splash.Timer1().interval(), 1000);
    QVERIFY(QTest::qWaitFor([&] { return window.isVisible(); }, 5000));
    QVERIFY(QTest::qWaitFor([&] { return !splash.isVisible(); }, 5000));
    QVERIFY(!splash.Timer1().isActive());
  }
};

int main(int argc, char** argv) {
  DialogsTest tests;
  return RunTests(tests, argc, argv);
}

#include "dialogs_test.moc"
