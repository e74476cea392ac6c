#include "store/sqlite_ingredient_table.h"

#include "store/text_codec.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <algorithm>
#include <atomic>

#include "engine/port/main_window_port.h"
#include "engine/port/messages.h"
#include "store/sql_text.h"

namespace lw {

namespace {

std::atomic<int> next_connection{0};

const char* const kSelectStored =
    "SELECT rowid, amount, measure, ingredient, ix FROM INGREDIENT ORDER BY rowid";
// NULLs sort first in SQLite; rowid keeps rows with equal numbers in stored order.
const char* const kSelectByIx =
    "SELECT rowid, amount, measure, ingredient, ix FROM INGREDIENT ORDER BY ix, rowid";

const char* const kFieldNames[kIngredientColumnCount] = {"amount", "measure", "ingredient", "ix"};

// Listing key in ix order: rows without ix before every number.
bool IxBefore(const std::optional<int>& a, const std::optional<int>& b) {
  if (!a) return b.has_value();
  if (!b) return false;
  return *a < *b;
}

}  // namespace

// ---------------------------------------------------------------- the model

IngredientModel::IngredientModel(SqliteIngredientTable& table) : table_(table) {}

int IngredientModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.Shown().size());
}

int IngredientModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kIngredientColumnCount;
}

QVariant IngredientModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return QVariant();
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != kFieldBytesRole) return QVariant();
  const IngredientRow& row = table_.Shown()[static_cast<size_t>(index.row())].row;
  const std::optional<std::string>* text = nullptr;
  switch (index.column()) {
    case kAmountColumn:
      text = &row.amount;
      break;
    case kMeasureColumn:
      text = &row.measure;
      break;
    case kIngredientColumn:
      text = &row.ingredient;
      break;
    case kIxColumn:
      return row.ix ? QVariant(*row.ix) : QVariant();
    default:
      return QVariant();
  }
  // A null field shows as a blank cell, like empty text.
  if (!*text) return QVariant();
  if (role == kFieldBytesRole)
    return QByteArray((*text)->data(), static_cast<qsizetype>((*text)->size()));
  const TextCode code = table_.code_ == TextCode::Utf8 && IsValidUtf8(**text)
                            ? TextCode::Utf8
                            : TextCode::Windows1252;
  return QVariant(DecodeText(**text, code));
}

bool IngredientModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // A held model's rows are not the table's: no edit while a run converts.
  if (table_.ModelHeld()) return false;
  if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount()) return false;
  if (!table_.StoreField(index.row(), index.column(), value)) return false;
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

QVariant IngredientModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= kIngredientColumnCount) return QVariant();
    return QString::fromLatin1(kIngredientCaptions[section]);
  }
  return QVariant();
}

Qt::ItemFlags IngredientModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool IngredientModel::removeRows(int row, int count, const QModelIndex& parent) {
  if (table_.ModelHeld()) return false;
  if (parent.isValid() || count < 1 || row < 0 || row + count > rowCount()) return false;
  for (int i = 0; i < count; ++i)
    if (!table_.RemoveRow(row)) return false;
  return true;
}

// ---------------------------------------------------------------- the table

SqliteIngredientTable::SqliteIngredientTable(std::string linked_sqlite)
    : connection_(QStringLiteral("lw-ingredients-%1").arg(next_connection++)),
      linked_sqlite_(std::move(linked_sqlite)),
      model_(*this) {
  commit_timer_.setSingleShot(true);
  commit_timer_.setInterval(kCommitInterval);
  QObject::connect(&commit_timer_, &QTimer::timeout, this, [this] { Commit(); });
}

SqliteIngredientTable::~SqliteIngredientTable() {
  Close();
}

