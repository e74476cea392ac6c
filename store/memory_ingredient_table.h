// The working ingredient table held in memory, for a run without a grid (the
// batch converter): its rows belong to this run alone, so no other program
// on the same database file sees or empties them, and an ingredient costs a
// vector append instead of a database write. Plain C++, like the interface.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/port/ingredient_table.h"

namespace lw {

class MemoryIngredientTable : public IngredientTable {
 public:
  // Emptying keeps the rows and their texts' buffers: the next recipe's rows
  // are copied into them, so that a long run stores its ingredients without
  // allocating once the first recipes have been read.
  void ClearIngredients() override {
    count_ = 0;
    current_ = -1;
  }
  void AddIngredientRow(const IngredientRow& row) override {
    if (count_ < rows_.size()) {
      IngredientRow& slot = rows_[count_];
      CopyText(slot.amount, row.amount);
      CopyText(slot.measure, row.measure);
      CopyText(slot.ingredient, row.ingredient);
      slot.ix = row.ix;
    } else {
      rows_.push_back(row);
    }
    current_ = static_cast<int>(count_);
    ++count_;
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
  std::vector<IngredientRow> ListIngredientRows() override { return Rows(); }
  void ForEachIngredientRow(const std::function<void(const IngredientRow&)>& visit) override {
    for (size_t i = 0; i < count_; ++i) visit(rows_[i]);
  }

  std::vector<IngredientRow> Rows() const {
    return std::vector<IngredientRow>(rows_.begin(), rows_.begin() + static_cast<long>(count_));
  }

 private:
  // Copies a text into a kept row's field, into the buffer it has.
  static void CopyText(std::optional<std::string>& to, const std::optional<std::string>& from) {
    if (!from) {
      to.reset();
    } else if (to) {
      to->assign(*from);
    } else {
      to.emplace(*from);
    }
  }

  // Rows [0, count_) are the table's; the ones after them are kept for reuse.
  std::vector<IngredientRow> rows_;
  size_t count_ = 0;
  int current_ = -1;  // the last row added; -1 when the table is empty
};

}  // namespace lw
