// How much the window costs a run: the same input converted in the main
// window (no pause) and by the batch converter's pipeline. Prints both times.
// Usage: window_bench [SAMPLE_INPUT [REPEATS]]
#include <QCheckBox>
#include <QElapsedTimer>

#include "cli/batch_convert.h"
#include "tests/ui/ui_support.h"

namespace {

double WindowRun(const QString& input) {
  lw::uitest::Program p;
  for (const char* key :
       {lw::option::kNoTitle, lw::option::kNoCategories, lw::option::kInvalidAmount})
    p.setup->Switch(key)->setChecked(false);
  p.window->EditRecipe()->setChecked(false);
  QElapsedTimer clock;
  qint64 ended = -1;
  lw::uitest::ModalAnswerer answers;
  answers.File(input);
  answers.Do([&](QWidget* w) {
    w->findChild<QLineEdit*>("fileNameEdit")->setText(p.Path("out.mmf"));
    static_cast<QDialog*>(w)->accept();
    clock.start();
  });
  answers.Do([&](QWidget* w) {
    ended = clock.nsecsElapsed();
    static_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
  });
  p.window->Button("OpenButton")->trigger();
  if (!answers.unexpected.empty()) std::fprintf(stderr, "%s\n", qPrintable(answers.Unexpected()));
  return ended / 1e6;
}

double BatchRun(const QString& input) {
  QTemporaryDir dir;
  lw::BatchOptions options;
  options.inputs = {input.toStdString()};
  options.output = dir.filePath("out.mmf").toStdString();
  options.overwrite = true;
  options.database = dir.filePath("Ladlewix.mdb").toStdString();
  options.quiet = true;
  for (const char* key :
       {lw::option::kNoTitle, lw::option::kNoCategories, lw::option::kInvalidAmount})
    options.overrides[key] = false;
  std::FILE* sink = std::fopen("/dev/null", "w");
  QElapsedTimer clock;
  clock.start();
  lw::RunBatchConversion(options, sink);
  double ms = clock.nsecsElapsed() / 1e6;
  std::fclose(sink);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    qputenv(var, home.path().toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  InitWindowResources();
  const QString sample = argc > 1 ? argv[1] : LW_SOURCE_DIR "/examples/sample-postings.txt";
  QByteArray text = lw::uitest::ReadFile(sample);
  if (text.isEmpty()) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(sample));
    return 1;
  }
  std::vector<int> repeats = {1, 100};
  if (argc > 2) repeats = {std::atoi(argv[2])};
  for (int n : repeats) {
    QString input = home.filePath(QString("input-%1.txt").arg(n));
    QByteArray all;
    for (int i = 0; i < n; ++i) all += text;
    lw::uitest::WriteFile(input, all);
    double batch = 1e18, window = 1e18;
    for (int round = 0; round < 3; ++round) {  // best of three
      batch = std::min(batch, BatchRun(input));
      window = std::min(window, WindowRun(input));
    }
    std::printf("%8d bytes: batch %8.1f ms, window %8.1f ms, window/batch %.2f\n",
                static_cast<int>(all.size()), batch, window, window / batch);
  }
  return 0;
}
