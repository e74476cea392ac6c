// An IngredientTable held in memory, for engine tests that are not about the
// database. Whole-run and store tests use the SQLite table instead.
#pragma once

#include <optional>
#include <vector>

#include "store/ingredient_table.h"

namespace lw::test {

class MemoryIngredientTable : public IngredientTable {
 public:
  std::vector<IngredientRow> rows;
  int current = -1;

  void ClearIngredients() override {
    rows.clear();
    current = -1;
  }
  void AddIngredientRow(const IngredientRow& row) override {
    rows.push_back(row);
    current = static_cast<int>(rows.size()) - 1;
  }
  std::optional<IngredientRow> CurrentRow() override {
    if (current < 0 || current >= static_cast<int>(rows.size())) return std::nullopt;
    return rows[current];
  }
  // The engine only appends, so stored order is the listing order.
  std::vector<IngredientRow> ListIngredientRows() override { return rows; }
};

}  // namespace lw::test
