#include "ui/run_controller.h"

#include <utility>

#include "run/run_driver.h"
#include "run/run_end.h"
#include "store/sqlite_ingredient_table.h"
#include "ui/window_port.h"

namespace lw {

RunController::RunController(WindowPort& port, SqliteIngredientTable& table,
                             std::function<void()> closed)
    : port_(port), table_(table), run_(port, table), closed_(std::move(closed)) {
  port_.SetCodeSource(&run_.PostingCode);
}

void RunController::RunCommand(const std::function<void()>& command, bool converts) {
  port_.BeginCommand();
  // While recipes are converted the grid shows what it showed when the
  // command began; it catches up when the run pauses (EnableRecipeCommands),
  // before a message or dialog, and when the last command ends.
  if (converts) table_.HoldModel(true);
  command();
  port_.EndCommand();
  if (port_.CommandRunning()) {
    port_.FlushDisplay();
    return;
  }
  table_.HoldModel(false);
  if (port_.StopRequested()) {
    // The window was closed meanwhile: the run has stopped, and the program
    // ends now that no step of it is under way.
    closed_();
    return;
  }
  port_.FlushDisplay();
}

void RunController::Open() {
  RunCommand(
      [this] {
        run_.Format = OutputFormat::MealMaster;
        run_.Book = nullptr;
        run_.Writers = {&run_.MealMaster};
        StartConversion(run_);
      },
      true);
}

// A book is chosen per run, beside Open: Open's own dialogs and questions
// stay as they are, and nothing stored changes what a later Open (or the
// batch converter, which reads the same settings) writes.
void RunController::OpenBook() {
  RunCommand(
      [this] {
        run_.Format = OutputFormat::Book;
        book_writer_.emplace(book_, run_.Measures);
        run_.Book = &book_;
        run_.Writers = {&*book_writer_};
        StartConversion(run_);
      },
      true);
}

void RunController::Stop() {
  RunCommand([this] { FinishConversion(run_); }, true);
}

void RunController::Enter() {
  // A character typed that the recipe's code cannot hold is never written
  // as another byte: the recipe waits, as typed, until it is changed.
  if (port_.RefuseUnwritable(true)) return;
  RunCommand([this] { ContinueAfterEdit(run_); }, true);
}

void RunController::Skip() {
  RunCommand([this] { SkipRecipe(run_); }, true);
}

void RunController::Reconvert() {
  table_.HoldModel(true);
  ReconvertPosting(run_);
}

}  // namespace lw