bool SqliteIngredientTable::Open(const std::string& path, std::string* error) {
  Close();
  QString why;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(QFile::decodeName(QByteArray::fromStdString(path)));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
    QSqlQuery q(db);
    if (!db.open()) {
      why = db.lastError().text();
    } else if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
               !q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")) ||
               !q.exec(
                   QStringLiteral("CREATE TABLE IF NOT EXISTS INGREDIENT "
                                  "(amount TEXT, measure TEXT, ingredient TEXT, ix INTEGER)"))) {
      // WAL with synchronous=NORMAL: a commit does not wait for the disk, and
      // a crash loses at most the last commits, never the file.
      why = q.lastError().text();
    } else {
      insert_.emplace(db);
      set_ix_.emplace(db);
      if (!insert_->prepare(QStringLiteral("INSERT INTO INGREDIENT (amount, measure, "
                                           "ingredient, ix) VALUES (?, ?, ?, ?)")))
        why = insert_->lastError().text();
      else if (!set_ix_->prepare(QStringLiteral("UPDATE INGREDIENT SET ix = ? WHERE rowid = ?")))
        why = set_ix_->lastError().text();
      else
        fast_insert_.Prepare(db, linked_sqlite_);  // without it rows go through insert_
    }
  }
  if (why.isEmpty()) {
    open_ = true;
    last_error_.clear();
    Reload();
    if (last_error_.empty()) return true;
    why = QString::fromStdString(last_error_);
  }
  Close();
  last_error_ = msg::IngredientTableUnusable(path, why.toStdString());
  if (error) *error = last_error_;
  return false;
}

void SqliteIngredientTable::Close() {
  if (open_) Commit();
  commit_timer_.stop();
  fast_insert_.Finalize();
  insert_.reset();
  set_ix_.reset();
  if (QSqlDatabase::contains(connection_)) {
    {
      QSqlDatabase db = QSqlDatabase::database(connection_, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
  }
  open_ = false;
  in_transaction_ = false;
  ClearWaiting();
  model_.beginResetModel();
  rows_.clear();
  shown_.clear();
  model_held_ = false;
  model_behind_ = false;
  current_ = -1;
  model_.endResetModel();
}

void SqliteIngredientTable::HoldModel(bool on) {
  if (on == model_held_) return;
  if (on) {
    shown_ = rows_;
    model_behind_ = false;
    model_held_ = true;
    return;
  }
  const bool behind = model_behind_;
  if (behind) model_.beginResetModel();
  model_held_ = false;
  model_behind_ = false;
  shown_.clear();
  if (behind) model_.endResetModel();
}

void SqliteIngredientTable::SyncModel() {
  if (!model_held_ || !model_behind_) return;
  model_.beginResetModel();
  shown_ = rows_;
  model_behind_ = false;
  model_.endResetModel();
}

const std::vector<SqliteIngredientTable::CachedRow>& SqliteIngredientTable::Shown() const {
  return model_held_ ? shown_ : rows_;
}

void SqliteIngredientTable::BeginModelReset() {
  if (model_held_)
    model_behind_ = true;
  else
    model_.beginResetModel();
}

void SqliteIngredientTable::EndModelReset() {
  if (!model_held_) model_.endResetModel();
}

bool SqliteIngredientTable::Exec(QSqlQuery& query) {
  if (query.exec()) return true;
  stale_ = true;
  last_error_ = query.lastError().text().toStdString();
  return false;
}

bool SqliteIngredientTable::BeginWrite() {
  if (!open_) {
    last_error_ = msg::kIngredientTableNotOpen;
    return false;
  }
  if (in_transaction_) return true;
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!db.transaction()) {
    last_error_ = db.lastError().text().toStdString();
    return false;
  }
  in_transaction_ = true;
  return true;
}

void SqliteIngredientTable::ClearWaiting() {
  has_waiting_ = false;
  clear_waiting_ = false;
  waiting_from_ = 0;
}

void SqliteIngredientTable::MarkWaiting() {
  if (!has_waiting_) {
    has_waiting_ = true;
    waiting_since_ = std::chrono::steady_clock::now();
    changes_waiting_ = 0;
    // The timer needs an event loop; without one the next changes or
    // Commit() still bound the time.
    if (QCoreApplication::instance()) commit_timer_.start();
    return;
  }
  // A change costs far less than reading the clock; a few dozen of them
  // still take only microseconds.
  if (++changes_waiting_ % kChangesPerClockRead != 0) return;
  if (std::chrono::steady_clock::now() - waiting_since_ >= kCommitInterval) Commit();
}

bool SqliteIngredientTable::StoreWaiting() {
  if (!has_waiting_) return true;
  if (!BeginWrite()) return false;
  bool ok = true;
  if (clear_waiting_) {
    if (fast_insert_.Ready()) {
      ok = fast_insert_.DeleteAll(&last_error_);
    } else {
      QSqlQuery q(QSqlDatabase::database(connection_, false));
      ok = q.exec(QStringLiteral("DELETE FROM INGREDIENT"));
      if (!ok) last_error_ = q.lastError().text().toStdString();
    }
  }
  for (size_t i = waiting_from_; ok && i < rows_.size(); ++i) {
    const IngredientRow& row = rows_[i].row;
    int64_t rowid = -1;
    if (fast_insert_.Ready()) {
      rowid = fast_insert_.Insert(row, &last_error_);
    } else {
      insert_->bindValue(0, sqltext::ToSql(row.amount, code_));
      insert_->bindValue(1, sqltext::ToSql(row.measure, code_));
      insert_->bindValue(2, sqltext::ToSql(row.ingredient, code_));
      insert_->bindValue(3, row.ix ? QVariant(*row.ix) : QVariant());
      if (insert_->exec())
        rowid = insert_->lastInsertId().toLongLong();
      else
        last_error_ = insert_->lastError().text().toStdString();
      insert_->finish();
    }
    if (rowid < 0) ok = false;
    rows_[i].rowid = rowid;
  }
  if (!ok) {
    // Nothing of it stays in the file; it is all written again next time.
    // The cached rows stay what the grid and the writer see, so a recipe
    // whose rows could not be stored is still written out in full.
    in_transaction_ = false;
    QSqlDatabase::database(connection_, false).rollback();
    return false;
  }
  ClearWaiting();
  return true;
}

void SqliteIngredientTable::Commit() {
  if (!StoreWaiting()) {
    // Tried again by the first change after another interval, and by the
    // next Commit() (the run pauses or ends, the table closes); not by the
    // timer, so that a file another program keeps locked does not make an
    // idle window wait for it again and again.
    waiting_since_ = std::chrono::steady_clock::now();
    return;
  }
  if (!in_transaction_) return;
  commit_timer_.stop();
  in_transaction_ = false;
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!db.commit()) {
    last_error_ = db.lastError().text().toStdString();
    // The cached rows stay what the grid and the writer see, so a recipe
    // whose rows could not be made durable is still written out in full.
    db.rollback();
  }
}

