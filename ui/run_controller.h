// The main window's commands that drive a conversion run (Open, Stop, Enter,
// Skip, Reconvert) and every other command that may take events while it
// works. A command runs between the port's BeginCommand and EndCommand. When
// the window is closed while a command takes events, its run stops where it
// next takes events and returns step by step; once the outermost command has
// returned, the controller has the window run its exit sequence and end.
#pragma once

#include <functional>
#include <optional>

#include "engine/run_state.h"
#include "engine/web_writers.h"

namespace lw {

class SqliteIngredientTable;
class WindowPort;

class RunController {
 public:
  // `closed` ends the program after a command during which the window was
  // closed (the exit sequence, then the end).
  RunController(WindowPort& port, SqliteIngredientTable& table, std::function<void()> closed);

  ConversionRun& Run() { return run_; }

  // Runs a command that may start or resume engine work; one that converts
  // recipes holds the grid's model meanwhile.
  void RunCommand(const std::function<void()>& command, bool converts = false);

  // Open: a run that writes Meal-Master. OpenBook (File, Open to Recipe
  // Book): a run that writes a recipe book into a folder it asks for.
  void Open();
  void OpenBook();
  void Stop();
  void Enter();
  void Skip();
  // The original-posting window's text, converted again.
  void Reconvert();

 private:
  WindowPort& port_;
  SqliteIngredientTable& table_;
  ConversionRun run_;
  // The book and its writer, for the run that writes one.
  RecipeBook book_;
  std::optional<BookWriter> book_writer_;
  std::function<void()> closed_;
};

}  // namespace lw
