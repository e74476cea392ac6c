#include "store/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/files.h"
#include "engine/port/main_window_port.h"
#include "engine/port/messages.h"
#include "store/sql_text.h"

// The resource lives in this static library; nothing else references it, so
// it has to be registered by hand before its first use.
static void InitShippedRowsResource() {
  Q_INIT_RESOURCE(reference_rows);
}

namespace lw {

namespace {

// The reference tables and the category list keep their texts in the code
// the names have always been typed and read in.
constexpr TextCode kReferenceCode = TextCode::Windows1252;

std::atomic<int> next_connection{0};

const char* const kShippedRowsResource = ":/ladlewix/reference-rows.txt";
// The first 16 bytes of every SQLite database file.
const char kSqliteHeader[] = "SQLite format 3";

const char* const kCreateWordList = "CREATE TABLE WORDLIST (word TEXT, kind INTEGER)";
const char* const kCreateMeasure = "CREATE TABLE MEASURE (unit TEXT, code TEXT)";
const char* const kCreateCategories = "CREATE TABLE CATEGORIES (name TEXT, unused TEXT)";
const char* const kCreateIngredient =
    "CREATE TABLE IF NOT EXISTS INGREDIENT (amount TEXT, measure TEXT, ingredient TEXT, ix "
    "INTEGER)";

QString QPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string Text(const QString& s) {
  return s.toStdString();
}

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Removes a named connection once every handle on it is gone.
void DropConnection(const QString& name) {
  if (!QSqlDatabase::contains(name)) return;
  {
    QSqlDatabase db = QSqlDatabase::database(name, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

QSqlDatabase AddConnection(const QString& name, const std::string& path) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
  db.setDatabaseName(QPath(path));
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
  return db;
}

// A whole number and nothing else ("2x", " 2" and "" are none).
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || at != end) return std::nullopt;
  return value;
}

bool HasSqliteHeader(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = f.read(sizeof kSqliteHeader);
  return head == QByteArray(kSqliteHeader, sizeof kSqliteHeader);
}

// Splits "a<TAB>b" and removes the quotes of a field written as "...", the
// form used for words that begin or end with a blank.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    std::string field =
        line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
      field = field.substr(1, field.size() - 2);
    out.push_back(field);
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

bool CreateReferenceTable(QSqlDatabase& db, const char* table, const ShippedRows& rows,
                          std::string* error) {
  QSqlQuery q(db);
  const QString name = QString::fromLatin1(table);
  auto failed = [&](const QSqlQuery& query) {
    return Fail(error, msg::TableNotCreated(table, Text(query.lastError().text())));
  };
  if (name == QLatin1String("WORDLIST")) {
    if (!q.exec(QString::fromLatin1(kCreateWordList))) return failed(q);
    q.prepare(QStringLiteral("INSERT INTO WORDLIST (word, kind) VALUES (?, ?)"));
    for (const WordRow& r : rows.words) {
      q.bindValue(0, sqltext::ToSql(std::string_view(r.word), kReferenceCode));
      q.bindValue(1, r.kind);
      if (!q.exec()) return failed(q);
    }
  } else if (name == QLatin1String("MEASURE")) {
    if (!q.exec(QString::fromLatin1(kCreateMeasure))) return failed(q);
    q.prepare(QStringLiteral("INSERT INTO MEASURE (unit, code) VALUES (?, ?)"));
    for (const MeasureRow& r : rows.measures) {
      q.bindValue(0, sqltext::ToSql(std::string_view(r.word), kReferenceCode));
      q.bindValue(1, sqltext::ToSql(std::string_view(r.code), kReferenceCode));
      if (!q.exec()) return failed(q);
    }
  } else {
    if (!q.exec(QString::fromLatin1(kCreateCategories))) return failed(q);
    q.prepare(QStringLiteral("INSERT INTO CATEGORIES (name) VALUES (?)"));
    for (const std::string& c : rows.categories) {
      q.bindValue(0, sqltext::ToSql(std::string_view(c), kReferenceCode));
      if (!q.exec()) return failed(q);
    }
  }
  return true;
}

// Adds the reference tables that `tables` lacks, with the shipped rows, and
// INGREDIENT when it is missing; inside the caller's write transaction.
bool CreateMissingTables(QSqlDatabase& db, const QStringList& tables, const std::string& named,
                         std::string* error) {
  ShippedRows shipped;
  std::string shipped_error;
  bool have_shipped = false;
  bool loaded = false;
  for (const char* table : {"WORDLIST", "MEASURE", "CATEGORIES"}) {
    if (tables.contains(QString::fromLatin1(table))) continue;
    if (!loaded) {
      have_shipped = LoadShippedRows(shipped, &shipped_error);
      loaded = true;
    }
    if (!have_shipped) return Fail(error, shipped_error);
    if (!CreateReferenceTable(db, table, shipped, error)) return false;
  }
  QSqlQuery q(db);
  if (!q.exec(QString::fromLatin1(kCreateIngredient)))
    return Fail(error, named + msg::kCannotBeWritten + Text(q.lastError().text()));
  return true;
}

}  // namespace

// ---------------------------------------------------------------- shipped rows

bool ParseShippedRows(const std::string& text, ShippedRows& out, std::string* error) {
  out = ShippedRows{};
  enum class Section { None, Words, Measures, Categories } section = Section::None;
  size_t start = 0;
  int number = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A comment is '#' alone or '#' and a blank; "#<TAB>lb" is the unit word #.
    if (line.empty() || line == "#" || line.rfind("# ", 0) == 0) {
      if (end == text.size()) break;
      continue;
    }
    auto bad = [&](const std::string& why) {
      return Fail(error, msg::ShippedRowsLine(number, why));
    };
    if (line == "[WORDLIST]") {
      section = Section::Words;
    } else if (line == "[MEASURE]") {
      section = Section::Measures;
    } else if (line == "[CATEGORIES]") {
      section = Section::Categories;
    } else {
      const std::vector<std::string> f = Fields(line);
      switch (section) {
        case Section::None:
          return bad(msg::kRowBeforeSection);
        case Section::Words: {
          if (f.size() != 2 || f[0].empty()) return bad(msg::kWordRowExpected);
          const int kind = WholeNumber(f[1]).value_or(0);
          if (kind != NotTitlePrefix && kind != CategoryKeyword && kind != YieldKeyword &&
              kind != TitleKeyword)
            return bad(msg::kKindExpected);
          out.words.push_back(WordRow{f[0], kind});
          break;
        }
        case Section::Measures:
          if (f.size() != 2 || f[0].empty() || f[1].empty()) return bad(msg::kMeasureRowExpected);
          out.measures.push_back(MeasureRow{f[0], f[1]});
          break;
        case Section::Categories:
          if (f.size() != 1 || f[0].empty()) return bad(msg::kCategoryRowExpected);
          out.categories.push_back(f[0]);
          break;
      }
    }
    if (end == text.size()) break;
  }
  return true;
}