void SqliteIngredientTable::Reload() {
  // The file must hold the waiting rows first; when it cannot, the cache
  // stays what the grid and the writer see.
  if (!StoreWaiting()) return;
  const int64_t current_rowid = current_ >= 0 ? rows_[static_cast<size_t>(current_)].rowid : -1;
  std::vector<CachedRow> fresh;
  stale_ = false;
  if (open_) {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (q.exec(QString::fromLatin1(ordered_by_ix_ ? kSelectByIx : kSelectStored))) {
      while (q.next()) {
        CachedRow r;
        r.rowid = q.value(0).toLongLong();
        r.row.amount = sqltext::OptionalFromSql(q.value(1), code_);
        r.row.measure = sqltext::OptionalFromSql(q.value(2), code_);
        r.row.ingredient = sqltext::OptionalFromSql(q.value(3), code_);
        r.row.ix = sqltext::OptionalIntFromSql(q.value(4));
        fresh.push_back(std::move(r));
      }
    } else {
      // Keep showing what was there rather than an empty table.
      last_error_ = q.lastError().text().toStdString();
      stale_ = true;
      return;
    }
  }
  BeginModelReset();
  rows_ = std::move(fresh);
  current_ = current_rowid >= 0 ? FindRowid(current_rowid) : -1;
  EndModelReset();
}

int SqliteIngredientTable::FindRowid(int64_t rowid) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].rowid == rowid) return static_cast<int>(i);
  return -1;
}

void SqliteIngredientTable::ClearIngredients() {
  if (!open_) {
    last_error_ = msg::kIngredientTableNotOpen;
  } else {
    // The rows still waiting are dropped; the emptying waits in their place.
    clear_waiting_ = true;
    waiting_from_ = 0;
  }
  BeginModelReset();
  rows_.clear();
  current_ = -1;
  EndModelReset();
  if (open_) MarkWaiting();
}

