// The batch converter's ingredient table keeps its rows' buffers from recipe
// to recipe: what a recipe reads back must be its own rows alone, whatever
// an earlier, longer recipe left in the kept rows.
#include "store/memory_ingredient_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lw {
namespace {

std::vector<IngredientRow> Visited(MemoryIngredientTable& table) {
  std::vector<IngredientRow> rows;
  table.ForEachIngredientRow([&](const IngredientRow& row) { rows.push_back(row); });
  return rows;
}

TEST(MemoryIngredientTable, RowsOfAnEarlierRecipeNeverShowThroughKeptRows) {
  MemoryIngredientTable table;
  const std::vector<IngredientRow> first = {
      {"1", "c", "Flour, sifted twice before it is measured", 0},
      {"2", std::nullopt, "Eggs", 1},
      {"1/2", "ts", std::string(200, 'x'), 2},
  };
  // Fields without a value where the kept rows have one, and the other way
  // round; a text longer than the kept one; an empty text that is a value.
  const std::vector<IngredientRow> second = {
      {std::nullopt, "lb", std::string(300, 'y'), 0},
      {"3", "", std::nullopt, std::nullopt},
  };
  for (const IngredientRow& row : first) table.AddIngredientRow(row);
  ASSERT_EQ(table.ListIngredientRows(), first);

  table.ClearIngredients();
  EXPECT_EQ(table.CurrentRow(), std::nullopt);
  EXPECT_EQ(table.CurrentAmount(), std::nullopt);
  EXPECT_TRUE(table.ListIngredientRows().empty());
  EXPECT_TRUE(Visited(table).empty());

  table.AddIngredientRow(second[0]);
  EXPECT_EQ(table.CurrentRow(), second[0]);
  EXPECT_EQ(table.CurrentAmount(), std::nullopt);  // no value, not the kept "1"
  table.AddIngredientRow(second[1]);
  EXPECT_EQ(table.CurrentAmount(), "3");
  EXPECT_EQ(table.ListIngredientRows(), second);
  EXPECT_EQ(Visited(table), second);
  EXPECT_EQ(table.Rows(), second);

  // Growing past the kept rows again.
  table.ClearIngredients();
  for (const IngredientRow& row : first) table.AddIngredientRow(row);
  table.AddIngredientRow(second[0]);
  std::vector<IngredientRow> all = first;
  all.push_back(second[0]);
  EXPECT_EQ(Visited(table), all);
}

}  // namespace
}  // namespace lw