bool LoadShippedRows(ShippedRows& out, std::string* error) {
  InitShippedRowsResource();
  QFile f(QString::fromLatin1(kShippedRowsResource));
  if (!f.open(QIODevice::ReadOnly)) return Fail(error, msg::kShippedRowsMissing);
  const QByteArray bytes = f.readAll();
  return ParseShippedRows(std::string(bytes.constData(), static_cast<size_t>(bytes.size())), out,
                          error);
}

// ---------------------------------------------------------------- the file

Database::Database() : connection_(QStringLiteral("lw-reference-%1").arg(next_connection++)) {}

Database::~Database() {
  CloseDatabase();
}

bool Database::Open(const std::string& path, std::string* error, DatabaseUse use) {
  CloseDatabase();
  path_ = path;
  const QString qpath = QPath(path);
  const QFileInfo info(qpath);
  const std::string named = msg::DatabaseFile(path);
  const bool existed = info.exists();

  if (existed) {
    if (info.isDir()) return Fail(error, named + msg::kIsAFolder);
    if (info.size() == 0) return Fail(error, named + msg::kIsEmpty);
    if (!info.isReadable()) return Fail(error, named + msg::kCannotBeRead);
    // The permission bit counts too, so a file marked read-only stays
    // untouched also for a user whom the system would let write anyway.
    if (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))
      return Fail(error, named + msg::kIsReadOnly);
    if (!HasSqliteHeader(qpath)) return Fail(error, named + msg::kIsNoDatabase);
  }
  const QFileInfo folder(info.absolutePath());
  if (!folder.isDir()) return Fail(error, msg::FolderMissing(path));
  if (!folder.isWritable()) return Fail(error, msg::FolderNotWritable(path));

  bool ok = true;
  std::string why;
  {
    QSqlDatabase db = AddConnection(connection_, path);
    if (!db.open()) {
      ok = false;
      why = named + msg::kCannotBeOpened + Text(db.lastError().text());
    }
    QSqlQuery q(db);
    // A lock held by another program gives a clear message here instead of
    // a failure at the first ingredient.
    auto failed = [&](const char* otherwise) {
      ok = false;
      const QString text = q.lastError().text();
      why =
          named +
          (text.contains(QLatin1String("locked"), Qt::CaseInsensitive) ? msg::kInUse : otherwise) +
          Text(text);
    };
    auto list_tables = [&](QStringList& tables) {
      tables.clear();
      if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return failed(msg::kIsNoDatabaseBecause);
      while (q.next()) tables << q.value(0).toString().toUpper();
    };
    QStringList tables;
    bool write = use == DatabaseUse::Working;
    if (ok && !write) {
      list_tables(tables);
      for (const char* table : {"WORDLIST", "MEASURE", "CATEGORIES"})
        if (!tables.contains(QString::fromLatin1(table))) write = true;
    }
    // Takes the write lock at once and lists the tables again under it, so
    // no other program creates a table between the look and the write.
    if (ok && write && !q.exec(QStringLiteral("BEGIN IMMEDIATE"))) failed(msg::kCannotBeWritten);
    if (ok && write) {
      list_tables(tables);
      ok = ok && CreateMissingTables(db, tables, named, &why);
      if (ok && !q.exec(QStringLiteral("COMMIT"))) {
        ok = false;
        why = named + msg::kCannotBeWritten + Text(q.lastError().text());
      }
      if (!ok) q.exec(QStringLiteral("ROLLBACK"));
    }
  }
  if (!ok) {
    DropConnection(connection_);
    // Only a file made by this call is removed again; an existing one stays.
    if (!existed) QFile::remove(qpath);
    return Fail(error, why);
  }
  if (use == DatabaseUse::Working && !ingredients_.Open(path, error)) {
    DropConnection(connection_);
    if (!existed) QFile::remove(qpath);
    return false;
  }
  open_ = true;
  return true;
}

