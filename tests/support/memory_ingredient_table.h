// Engine tests that are not about the database run on the batch converter's
// ingredient table in memory. Whole-run and store tests use the SQLite table.
#pragma once

#include "store/memory_ingredient_table.h"

namespace lw::test {

using lw::MemoryIngredientTable;

}  // namespace lw::test
