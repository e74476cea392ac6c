// Cost of the working ingredient table on a real file: one row stored by the
// engine, and one recipe's cycle of clear, rows and the writer's listing.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "store/sqlite_ingredient_table.h"

namespace {

lw::IngredientRow Row(int ix) {
  return lw::IngredientRow{"1 1/2", "c", "Flour, sifted", ix};
}

struct OpenTable {
  QTemporaryDir dir;
  lw::SqliteIngredientTable table;
  OpenTable() {
    std::string error;
    if (!table.Open(dir.filePath("Ladlewix.mdb").toStdString(), &error)) std::abort();
  }
};

void BM_AddIngredientRow(benchmark::State& state) {
  OpenTable t;
  int ix = 0;
  for (auto _ : state) {
    // Keep the table at recipe size, as the engine does.
    if (ix == 20) {
      t.table.ClearIngredients();
      ix = 0;
    }
    t.table.AddIngredientRow(Row(ix++));
  }
  t.table.Commit();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddIngredientRow);

void BM_RecipeCycle(benchmark::State& state) {
  OpenTable t;
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    t.table.ClearIngredients();
    for (int i = 0; i < rows; ++i) t.table.AddIngredientRow(Row(i));
    benchmark::DoNotOptimize(t.table.ListIngredientRows());
  }
  t.table.Commit();
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_RecipeCycle)->Arg(12)->Arg(40);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
