// The working ingredient table on SQLite, and the one data source that both
// the engine and the main window's grid use: the engine talks to the
// IngredientTable interface, the grid binds to Model(). Whatever the user
// edits in the grid is stored at once and is what ListIngredientRows gives
// the writer.
//
// Texts are 8-bit bytes in the engine. They are stored as SQLite TEXT through
// QString::fromLatin1/toLatin1, which maps every byte 0..255 to one character
// and back, so every byte round-trips. A field without a value is SQL NULL;
// empty text is ''.
//
// Speed: the engine stores a row per ingredient line and empties the table
// before every recipe, so in a run that never pauses nearly every row is
// deleted again before anybody looks at it. The engine's rows (and the
// emptying before them) therefore wait in the table's cache and reach the
// file together, in one transaction, when kCommitInterval has passed since
// the first of them (at the engine's next call, or by a timer of the same
// length when the event loop runs), when Commit() is called (the run
// pauses or ends) and before anything that needs the file to hold them
// (the user's edits, a re-read, closing). Until then the file holds what it
// held at the last of these, which is what an open write transaction gave
// before; the file never holds anything the engine did not store. The
// user's own changes are written and committed at once. With WAL and
// synchronous=NORMAL a commit costs microseconds instead of a disk wait.
//
// The grid's model can be held while a run converts (HoldModel): it then
// shows the rows as they were when the hold began and tells its views
// nothing, instead of a reset and an insert per row; it catches up with one
// reset when the hold ends or SyncModel() is called.
#pragma once

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/port/ingredient_table.h"
#include "engine/port/messages.h"
#include "store/row_inserter.h"

namespace lw {

class MainWindowPort;
class SqliteIngredientTable;

// Columns of INGREDIENT, in table and grid order.
enum IngredientColumn : int {
  kAmountColumn = 0,
  kMeasureColumn = 1,
  kIngredientColumn = 2,
  kIxColumn = 3,
  kIngredientColumnCount = 4,
};

// Their captions, in the grid and in the model's header.
inline constexpr const char* kIngredientCaptions[kIngredientColumnCount] = {
    msg::kAmountCaption, msg::kMeasureCaption, msg::kIngredientCaption, msg::kIxCaption};

// A text field's bytes as they are stored (a QByteArray; no value for a
// field without one), for a view that decodes them itself. setData takes a
// QByteArray under Qt::EditRole as the bytes to store.
inline constexpr int kFieldBytesRole = Qt::UserRole + 1;

// The grid's model: one row per table row in listing order, four columns.
// Texts show as Windows-1252; kFieldBytesRole gives them undecoded.
class IngredientModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit IngredientModel(SqliteIngredientTable& table);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

 private:
  friend class SqliteIngredientTable;
  SqliteIngredientTable& table_;
};

class SqliteIngredientTable : public QObject, public IngredientTable {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kCommitInterval{200};

  // The fast row store runs when the driver's SQLite is `linked_sqlite` (the
  // library this program links; tests give another to force the Qt path).
  explicit SqliteIngredientTable(std::string linked_sqlite = LinkedSqliteLibrary());
  ~SqliteIngredientTable() override;
  SqliteIngredientTable(const SqliteIngredientTable&) = delete;
  SqliteIngredientTable& operator=(const SqliteIngredientTable&) = delete;

  // Opens a connection of its own on the database file (created when
  // missing) and creates INGREDIENT when it is missing. False with a message
  // when the file cannot be opened or written.
  bool Open(const std::string& path, std::string* error);
  // Commits what is pending and closes the connection; the model shows no rows.
  void Close();
  bool IsOpen() const { return open_; }

  // IngredientTable. ListIngredientRows gives the rows as the file holds
  // them; it reads the file again only when a write failed.
  // The code of the rows' texts from now on (the recipe's): the file keeps
  // their characters (store/sql_text.h).
  void SetTextCode(TextCode code) {
    code_ = code;
    fast_insert_.SetTextCode(code);
  }
  void ClearIngredients() override;
  void AddIngredientRow(const IngredientRow& row) override;
  std::optional<IngredientRow> CurrentRow() override;
  std::vector<IngredientRow> ListIngredientRows() override;
  // The toolbar's Insert: opens a row before the current one, renumbering
  // every row; the new row has only ix set and becomes current. Uses the port
  // for status and pointer.
  void InsertIngredientRow(MainWindowPort& port);

