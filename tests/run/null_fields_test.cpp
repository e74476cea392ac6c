// A field without a value and an empty field stay apart from the database
// file to the written recipe: the writer pads them differently.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "engine/recipe_writer.h"
#include "engine/run_state.h"
#include "store/sqlite_ingredient_table.h"
#include "tests/support/application.h"
#include "tests/support/scripted_port.h"

namespace lw {
namespace {

TEST(NullFields, NullAndEmptyAmountsAreWrittenDifferentlyAfterTheDatabase) {
  test::EnsureApplication();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("Ladlewix.mdb").toStdString();

  {
    SqliteIngredientTable stored;
    std::string error;
    ASSERT_TRUE(stored.Open(path, &error)) << error;
    stored.ClearIngredients();
    stored.AddIngredientRow({std::nullopt, std::nullopt, "Nutmeg", 0});
    stored.AddIngredientRow({"", "", "Nutmeg", 1});
    stored.AddIngredientRow({std::nullopt, "c", "Milk", 2});
    stored.Commit();
    stored.Close();
  }

  // A fresh connection reads the rows back from the file.
  SqliteIngredientTable table;
  std::string error;
  ASSERT_TRUE(table.Open(path, &error)) << error;
  test::ScriptedPort port;
  ConversionRun run(port, table);
  WriteRecipe(run);

  const std::vector<std::string> rows = {run.Output.Line(7), run.Output.Line(8),
                                         run.Output.Line(9)};
  EXPECT_EQ(rows,
            (std::vector<std::string>{"          Nutmeg", "           Nutmeg", "       c  Milk"}));
  table.Close();
}

}  // namespace
}  // namespace lw