bool Database::LoadReferenceData(ReferenceData& out, MainWindowPort* port, std::string* error) {
  if (!open_) return Fail(error, msg::kDatabaseNotOpen);
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  QSqlQuery q(db);
  q.setForwardOnly(true);
  auto failed = [&](const char* table) {
    return Fail(error, msg::TableNotRead(table, path_, Text(q.lastError().text())));
  };

  // Every row is kept: a table of more than 199 rows makes a longer list
  // rather than losing keywords.
  // Columns are named, so a table whose columns were reordered or extended
  // still reads right.
  std::vector<WordRow> words;
  if (!q.exec(QStringLiteral("SELECT word, kind FROM WORDLIST"))) return failed("WORDLIST");
  while (q.next()) {
    const std::string word = sqltext::FromSql(q.value(0), kReferenceCode);
    // A kind that is no whole number would silently never match; the user
    // learns which row to mend. An empty kind (NULL) is no kind at all.
    int kind = 0;
    if (!q.value(1).isNull()) {
      const std::optional<int> number = WholeNumber(q.value(1).toString().toStdString());
      if (!number)
        return Fail(error, msg::TableNotRead("WORDLIST", path_,
                                             msg::BadKind(word, Text(q.value(1).toString()))));
      kind = *number;
    }
    words.push_back(WordRow{word, kind});
    if (port) port->PumpEvents();
  }
  std::vector<MeasureRow> measures;
  if (!q.exec(QStringLiteral("SELECT unit, code FROM MEASURE"))) return failed("MEASURE");
  while (q.next()) {
    measures.push_back(MeasureRow{sqltext::FromSql(q.value(0), kReferenceCode),
                                  sqltext::FromSql(q.value(1), kReferenceCode)});
    if (port) port->PumpEvents();
  }
  std::vector<std::string> categories;
  if (!q.exec(QStringLiteral("SELECT name FROM CATEGORIES"))) return failed("CATEGORIES");
  while (q.next()) categories.push_back(sqltext::FromSql(q.value(0), kReferenceCode));

  out.words = WordList(words);
  out.measures = MeasureList(measures);
  out.categories = std::move(categories);
  return true;
}

bool Database::SaveCategories(const std::vector<std::string>& names, std::string* error) {
  if (!open_) return Fail(error, msg::kDatabaseNotOpen);
  // The ingredient connection may hold the write lock.
  ingredients_.Commit();
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!db.transaction()) return Fail(error, msg::kCategoriesNotSaved + Text(db.lastError().text()));
  QSqlQuery q(db);
  bool ok = q.exec(QStringLiteral("DELETE FROM CATEGORIES"));
  if (ok) ok = q.prepare(QStringLiteral("INSERT INTO CATEGORIES (name) VALUES (?)"));
  for (size_t i = 0; ok && i < names.size(); ++i) {
    q.bindValue(0, sqltext::ToSql(std::string_view(names[i]), kReferenceCode));
    ok = q.exec();
  }
  const std::string why = ok ? std::string() : Text(q.lastError().text());
  q.finish();
  if (ok && db.commit()) return true;
  const std::string text = why.empty() ? Text(db.lastError().text()) : why;
  db.rollback();
  return Fail(error, msg::kCategoriesNotSaved + text);
}

