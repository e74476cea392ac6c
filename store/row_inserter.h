// The engine's row store, the one hot path of the ingredient table: a
// prepared INSERT run straight on the SQLite handle under the Qt connection,
// which saves Qt's per-value conversions (about half the cost of a row). It
// writes exactly what the Qt path writes (store/sql_text.h): the characters
// of a text in the recipe's code as UTF-8 TEXT, bytes that are no text as a
// BLOB; NULL for a field without a value.
//
// The handle belongs to the SQLite library that Qt's driver runs on, and this
// program calls the system library it links. On Debian both are the same
// library; a Qt that brings its own SQLite would hand over a handle of
// another library. So the row store is used only when the driver's SQLite
// reports the very version and source of the linked one; otherwise the table
// stores through Qt Sql.
#pragma once

#include <QSqlDatabase>
#include <cstdint>
#include <string>

#include "engine/port/ingredient_table.h"
#include "engine/text_code.h"
#include "store/sql_text.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lw {

// The SQLite library this program links: its version and source id.
std::string LinkedSqliteLibrary();
// The same of the SQLite under a Qt connection, asked through Qt Sql; empty
// when it cannot be asked.
std::string DriverSqliteLibrary(const QSqlDatabase& db);

class RowInserter {
 public:
  RowInserter() = default;
  ~RowInserter() { Finalize(); }
  RowInserter(const RowInserter&) = delete;
  RowInserter& operator=(const RowInserter&) = delete;

  // False when the driver's SQLite is not `linked_library`, when the
  // connection gives no SQLite handle or when the statement does not prepare;
  // the caller then stores through QSqlQuery.
  bool Prepare(const QSqlDatabase& db, const std::string& linked_library);
  // Appends the row; its rowid on success, -1 with a message otherwise.
  int64_t Insert(const IngredientRow& row, std::string* error);
  // Deletes every row; false with a message on failure. Prepared once, since
  // the table is emptied before every recipe.
  bool DeleteAll(std::string* error);
  // Must run before the connection closes.
  void Finalize();
  bool Ready() const { return statement_ != nullptr; }
  // The code of the rows that follow.
  void SetTextCode(TextCode code) { code_ = code; }

 private:
  sqlite3* handle_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
  sqlite3_stmt* delete_all_ = nullptr;
  TextCode code_ = TextCode::Windows1252;
  sqltext::StoredText scratch_[3];
};

}  // namespace lw
