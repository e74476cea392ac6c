// What converting one INPUT takes, shared by the converter's one run an
// input (batch_convert) and its runs of pieces (parallel_convert).
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "cli/batch_convert.h"
#include "cli/console_port.h"
#include "cli/review_list.h"
#include "engine/web_writers.h"
#include "run/run_end.h"
#include "store/database.h"
#include "store/settings.h"

namespace lw {

struct ConversionRun;
struct Recipe;

// What one input's run gives the whole conversion.
struct InputOutcome {
  int status = kExitConverted;
  bool started = false;  // false: the run ended before it read anything
};

// The file the runs write into: OUTPUT, or for a book its recipes.jsonl.
std::string RunOutputPath(const BatchOptions& options);

// The console port's settings for the run of inputs[index].
ConsolePort::Settings InputPortSettings(const BatchOptions& options, size_t index,
                                        const ConversionOptions& conversion, std::FILE* err);

// The run's reference tables and its writers for the options' format; the
// writers live here, beside the run.
struct RunWriters {
  std::optional<JsonLinesWriter> lines;
  std::optional<BookWriter> pages;
  void SetUp(ConversionRun& run, const BatchOptions& options, const ReferenceData& reference,
             RecipeBook* book);
};

// The review list's item for the paused recipe of inputs[index].
ReviewItem ReviewItemOf(const Recipe& recipe, const BatchOptions& options, size_t index);

// The exit status a run of an input that ended as `ended` gives.
int InputStatus(RunOutcome ended, const ConsolePort& port, bool leftover_failed);

// One line of the converter's own on standard error.
void SayLine(std::FILE* err, const std::string& text);

}  // namespace lw
