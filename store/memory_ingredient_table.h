// The working ingredient table held in memory, for a run without a grid (the
// batch converter): its rows belong to this run alone, so no other program
// on the same database file sees or empties them, and an ingredient costs a
// vector append instead of a database write. Plain C++, like the interface.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/ingredient_table.h"

namespace lw {

class MemoryIngredientTable : public IngredientTable {
 public:
  void ClearIngredients() override {
    rows_.clear();
    current_ = -1;
  }
  void AddIngredientRow(const IngredientRow& row) override {
    rows_.push_back(row);
    current_ = static_cast<int>(rows_.size()) - 1;
  }
  void AddIngredientRowFrom(IngredientRow&& row) override {
    rows_.push_back(std::move(row));
    current_ = static_cast<int>(rows_.size()) - 1;
  }
  std::optional<IngredientRow> CurrentRow() override {
    if (current_ < 0) return std::nullopt;
    return rows_[static_cast<size_t>(current_)];
  }
  std::optional<std::string> CurrentAmount() override {
    if (current_ < 0) return std::nullopt;
    return rows_[static_cast<size_t>(current_)].amount;
  }
  // Nothing here inserts a row before another, so stored order is the
  // listing order.
  std::vector<IngredientRow> ListIngredientRows() override { return rows_; }
  void ForEachIngredientRow(const std::function<void(const IngredientRow&)>& visit) override {
    for (const IngredientRow& row : rows_) visit(row);
  }

  const std::vector<IngredientRow>& Rows() const { return rows_; }

 private:
  std::vector<IngredientRow> rows_;
  int current_ = -1;  // the last row added; -1 when the table is empty
};

}  // namespace lw