void Database::CloseDatabase() {
  ingredients_.Close();
  DropConnection(connection_);
  open_ = false;
}

// ---------------------------------------------------------------- compaction

namespace {

// The compacted copy is written beside the file under a name of its own,
// "Ladlewix.mdb.compact-XXXXXX": a window on another database of the same
// folder never meets it, and no file of anyone else is removed to make room.
constexpr const char* kCompactCopyInfix = ".compact-";
const char* const kSideFileSuffixes[] = {"", "-journal", "-wal", "-shm"};

void RemoveWithSideFiles(const QString& file) {
  for (const char* suffix : kSideFileSuffixes) QFile::remove(file + QString::fromLatin1(suffix));
}

// Copies that a compaction of this very file left when the program was
// killed. The window holds the file's lock (database_lock.h) while it
// compacts, so no other compaction of it can be under way.
void RemoveStaleCopies(const QFileInfo& database) {
  const QString pattern = database.fileName() + QString::fromLatin1(kCompactCopyInfix) + "??????";
  for (const QFileInfo& stale :
       QDir(database.absolutePath()).entryInfoList({pattern}, QDir::Files | QDir::Hidden))
    RemoveWithSideFiles(stale.absoluteFilePath());
}

// Forces the file's bytes (or a folder's entries) to the disk, so that a
// power cut after the rename cannot leave the name without its contents.
bool SyncToDisk(const QString& path, bool folder) {
  const int fd = ::open(QFile::encodeName(path).constData(),
                        (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return synced;
}

}  // namespace

bool CompactDatabaseFile(const std::string& path, std::string* error) {
  const QString qpath = QPath(path);
  const QFileInfo info(qpath);
  if (!info.exists()) return true;
  if (!HasSqliteHeader(qpath)) return Fail(error, msg::NotCompacted(path, msg::kNotADatabase));
  RemoveStaleCopies(info);

  // An empty file of a unique name, made here: VACUUM INTO writes into it.
  QByteArray name_template = QFile::encodeName(info.absoluteFilePath() +
                                               QString::fromLatin1(kCompactCopyInfix) + "XXXXXX");
  const int fd = ::mkstemp(name_template.data());
  if (fd < 0) return Fail(error, msg::NotCompacted(path, msg::NoCopyMade(ErrorNumberText(errno))));
  // The copy that takes the file's place keeps its permissions.
  struct stat st {};
  if (::stat(QFile::encodeName(qpath).constData(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  ::close(fd);
  const QString copy = QFile::decodeName(name_template);
  // Every way out but success removes the copy again.
  auto fail = [&](const std::string& why) {
    RemoveWithSideFiles(copy);
    return Fail(error, msg::NotCompacted(path, why));
  };

  const QString name = QStringLiteral("lw-compact-%1").arg(next_connection++);
  std::string why;
  {
    QSqlDatabase db = AddConnection(name, path);
    if (!db.open()) {
      why = Text(db.lastError().text());
    } else {
      QSqlQuery q(db);
      q.prepare(QStringLiteral("VACUUM INTO ?"));
      q.bindValue(0, copy);
      if (!q.exec()) why = Text(q.lastError().text());
    }
  }
  DropConnection(name);
  if (!why.empty()) return fail(why);
  // A write-ahead log still beside the file means another connection has it
  // open: replacing the file now would pair the new file with a foreign log.
  const QFileInfo wal(qpath + QStringLiteral("-wal"));
  if (wal.exists() && wal.size() > 0) return fail(msg::kStillInUse);
  {
    QSqlDatabase check = AddConnection(name, Text(copy));
    bool good = check.open();
    if (good) {
      QSqlQuery q(check);
      good = q.exec(QStringLiteral("PRAGMA quick_check")) && q.next() &&
             q.value(0).toString() == QLatin1String("ok");
    }
    if (!good) why = msg::kCopyDidNotCheck;
  }
  DropConnection(name);
  if (!why.empty()) return fail(why);
  if (!SyncToDisk(copy, false)) return fail(msg::kCopyDidNotCheck);
  // rename() replaces the old file in one step, so there is never a moment
  // without a whole database file, even when the program is killed.
  if (std::rename(name_template.constData(), QFile::encodeName(qpath).constData()) != 0)
    return fail(msg::kCopyNotRenamed);
  SyncToDisk(info.absolutePath(), true);
  RemoveWithSideFiles(copy);  // the side files the check may have left
  QFile::remove(qpath + QStringLiteral("-shm"));
  return true;
}

}  // namespace lw
