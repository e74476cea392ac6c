// The batch converter: whole runs from each INPUT in turn to OUTPUT on the
// conversion engine and the recipe store, with the options of the command
// line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/output_format.h"
#include "engine/port/switches.h"

namespace lw {

// Exit statuses of ladlewix-convert.
enum ExitStatus : int {
  kExitConverted = 0,    // every input was converted to its end
  kExitStoreFailed = 1,  // the database or the settings could not be used
  kExitUsage = 2,        // wrong options or arguments, or OUTPUT refused
  kExitUnreadable = 3,   // an input could not be opened or read to its end
  kExitRefused = 4,      // a posting was refused; the run ended before the end
  kExitWriteFailed = 5,  // the output (or the leftover or review file) could not be written
  kExitInternal = 6,     // a fault of the program itself (an exception reached main)
};

struct BatchOptions {
  // Converted in turn, each by a run of its own that appends to OUTPUT.
  std::vector<std::string> inputs;
  std::string output;
  bool append = false;
  bool overwrite = false;
  std::optional<std::string> separator;   // otherwise the stored one
  std::map<std::string, bool> overrides;  // --set KEY=0|1, --clean
  std::map<std::string, int> numbers;     // --max-lines N (by setting key)
  std::optional<std::string> database;    // otherwise DefaultDatabasePath()
  std::optional<std::string> leftover;
  std::optional<std::string> review;  // the review list's file
  // What the recipes are written as; a book's OUTPUT is a folder.
  OutputFormat format = OutputFormat::MealMaster;
  // Inputs converted at once, and pieces of one input (--jobs N); 0: as many
  // as the machine has cores. 1 converts input after input as one run each.
  int jobs = 0;
  // Where pieces are cut (--piece-bytes N, for the tests: tiny pieces cut
  // every input); 0: the converter's own size.
  int64_t piece_bytes = 0;
  bool quiet = false;
  bool help = false;
  bool version = false;
};

// Parses argv (bytes, as given); --set takes the keys of `table`, --clean
// turns on its cleaning group's switches (a later --set can turn one off).
// nullopt with `error` set on a usage error.
std::optional<BatchOptions> ParseBatchArguments(int argc, char** argv, std::string* error,
                                                const SwitchTable& table = kSwitchTable);

// The text of --help, with a line for each switch of `table`.
std::string BatchUsage(const SwitchTable& table = kSwitchTable);

// Runs `body` and gives its status; an exception that leaves it is reported on
// `err` as an internal error (with what it says) and gives kExitInternal, so
// the converter never ends by an abort.
int ReportInternalErrors(const std::function<int()>& body, std::FILE* err);

// Runs the conversion; a QCoreApplication must exist. Messages, the review
// report and the summary go to `err`. Returns an ExitStatus: that of the
// first input whose run did not end well (the later ones are not converted),
// else kExitConverted.
int RunBatchConversion(const BatchOptions& options, std::FILE* err);

}  // namespace lw