void SqliteIngredientTable::AddIngredientRow(const IngredientRow& row) {
  if (!open_) {
    last_error_ = msg::kIngredientTableNotOpen;
    return;
  }
  // Put the row where a re-read would list it: last in stored order; in ix
  // order after every row with a lower or equal number.
  auto at = rows_.end();
  if (ordered_by_ix_)
    at = std::upper_bound(
        rows_.begin(), rows_.end(), row.ix,
        [](const std::optional<int>& ix, const CachedRow& r) { return IxBefore(ix, r.row.ix); });
  if (at == rows_.end()) {
    // The usual case: the row waits with the others (see the top of the
    // header).
    if (!has_waiting_) waiting_from_ = rows_.size();
    const int position = static_cast<int>(rows_.size());
    if (model_held_)
      model_behind_ = true;
    else
      model_.beginInsertRows(QModelIndex(), position, position);
    rows_.push_back(CachedRow{0, row});
    current_ = position;
    if (!model_held_) model_.endInsertRows();
    MarkWaiting();
    return;
  }
  // A row that lists before others: the waiting rows are written first, so
  // that the file keeps them in the order they came, then this one, at once.
  if (!StoreWaiting()) return;
  if (!BeginWrite()) return;
  int64_t rowid = -1;
  if (fast_insert_.Ready()) {
    rowid = fast_insert_.Insert(row, &last_error_);
    if (rowid < 0) stale_ = true;
  } else {
    insert_->bindValue(0, sqltext::ToSql(row.amount, code_));
    insert_->bindValue(1, sqltext::ToSql(row.measure, code_));
    insert_->bindValue(2, sqltext::ToSql(row.ingredient, code_));
    insert_->bindValue(3, row.ix ? QVariant(*row.ix) : QVariant());
    if (Exec(*insert_)) rowid = insert_->lastInsertId().toLongLong();
    insert_->finish();
  }
  const bool stored = rowid >= 0;
  Commit();
  if (!stored) return;
  const int position = static_cast<int>(at - rows_.begin());
  if (model_held_)
    model_behind_ = true;
  else
    model_.beginInsertRows(QModelIndex(), position, position);
  rows_.insert(at, CachedRow{rowid, row});
  current_ = position;
  if (!model_held_) model_.endInsertRows();
}

std::optional<IngredientRow> SqliteIngredientTable::CurrentRow() {
  if (current_ < 0 || current_ >= static_cast<int>(rows_.size())) return std::nullopt;
  return rows_[static_cast<size_t>(current_)].row;
}

std::vector<IngredientRow> SqliteIngredientTable::ListIngredientRows() {
  // Every change of the table, the grid's included, goes through this object,
  // so the cached rows are what a re-read would give; the file is read again
  // only after a write failed and the cache may have drifted from it.
  if (stale_) Reload();
  std::vector<IngredientRow> out;
  out.reserve(rows_.size());
  for (const CachedRow& r : rows_) out.push_back(r.row);
  return out;
}

void SqliteIngredientTable::InsertIngredientRow(MainWindowPort& port) {
  port.SetStatusText(msg::kStatusInsertingIngredient);
  port.PumpEvents();
  port.SetWindowPointer(PointerKind::Hourglass);
  // The renumbering goes by the rows' places in the file.
  if (!StoreWaiting() || !BeginWrite()) {
    port.SetWindowPointer(PointerKind::Default);
    return;
  }

  // The target is the current row's number. A current row without a number
  // is matched by identity instead, so the gap still opens right before it;
  // with no current row (an empty table among them) the new row goes last.
  const bool has_current = current_ >= 0 && current_ < static_cast<int>(rows_.size());
  std::optional<int> target;
  int64_t current_rowid = -1;
  if (has_current) {
    target = rows_[static_cast<size_t>(current_)].row.ix;
    current_rowid = rows_[static_cast<size_t>(current_)].rowid;
  }
  const bool match_by_identity = has_current && !target;
  bool matched_once = false;

  int running = 0;
  bool ok = true;
  for (CachedRow& r : rows_) {
    const bool hit = match_by_identity ? !matched_once && r.rowid == current_rowid
                                       : (target && r.row.ix && *r.row.ix == *target);
    if (hit) {
      target = running;
      // Matched by identity, the gap opens once, before the current row.
      if (match_by_identity) matched_once = true;
      ++running;
    }
    set_ix_->bindValue(0, running);
    set_ix_->bindValue(1, static_cast<qlonglong>(r.rowid));
    if (!Exec(*set_ix_)) {
      ok = false;
      break;
    }
    r.row.ix = running;
    ++running;
  }
  set_ix_->finish();
  if (!has_current) target = running;

  if (ok) {
    insert_->bindValue(0, QVariant());
    insert_->bindValue(1, QVariant());
    insert_->bindValue(2, QVariant());
    insert_->bindValue(3, *target);
    ok = Exec(*insert_);
    insert_->finish();
  }
  Commit();

  ordered_by_ix_ = true;
  Reload();
  current_ = -1;
  if (ok) {
    for (size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].row.ix == target) {
        current_ = static_cast<int>(i);
        break;
      }
  }
  port.SetWindowPointer(PointerKind::Default);
}

