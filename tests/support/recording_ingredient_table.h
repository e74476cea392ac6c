// An IngredientTable that passes every call on to another one and keeps what
// the recipe writer was given: each time the rows are listed (the writer does
// so once for every recipe it writes), the rows and the texts of the window's
// fields at that moment.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/ingredient_table.h"
#include "tests/support/scripted_port.h"

namespace lw::test {

struct WrittenRecipe {
  std::string title, categories, yield, directions;
  std::vector<IngredientRow> rows;
};

class RecordingIngredientTable : public IngredientTable {
 public:
  RecordingIngredientTable(IngredientTable& inner, ScriptedPort& port)
      : inner_(inner), port_(port) {}

  std::vector<WrittenRecipe> written;

  void ClearIngredients() override { inner_.ClearIngredients(); }
  void AddIngredientRow(const IngredientRow& row) override { inner_.AddIngredientRow(row); }
  std::optional<IngredientRow> CurrentRow() override { return inner_.CurrentRow(); }
  std::vector<IngredientRow> ListIngredientRows() override {
    std::vector<IngredientRow> rows = inner_.ListIngredientRows();
    written.push_back({port_.fields[Field::TitleBox], port_.fields[Field::CategoriesBox],
                       port_.fields[Field::YieldBox], port_.fields[Field::DirectionBox], rows});
    return rows;
  }
  void Commit() override { inner_.Commit(); }

 private:
  IngredientTable& inner_;
  ScriptedPort& port_;
};

}  // namespace lw::test
