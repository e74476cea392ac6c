// How much the window costs a run: the same input converted in the main
// window (no pause) and by the batch converter's pipeline. Prints both times
// (best of the rounds) and their ratio.
// Usage: window_bench [--rounds N] [--window-only] [--clean] [--output FILE]
//                     [SAMPLE_INPUT [REPEATS]]
//   --rounds N      rounds of each kind, the best counts (3)
//   --clean         both runs with the cleaning switches on (as --clean)
//   --window-only   no batch runs (for profiling the window)
//   --output FILE   copies the window's output file of the last round there
// A window run that does not reach the end-of-run message (an unexpected box
// or dialog, a window that did not load) is reported and ends the program
// with status 1: a failed run has no time.
#include <QAbstractButton>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <charconv>
#include <optional>
#include <string_view>

#include "cli/batch_convert.h"
#include "tests/ui/ui_support.h"

namespace {

struct Options {
  int rounds = 3;
  bool window_only = false;
  bool clean = false;
  QString output;  // where to copy the window's output, empty: nowhere
  QString sample;
  std::vector<int> repeats = {1, 100};
};

// The time from the save dialog's answer to the end-of-run message, or
// nullopt (with the reason on standard error) when the run did not get there.
// The keys of the switches --clean turns on.
std::vector<const char*> CleaningSwitches() {
  std::vector<const char*> keys;
  for (const lw::SwitchInfo& s : lw::kSwitchTable.switches)
    if (std::string_view(s.group) == lw::kCleaningGroup) keys.push_back(s.key);
  return keys;
}

std::optional<double> WindowRun(const QString& input, const QString& keep_output, bool clean) {
  lw::uitest::Program p;
  if (!p.window->Loaded()) {
    std::fprintf(stderr, "window_bench: the main window did not load\n");
    return std::nullopt;
  }
  for (const char* key :
       {lw::option::kNoTitle, lw::option::kNoCategories, lw::option::kInvalidAmount})
    p.setup->Switch(key)->setChecked(false);
  if (clean)
    for (const char* key : CleaningSwitches()) p.setup->Switch(key)->setChecked(true);
  p.window->EditRecipe()->setChecked(false);
  QElapsedTimer clock;
  qint64 ended = -1;
  lw::uitest::ModalAnswerer answers;
  answers.File(input);
  // The clock starts when the save dialog has taken the output's path.
  const QString output = p.Path("out.mmf");
  answers.File(output, [&] { clock.start(); });
  answers.Do([&](QWidget* w) {
    const qint64 now = clock.nsecsElapsed();
    auto* box = qobject_cast<QMessageBox*>(w);
    QAbstractButton* ok = box ? box->button(QMessageBox::Ok) : nullptr;
    if (!ok || box->text() != lw::msg::kConversionComplete) {
      answers.unexpected.push_back((box ? box->text() : w->windowTitle()) +
                                   " instead of the end-of-run message");
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      return;
    }
    ended = now;
    answers.boxes.push_back({box->windowTitle(), box->text()});
    ok->click();
  });
  p.window->Button("OpenButton")->trigger();
  if (!answers.unexpected.empty() || !answers.Done() || ended < 0) {
    std::fprintf(stderr, "window_bench: the window run did not reach its end: %s\n",
                 qPrintable(answers.Unexpected()));
    return std::nullopt;
  }
  if (!keep_output.isEmpty()) {
    QFile::remove(keep_output);
    if (!QFile::copy(output, keep_output)) {
      std::fprintf(stderr, "window_bench: cannot copy the output to %s\n", qPrintable(keep_output));
      return std::nullopt;
    }
  }
  return ended / 1e6;
}

double BatchRun(const QString& input, bool clean) {
  QTemporaryDir dir;
  lw::BatchOptions options;
  options.inputs = {input.toStdString()};
  options.output = dir.filePath("out.mmf").toStdString();
  options.overwrite = true;
  options.database = dir.filePath("Ladlewix.mdb").toStdString();
  options.quiet = true;
  // The window converts on one core: the batch side it is measured against
  // runs one job too.
  options.jobs = 1;
  for (const char* key :
       {lw::option::kNoTitle, lw::option::kNoCategories, lw::option::kInvalidAmount})
    options.overrides[key] = false;
  if (clean)
    for (const char* key : CleaningSwitches()) options.overrides[key] = true;
  std::FILE* sink = std::fopen("/dev/null", "w");
  QElapsedTimer clock;
  clock.start();
  lw::RunBatchConversion(options, sink);
  double ms = clock.nsecsElapsed() / 1e6;
  std::fclose(sink);
  return ms;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  std::vector<QString> rest;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == "--rounds" && i + 1 < argc) {
      // The whole argument is the number: "3x" is refused, not read as 3.
      const std::string_view text = argv[++i];
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), o.rounds);
      if (ec != std::errc() || end != text.data() + text.size() || o.rounds < 1) return false;
    } else if (arg == "--window-only") {
      o.window_only = true;
    } else if (arg == "--clean") {
      o.clean = true;
    } else if (arg == "--output" && i + 1 < argc) {
      o.output = QString::fromLocal8Bit(argv[++i]);
    } else if (arg.startsWith("--")) {
      return false;
    } else {
      rest.push_back(arg);
    }
  }
  if (rest.size() > 2) return false;
  o.sample = rest.size() > 0 ? rest[0] : LW_SOURCE_DIR "/examples/sample-postings.txt";
  if (rest.size() > 1) {
    bool number = false;
    o.repeats = {rest[1].toInt(&number)};
    if (!number) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: window_bench [--rounds N] [--window-only] [--clean] [--output FILE] "
                 "[SAMPLE_INPUT [REPEATS]]\n");
    return 2;
  }
  QTemporaryDir home;
  for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    qputenv(var, home.path().toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  InitWindowResources();
  QByteArray text = lw::uitest::ReadFile(options.sample);
  if (text.isEmpty()) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(options.sample));
    return 1;
  }
  for (int n : options.repeats) {
    QString input = home.filePath(QString("input-%1.txt").arg(n));
    QByteArray all;
    for (int i = 0; i < n; ++i) all += text;
    lw::uitest::WriteFile(input, all);
    double batch = 1e18, window = 1e18;
    for (int round = 0; round < options.rounds; ++round) {
      if (!options.window_only) batch = std::min(batch, BatchRun(input, options.clean));
      std::optional<double> ms = WindowRun(input, options.output, options.clean);
      if (!ms) return 1;
      window = std::min(window, *ms);
    }
    if (options.window_only)
      std::printf("%8d bytes: window %8.1f ms\n", static_cast<int>(all.size()), window);
    else
      std::printf("%8d bytes: batch %8.1f ms, window %8.1f ms, window/batch %.2f\n",
                  static_cast<int>(all.size()), batch, window, window / batch);
  }
  return 0;
}
