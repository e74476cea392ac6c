#include "store/row_inserter.h"

#include <sqlite3.h>

#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>
#include <optional>

#include "store/sql_text.h"

namespace lw {

std::string LinkedSqliteLibrary() {
  return std::string(sqlite3_libversion()) + " " + sqlite3_sourceid();
}

std::string DriverSqliteLibrary(const QSqlDatabase& db) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("SELECT sqlite_version() || ' ' || sqlite_source_id()")) || !q.next())
    return {};
  return q.value(0).toString().toStdString();
}

bool RowInserter::Prepare(const QSqlDatabase& db, const std::string& linked_library) {
  Finalize();
  if (!db.driver() || DriverSqliteLibrary(db) != linked_library) return false;
  const QVariant v = db.driver()->handle();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return false;
  handle_ = *static_cast<sqlite3* const*>(v.constData());
  if (!handle_) return false;
  const char sql[] = "INSERT INTO INGREDIENT (amount, measure, ingredient, ix) VALUES (?, ?, ?, ?)";
  if (sqlite3_prepare_v3(handle_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
      SQLITE_OK) {
    statement_ = nullptr;
    return false;
  }
  if (sqlite3_prepare_v3(handle_, "DELETE FROM INGREDIENT", -1, SQLITE_PREPARE_PERSISTENT,
                         &delete_all_, nullptr) != SQLITE_OK) {
    Finalize();
    return false;
  }
  return true;
}

bool RowInserter::DeleteAll(std::string* error) {
  const int rc = sqlite3_step(delete_all_);
  sqlite3_reset(delete_all_);
  if (rc != SQLITE_DONE) {
    if (error) *error = sqlite3_errmsg(handle_);
    return false;
  }
  return true;
}

int64_t RowInserter::Insert(const IngredientRow& row, std::string* error) {
  const std::optional<std::string>* fields[3] = {&row.amount, &row.measure, &row.ingredient};
  for (int i = 0; i < 3; ++i) {
    if (!*fields[i]) {
      sqlite3_bind_null(statement_, i + 1);
      continue;
    }
    const std::string& bytes = **fields[i];
    // Stored as the window's way of storing stores it (store/sql_text.h).
    if (IsAsciiText(bytes) || (code_ == TextCode::Utf8 && IsValidUtf8(bytes))) {
      sqlite3_bind_text(statement_, i + 1, bytes.data(), static_cast<int>(bytes.size()),
                        SQLITE_STATIC);
      continue;
    }
    scratch_[i] = sqltext::Stored(bytes, code_);
    const std::string& stored = scratch_[i].bytes;
    if (scratch_[i].blob)
      sqlite3_bind_blob(statement_, i + 1, stored.data(), static_cast<int>(stored.size()),
                        SQLITE_STATIC);
    else
      sqlite3_bind_text(statement_, i + 1, stored.data(), static_cast<int>(stored.size()),
                        SQLITE_STATIC);
  }
  if (row.ix)
    sqlite3_bind_int64(statement_, 4, *row.ix);
  else
    sqlite3_bind_null(statement_, 4);
  const int rc = sqlite3_step(statement_);
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  if (rc != SQLITE_DONE) {
    if (error) *error = sqlite3_errmsg(handle_);
    return -1;
  }
  return sqlite3_last_insert_rowid(handle_);
}

void RowInserter::Finalize() {
  if (statement_) sqlite3_finalize(statement_);
  if (delete_all_) sqlite3_finalize(delete_all_);
  statement_ = nullptr;
  delete_all_ = nullptr;
  handle_ = nullptr;
}

}  // namespace lw