  // For the grid.
  QAbstractItemModel* Model() { return &model_; }
  // Holds the model (see the top of this file) or lets it go; letting go
  // resets it when the rows changed meanwhile.
  void HoldModel(bool on);
  bool ModelHeld() const { return model_held_; }
  // The model shows the table's rows as they are (not held, or caught up).
  bool ModelShowsTable() const { return !model_held_ || !model_behind_; }
  // A held model catches up (one reset when the rows changed) and stays held.
  void SyncModel();
  void SetCurrentRow(int row);  // -1 (or any row outside the table): none
  int CurrentRowIndex() const { return current_; }
  // Deletes the row at `row` (the grid has asked the user). False when there
  // is no such row or the delete failed.
  bool RemoveRow(int row);
  // The grid's new-row line: appends a row with null fields and the next
  // free ix (one above the highest, 0 in a table without numbers); it
  // becomes current. Returns its row index, -1 on failure.
  int AppendNewRow();

  // Commits the open write transaction, if any. The run control calls it when
  // a run pauses or ends, the window before exit.
  void Commit() override;
  // True when the engine's rows go through the fast row store.
  bool UsesRowInserter() const { return fast_insert_.Ready(); }
  // True when the listing follows ascending ix (after the first insert).
  bool OrderedByIx() const { return ordered_by_ix_; }
  // Text of the last failed statement, empty when all went well.
  const std::string& LastError() const { return last_error_; }

 private:
  friend class IngredientModel;
  struct CachedRow {
    int64_t rowid = 0;  // not yet known while the row waits to be written
    IngredientRow row;
  };

  bool BeginWrite();  // opens the write transaction when none is open
  bool Exec(QSqlQuery& query);
  // Writes the emptying and the rows that wait in the cache, inside the
  // write transaction; false (the rows still waiting) when that failed.
  bool StoreWaiting();
  // A change waits in the cache: the interval starts with the first one, and
  // once it has passed everything waiting is written and committed.
  void MarkWaiting();
  // Forgets what waits (written, or no longer wanted).
  void ClearWaiting();
  // The rows the model shows: the cache, or what it was when the hold began.
  const std::vector<CachedRow>& Shown() const;
  // The model's signals, none while it is held.
  void BeginModelReset();
  void EndModelReset();
  void Reload();  // re-reads every row in listing order, resets the model
  bool StoreField(int row, int column, const QVariant& value);
  int FindRowid(int64_t rowid) const;

  QString connection_;
  std::string linked_sqlite_;
  bool open_ = false;
  bool ordered_by_ix_ = false;
  bool in_transaction_ = false;
  bool stale_ = false;  // a write failed: the next listing re-reads the file
  // What waits to be written: the emptying of the file's table, and the
  // rows of the cache from waiting_from_ on (always the last ones, in the
  // order they were added).
  bool clear_waiting_ = false;
  size_t waiting_from_ = 0;
  bool has_waiting_ = false;
  std::chrono::steady_clock::time_point waiting_since_;
  // Changes since the first waiting one; the clock is read at every
  // kChangesPerClockRead of them.
  static constexpr unsigned kChangesPerClockRead = 32;
  unsigned changes_waiting_ = 0;
  QTimer commit_timer_;
  std::vector<CachedRow> rows_;
  // The model's hold: the rows it shows meanwhile, and whether they differ.
  bool model_held_ = false;
  bool model_behind_ = false;
  std::vector<CachedRow> shown_;
  int current_ = -1;
  std::string last_error_;
  IngredientModel model_;
  // Prepared once per connection.
  std::optional<QSqlQuery> insert_;
  std::optional<QSqlQuery> set_ix_;
  RowInserter fast_insert_;
  TextCode code_ = TextCode::Windows1252;
};

}  // namespace lw
