// The program killed while its window converts a large input: the output
// keeps every byte it held and ends on a whole recipe, the database opens and
// passes SQLite's integrity check, and the next window on it (which takes
// over the killed one's lock) converts normally.
//
// The window that is killed runs in a process of its own: this binary again,
// started as "killed_window_run_test --window-run FOLDER".
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include "store/settings.h"
#include "tests/support/killed_process.h"
#include "tests/ui/ui_support.h"

extern char** environ;

using namespace lw;
using namespace lw::uitest;

namespace {

constexpr size_t kLargeInput = 50 * 1024 * 1024;
constexpr int64_t kKillAfter = 1024 * 1024;  // bytes of output
const QByteArray kOldOutput =
    "MMMMM-----Recipes in Meal-Master(tm) Format\r\n\r\n      Title: Last Year's Cake\r\n"
    "\r\nMMMMM\r\n\r\n";

// Settings under which no recipe of the sample postings pauses: the run goes
// on by itself to the end of the input.
void WriteSettingsThatNeverPause(const QString& folder) {
  QSettings store(folder + "/LadleWix.conf", QSettings::IniFormat);
  WriteDefaultSettings(store);
  ConversionOptions options = LoadSettings(store, SettingsReader::MainWindow);
  for (const char* key :
       {option::kNoTitle, option::kNoCategories, option::kInvalidAmount, option::kEditMealMaster})
    options.Set(key, false);
  SaveSettings(store, options);
  store.sync();
}

// A window on FOLDER's database and settings, as at the program's start.
struct Window {
  QSettings settings;
  SetupForm setup;
  MainForm window;
  explicit Window(const QString& folder)
      : settings(folder + "/LadleWix.conf", QSettings::IniFormat),
        setup(settings),
        window((folder + "/Ladlewix.mdb").toStdString(), settings, setup) {
    setup.LoadSplashSettings();
  }
};

// The child: converts FOLDER/large.txt, appending to FOLDER/out.mmf, until
// it is killed.
int WindowRun(int argc, char** argv) {
  const QString folder = QString::fromLocal8Bit(argv[2]);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  InitWindowResources();
  Window w(folder);
  if (!w.window.Load()) return 2;
  w.window.show();
  ModalAnswerer answers;
  answers.File(folder + "/large.txt");
  answers.File(folder + "/out.mmf");
  answers.Box(QMessageBox::Yes);  // append to the existing file
  w.window.Button("OpenButton")->trigger();
  return 3;  // the run ended before it was killed
}

class KilledWindowRunTest : public QObject {
  Q_OBJECT

  static pid_t StartWindowRun(const QString& folder) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) env_text.push_back(*e);
    std::string self = QCoreApplication::applicationFilePath().toStdString();
    std::string flag = "--window-run";
    std::string where = folder.toStdString();
    std::vector<char*> argv = {self.data(), flag.data(), where.data(), nullptr};
    std::vector<char*> envp;
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

 private slots:
  void killedWindowRunLosesNothingAndTheNextRunConvertsNormally() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path();
    WriteSettingsThatNeverPause(folder);
    test::WriteLargeInput((folder + "/large.txt").toStdString(), kLargeInput);
    WriteFile(folder + "/out.mmf", kOldOutput);

    const pid_t pid = StartWindowRun(folder);
    QVERIFY(pid > 0);
    const std::string out_path = (folder + "/out.mmf").toStdString();
    // Killed well into the run, when it has written many blocks and its
    // working rows have reached the database many times.
    QVERIFY2(test::WaitUntilLonger(out_path, kOldOutput.size() + kKillAfter, pid),
             "the window never wrote its first blocks");
    test::KillBetweenSystemCalls(pid);

    const QByteArray killed = ReadFile(folder + "/out.mmf");
    QVERIFY(killed.startsWith(kOldOutput));
    QVERIFY(killed.size() > kOldOutput.size());
    QVERIFY(test::EndsOnAWholeRecipe(killed.toStdString()));
    const std::string database = (folder + "/Ladlewix.mdb").toStdString();
    QCOMPARE(QString::fromStdString(test::IntegrityCheck(database)), QString("ok"));

    // The next window takes over the killed one's lock and converts as ever:
    // the sample postings append what they give in a file of their own.
    Window next(folder);
    QVERIFY(next.window.Load());
    next.window.show();
    const QString sample = QString(LW_SOURCE_DIR) + "/examples/sample-postings.txt";
    for (const char* output : {"/fresh.mmf", "/out.mmf"}) {
      ModalAnswerer answers;
      answers.File(sample);
      answers.File(folder + output);
      if (QString(output) == "/out.mmf") answers.Box(QMessageBox::Yes);  // append
      answers.Box(QMessageBox::Ok);                                      // "Conversion Complete!"
      next.window.Button("OpenButton")->trigger();
      QVERIFY2(answers.Done() && answers.unexpected.empty(), qPrintable(answers.Unexpected()));
    }
    const QByteArray fresh = ReadFile(folder + "/fresh.mmf");
    QVERIFY(fresh.contains("MMMMM-----"));
    QVERIFY(ReadFile(folder + "/out.mmf") == killed + fresh);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--window-run") return WindowRun(argc, argv);
  KilledWindowRunTest tests;
  return RunTests(tests, argc, argv);
}

#include "killed_window_run_test.moc"
