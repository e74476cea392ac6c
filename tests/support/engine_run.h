// A conversion run for engine tests that need no database: the scripted port
// and an ingredient table in memory, both living as long as the run.
#pragma once

#include "engine/run_state.h"
#include "tests/support/memory_ingredient_table.h"
#include "tests/support/scripted_port.h"

namespace lw::test {

struct EngineRun {
  ScriptedPort port;
  MemoryIngredientTable table;
  ConversionRun run{port, table};
};

}  // namespace lw::test
