// libFuzzer harness: one whole conversion run per input, on real files and a
// real database file.
//
// The input layout (switches, separator, output file and format, answers to
// pauses, input file) is tests/support/fuzz_input.h's.
//
// The run writes Meal-Master text, a recipe book (in a new folder) or JSON
// Lines. The scripted port gives in.txt, out.txt (or the book's folder) and
// leftover.txt from the dialogs, meets no output file or an old one that it
// appends to or overwrites, answers Yes to every other question, and every
// pause with Enter, with Skip, or with Stop at the first. Whatever the
// input, the run must end (completed) as converted, unreadable, refused or
// (with Stop) stopped, close both files, leave an output file that ends with
// a whole line (an appended one beginning with every byte of the old one, an
// overwritten one either whole or, when nothing was converted, the old one),
// leave no file of its own beside it, finish its book, and never report
// success for an input that cannot be read to its end. Every amount in the
// Meal-Master recipes it wrote must be one that a Meal-Master reader takes
// (read back with the tests' own reader).
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/files.h"
#include "engine/recipe_book.h"
#include "engine/run_state.h"
#include "engine/web_writers.h"
#include "run/file_choice.h"
#include "run/run_driver.h"
#include "run/run_end.h"
#include "store/database.h"
#include "tests/support/files.h"
#include "tests/support/fuzz_input.h"
#include "tests/support/mealmaster_reader.h"
#include "tests/support/scripted_port.h"

namespace {

// Far more pauses than an input of libFuzzer's sizes can hold recipes: a run
// that pauses this often is going round in circles.
constexpr int kPauseLimit = 100000;

// What out.txt holds before a run that appends to it or overwrites it.
const std::string kOldOutput = "MMMMM----- an older file, which no run may lose\r\n\r\nMMMMM\r\n";

struct Process {
  std::unique_ptr<QCoreApplication> app;
  std::unique_ptr<QTemporaryDir> dir;
  lw::Database db;
  lw::ReferenceData reference;
  std::string in_path, out_path, leftover_path, book_path;
};

Process* g_process = nullptr;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "convert_fuzz: invariant broken: %s\n", what);
  std::abort();
}

// True when the bytes can be read to their end: a line ends with an LF, or
// with a CR and one more byte, and the last line may end at the end of the
// file without a line end; only a CR as the very last byte (as a file of
// CR-only line ends has) cannot be read.
bool ReadableToTheEnd(const std::string& bytes) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string::npos) return true;
    if (bytes[end] == '\n') {
      pos = end + 1;
      continue;
    }
    if (end + 2 > bytes.size()) return false;
    pos = end + 2;
  }
  return true;
}

