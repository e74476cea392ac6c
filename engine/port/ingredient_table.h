// The working ingredient table as the engine and the run control see it.
// Plain C++: the SQLite-backed implementation (and the grid's model) live in
// sqlite_ingredient_table.*, which is the only place that knows about Qt.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/recipe.h"

namespace lw {

class IngredientTable {
 public:
  virtual ~IngredientTable() = default;

  // Deletes every row; afterwards there is no current row.
  virtual void ClearIngredients() = 0;
  // Appends and stores one row at once; it becomes the current row.
  virtual void AddIngredientRow(const IngredientRow& row) = 0;
  // The current row as stored, or nullopt when there is none.
  virtual std::optional<IngredientRow> CurrentRow() = 0;
  // The amount of the current row as stored; nullopt when there is no
  // current row or its amount has no value. Asked after every row stored.
  virtual std::optional<std::string> CurrentAmount() {
    std::optional<IngredientRow> row = CurrentRow();
    if (!row) return std::nullopt;
    return std::move(row->amount);
  }
  // Re-reads the table and gives its rows in listing order: stored order until
  // the first insert, ascending ix (rows without ix first) from then on.
  virtual std::vector<IngredientRow> ListIngredientRows() = 0;
  // Calls `visit` for each row of ListIngredientRows, in its order; a table
  // that keeps its rows in memory lends them instead of copying the list.
  virtual void ForEachIngredientRow(const std::function<void(const IngredientRow&)>& visit) {
    for (const IngredientRow& row : ListIngredientRows()) visit(row);
  }
  // Makes every row stored so far durable; the run control calls it where a
  // run pauses and where it ends. A table without pending writes does nothing.
  virtual void Commit() {}
};

}  // namespace lw
