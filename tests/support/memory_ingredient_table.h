// An IngredientTable held in memory, for engine tests that are not about the
// database. Whole-run and store tests use the SQLite table instead.
#pragma once

#include <algorithm>

#include "store/ingredient_table.h"
#include "ui/port/main_window_port.h"

namespace lw::test {

class MemoryIngredientTable : public IngredientTable {
 public:
  std::vector<IngredientRow> rows;
  int current = -1;
  bool ordered_by_ix = false;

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
  std::vector<IngredientRow> ListIngredientRows() override {
    std::vector<IngredientRow> out = rows;
    if (ordered_by_ix) {
      std::stable_sort(out.begin(), out.end(), [](const IngredientRow& a, const IngredientRow& b) {
        return a.ix.value_or(-1) < b.ix.value_or(-1);
      });
    }
    return out;
  }
  void InsertIngredientRow(MainWindowPort& port) override {
    port.SetStatusText("Insert Ingredients...");
    port.PumpEvents();
    if (!CurrentRow()) return;
    std::vector<IngredientRow> listed = ListIngredientRows();
    int target = CurrentRow()->ix.value_or(-1);
    int running = 0;
    for (auto& r : listed) {
      if (r.ix && *r.ix == target) {
        target = running;
        ++running;
      }
      r.ix = running++;
    }
    IngredientRow fresh;
    fresh.ix = target;
    listed.push_back(fresh);
    rows = listed;
    ordered_by_ix = true;
    std::vector<IngredientRow> now = ListIngredientRows();
    rows = now;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].ix == target) {
        current = static_cast<int>(i);
        break;
      }
  }
};

}  // namespace lw::test
