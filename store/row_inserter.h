// The engine's row store, the one hot path of the ingredient table: a
// prepared INSERT run straight on the SQLite handle under the Qt connection,
// which saves Qt's per-value conversions (about half the cost of a row). It
// writes exactly what the Qt path writes: each byte as one Latin-1 character,
// in UTF-8; NULL for a field without a value.
#pragma once

#include <QSqlDatabase>
#include <cstdint>
#include <string>

#include "store/ingredient_table.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lw {

class RowInserter {
 public:
  RowInserter() = default;
  ~RowInserter() { Finalize(); }
  RowInserter(const RowInserter&) = delete;
  RowInserter& operator=(const RowInserter&) = delete;

  // False when the connection gives no SQLite handle or the statement does
  // not prepare; the caller then stores through QSqlQuery.
  bool Prepare(const QSqlDatabase& db);
  // Appends the row; its rowid on success, -1 with a message otherwise.
  int64_t Insert(const IngredientRow& row, std::string* error);
  // Deletes every row; false with a message on failure. Prepared once, since
  // the table is emptied before every recipe.
  bool DeleteAll(std::string* error);
  // Must run before the connection closes.
  void Finalize();
  bool Ready() const { return statement_ != nullptr; }

 private:
  sqlite3* handle_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
  sqlite3_stmt* delete_all_ = nullptr;
  std::string scratch_[3];
};

}  // namespace lw