void SqliteIngredientTable::SetCurrentRow(int row) {
  current_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
}

bool SqliteIngredientTable::RemoveRow(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size()) || !StoreWaiting() || !BeginWrite())
    return false;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.prepare(QStringLiteral("DELETE FROM INGREDIENT WHERE rowid = ?"));
  q.bindValue(0, static_cast<qlonglong>(rows_[static_cast<size_t>(row)].rowid));
  const bool ok = Exec(q);
  Commit();  // a user's change is stored at once
  if (!ok) return false;
  if (model_held_)
    model_behind_ = true;
  else
    model_.beginRemoveRows(QModelIndex(), row, row);
  rows_.erase(rows_.begin() + row);
  if (current_ == row)
    current_ = row < static_cast<int>(rows_.size()) ? row : static_cast<int>(rows_.size()) - 1;
  else if (current_ > row)
    --current_;
  if (!model_held_) model_.endRemoveRows();
  return true;
}

int SqliteIngredientTable::AppendNewRow() {
  std::optional<int> highest;
  for (const CachedRow& r : rows_)
    if (r.row.ix && (!highest || *r.row.ix > *highest)) highest = r.row.ix;
  IngredientRow fresh;
  fresh.ix = highest ? *highest + 1 : 0;
  const size_t before = rows_.size();
  AddIngredientRow(fresh);
  Commit();
  return rows_.size() > before ? current_ : -1;
}

bool SqliteIngredientTable::StoreField(int row, int column, const QVariant& value) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  if (column < 0 || column >= kIngredientColumnCount) return false;
  CachedRow& target = rows_[static_cast<size_t>(row)];
  QVariant bound;
  IngredientRow changed = target.row;
  if (column == kIxColumn) {
    // The hidden order key: empty means no number.
    const QString text = value.toString().trimmed();
    if (!text.isEmpty()) {
      bool ok = false;
      const int n = text.toInt(&ok);
      if (!ok) return false;
      bound = n;
      changed.ix = n;
    } else {
      changed.ix.reset();
    }
  } else {
    // An edited cell holds text, empty text included, never "no value".
    std::string bytes;
    if (value.typeId() == QMetaType::QByteArray) {
      bytes.assign(value.toByteArray().constData(),
                   static_cast<size_t>(value.toByteArray().size()));
    } else {
      // A character the code cannot hold is refused, never another byte.
      EncodedText text = EncodeText(value.toString(), code_);
      if (!text.Ok()) return false;
      bytes = std::move(text.bytes);
    }
    bound = sqltext::ToSql(std::string_view(bytes), code_);
    (column == kAmountColumn    ? changed.amount
     : column == kMeasureColumn ? changed.measure
                                : changed.ingredient) = bytes;
  }
  if (!StoreWaiting() || !BeginWrite()) return false;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.prepare(QStringLiteral("UPDATE INGREDIENT SET %1 = ? WHERE rowid = ?")
                .arg(QString::fromLatin1(kFieldNames[column])));
  q.bindValue(0, bound);
  q.bindValue(1, static_cast<qlonglong>(target.rowid));
  const bool ok = Exec(q);
  Commit();  // a user's edit is stored at once
  if (!ok) return false;
  target.row = std::move(changed);
  // A new number moves the row in ix order.
  if (column == kIxColumn && ordered_by_ix_) Reload();
  return true;
}

}  // namespace lw