// True when the ingredient list of a recipe the converter wrote (not one
// copied through) holds an amount that a Meal-Master reader would refuse.
// The writer puts the list after the blank line that follows the yield line
// and ends it with a blank line; what a reader makes of the directions after it
// is no amount the writer wrote.
bool WroteBadAmount(const std::string& output) {
  const lw::test::MealMasterFile file = lw::test::ReadMealMasterFile(output);
  const int lines = static_cast<int>(file.lines.size());
  for (const lw::test::ReadRecipe& recipe : file.recipes) {
    if (recipe.header != "MMMMM-----Recipes in Meal-Master(tm) Format" || recipe.yield_line == 0)
      continue;
    // A long yield goes on in the lines before that blank line.
    int first = recipe.yield_line + 1;
    while (first <= lines && file.lines[first - 1].find_first_not_of(' ') != std::string::npos)
      ++first;
    ++first;
    int end = first;
    while (end <= lines && file.lines[end - 1].find_first_not_of(' ') != std::string::npos) ++end;
    for (const lw::test::ReadProblem& problem : file.problems) {
      if (problem.kind == lw::test::ReadProblem::kAmount && problem.line >= first &&
          problem.line < end) {
        std::fprintf(stderr, "convert_fuzz: line %d: %s\n", problem.line, problem.text.c_str());
        return true;
      }
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static int qt_argc = 1;
  static char* qt_argv[] = {(*argv)[0], nullptr};
  (void)argc;
  g_process = new Process;
  g_process->app = std::make_unique<QCoreApplication>(qt_argc, qt_argv);
  QStandardPaths::setTestModeEnabled(true);
  g_process->dir = std::make_unique<QTemporaryDir>();
  if (!g_process->dir->isValid()) Fail("no temporary folder");
  auto path = [](const char* name) {
    return g_process->dir->filePath(QString::fromLatin1(name)).toStdString();
  };
  g_process->in_path = path("in.txt");
  g_process->out_path = path("out.txt");
  g_process->leftover_path = path("leftover.txt");
  g_process->book_path = path("book");
  std::string error;
  if (!g_process->db.Open(path(lw::kDatabaseFileName), &error) ||
      !g_process->db.LoadReferenceData(g_process->reference, nullptr, &error)) {
    std::fprintf(stderr, "convert_fuzz: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<lw::fuzz::FuzzCase> fuzz_case = lw::fuzz::SplitFuzzInput(data, size);
  if (!fuzz_case) return 0;
  Process& p = *g_process;
  const std::string& separator = fuzz_case->separator;
  const std::string& input = fuzz_case->input;

  {
    std::ofstream f(p.in_path, std::ios::binary | std::ios::trunc);
    f.write(input.data(), static_cast<std::streamsize>(input.size()));
    if (!f) Fail("input file not written");
  }
  std::remove(p.out_path.c_str());
  std::remove(p.leftover_path.c_str());
  std::filesystem::remove_all(p.book_path);
  const lw::OutputFormat format = fuzz_case->format;
  const bool book = format == lw::OutputFormat::Book;
  // A book is written into a new folder; its output file is the book's
  // recipes.jsonl. (Adding to a book and writing one again are the book's
  // own tests.)
  const lw::fuzz::OutputForm form = book ? lw::fuzz::OutputForm::kNew : fuzz_case->output;
  const std::string out_path =
      book ? (std::filesystem::path(p.book_path) / lw::kBookLinesName).string() : p.out_path;
  if (form != lw::fuzz::OutputForm::kNew) lw::test::WriteBytes(out_path, kOldOutput);

  lw::test::ScriptedPort port;
  port.options = fuzz_case->switches;
  port.default_answer = lw::kAnswerYes;
  port.seperator = separator;
  port.dialog_paths = {p.in_path, book ? p.book_path : p.out_path, p.leftover_path};
  // "... already exists! Do you want to append ...?", then "Do you want to
  // overwrite it?".
  if (form == lw::fuzz::OutputForm::kOverwrite) port.answers = {lw::kAnswerNo, lw::kAnswerYes};
  if (fuzz_case->pauses == lw::fuzz::PauseForm::kEnterShortPostings)
    port.numbers[lw::option::kMaxPostingLines] = lw::kLeastMaxPostingLines;

  lw::ConversionRun run(port, p.db.Ingredients());
  run.Words = p.reference.words;
  run.Measures = p.reference.measures;
  // Another format's writer takes the Meal-Master writer's place.
  lw::RecipeBook recipe_book;
  std::optional<lw::JsonLinesWriter> lines;
  std::optional<lw::BookWriter> pages;
  run.Format = format;
  if (format == lw::OutputFormat::JsonLines) {
    lines.emplace(p.reference.measures);
    run.Writers = {&*lines};
  } else if (book) {
    pages.emplace(recipe_book, p.reference.measures);
    run.Book = &recipe_book;
    run.Writers = {&*pages};
  }

  lw::RunOutcome outcome = lw::StartConversion(run);
  if (separator.empty()) {
    // Refused before any file is chosen.
    if (outcome != lw::RunOutcome::NotStarted || port.messages.empty())
      Fail("empty separator not refused");
    if (form == lw::fuzz::OutputForm::kNew ? lw::FileExists(out_path)
                                           : lw::test::ReadBytes(out_path) != kOldOutput)
      Fail("a refused run changed the output file");
    return 0;
  }
  if (outcome == lw::RunOutcome::NotStarted) Fail("the run did not start on a readable input");
  for (int pauses = 0; outcome == lw::RunOutcome::Paused; ++pauses) {
    if (pauses > kPauseLimit) Fail("the run never ends");
    switch (fuzz_case->pauses) {
      case lw::fuzz::PauseForm::kSkip:
        outcome = lw::SkipRecipe(run);
        break;
      case lw::fuzz::PauseForm::kStop:
        outcome = lw::FinishConversion(run);
        break;
      default:
        outcome = lw::ContinueAfterEdit(run);
    }
  }
  if (!port.completed) Fail("the run ended but does not count as ended");

  if (run.InFile.IsOpen() || run.OutFile.IsOpen()) Fail("a file of the run is still open");
  if (!run.WriteError.empty()) Fail("a write failed on a healthy disk");

  const bool unreadable = outcome == lw::RunOutcome::Unreadable;
  const bool refused = outcome == lw::RunOutcome::Refused;
  const bool stopped = outcome == lw::RunOutcome::Stopped;
  if (outcome != lw::RunOutcome::Converted && !unreadable && !refused &&
      !(stopped && fuzz_case->pauses == lw::fuzz::PauseForm::kStop))
    Fail("the run did not end as converted, unreadable, refused or stopped by the user");
  if (unreadable != run.Aborted) Fail("Aborted and the outcome disagree");
  // A run that ended early (refused posting, Stop) need not have met the
  // unreadable end; one that reports it must be right, and success is never
  // reported for an input that cannot be read to its end.
  if (unreadable && ReadableToTheEnd(input)) Fail("a readable input reported unreadable");
  if (outcome == lw::RunOutcome::Converted && !ReadableToTheEnd(input))
    Fail("success reported for an unreadable input");

  // A book is finished as the converter finishes it: its index follows.
  if (book && recipe_book.Failed()) Fail("a book page failed on a healthy disk");
  if (book && !recipe_book.Finish()) Fail("the book's index was not written");
  const std::filesystem::path out_folder = std::filesystem::path(out_path).parent_path();
  const std::string beside = "." + std::filesystem::path(out_path).filename().string();
  for (const auto& entry : std::filesystem::directory_iterator(out_folder))
    if (entry.path().filename().string().rfind(beside, 0) == 0)
      Fail("a file of the run is left beside the output");
  // A run that could not read its input before it converted anything leaves
  // the old file (or none) as it was.
  const bool kept = unreadable && (form == lw::fuzz::OutputForm::kNew
                                       ? !lw::FileExists(out_path)
                                       : lw::test::ReadBytes(out_path) == kOldOutput);
  if (!kept && !lw::FileExists(out_path)) Fail("no output file");
  const std::string out = kept ? std::string() : lw::test::ReadBytes(out_path);
  if (!out.empty() && out.back() != '\n') Fail("the output does not end with a whole line");
  if (format == lw::OutputFormat::MealMaster && !out.empty() &&
      out.compare(out.size() - 2, 2, "\r\n") != 0)
    Fail("the output does not end with a whole line");
  // (An output kept as it was holds the old bytes too: JSON Lines start
  // with no line of their own.)
  if (form == lw::fuzz::OutputForm::kAppend &&
      lw::test::ReadBytes(out_path).compare(0, kOldOutput.size(), kOldOutput) != 0)
    Fail("appending lost bytes of the old output");
  if (form == lw::fuzz::OutputForm::kOverwrite && !kept && !unreadable && out == kOldOutput)
    Fail("the old output was not overwritten");
  if ((refused || stopped) && !lw::FileExists(p.leftover_path))
    Fail("the leftover file was not saved");
  if (format == lw::OutputFormat::MealMaster && WroteBadAmount(out))
    Fail("a written amount is not a Meal-Master amount");
  return 0;
}
