// The database file Ladlewix.mdb, an SQLite database with four tables:
// INGREDIENT (the working ingredient table), WORDLIST (keyword, kind),
// MEASURE (unit word, unit code) and CATEGORIES (name, unused). A missing file
// is created with the reference rows that ship inside the program
// (data/reference-rows.txt). Texts cross as Latin-1 (see
// sqlite_ingredient_table.h), so every byte round-trips.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "engine/word_tables.h"
#include "store/database_location.h"
#include "store/sqlite_ingredient_table.h"

namespace lw {

class MainWindowPort;

inline constexpr const char* kDatabaseFileName = "Ladlewix.mdb";

struct ReferenceData {
  WordList words;
  MeasureList measures;
  std::vector<std::string> categories;  // in the table's order
};

// The rows that ship with the program, parsed from the embedded resource.
struct ShippedRows {
  std::vector<WordRow> words;
  std::vector<MeasureRow> measures;
  std::vector<std::string> categories;
};
// False with a message when the resource is missing or has a malformed line.
bool LoadShippedRows(ShippedRows& out, std::string* error);
// Parses the text format of data/reference-rows.txt.
bool ParseShippedRows(const std::string& text, ShippedRows& out, std::string* error);

// What a program opens the file for.
enum class DatabaseUse {
  // The window: the working table INGREDIENT as well as the reference tables.
  Working,
  // The batch converter, whose working table is in memory: only WORDLIST,
  // MEASURE and CATEGORIES are read. The file is written only when a table
  // is missing (a new file), so another program's write lock or working rows
  // are never in the way, and Ingredients() stays closed.
  ReferenceOnly,
};

class Database {
 public:
  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens the file; a missing file is created with the four tables and the
  // shipped rows, and a reference table missing from an existing file is
  // added with its shipped rows. An existing file that is empty, unreadable,
  // not a database, read-only or locked gives false with a clear message, and
  // nothing in it is changed.
  bool Open(const std::string& path, std::string* error, DatabaseUse use = DatabaseUse::Working);
  // WordList and MeasureList from WORDLIST and MEASURE (port->PumpEvents after
  // every row when port is set) and the names of CATEGORIES, in table order.
  bool LoadReferenceData(ReferenceData& out, MainWindowPort* port, std::string* error);
  // Replaces CATEGORIES by `names` in one transaction: a failure half-way
  // leaves the old rows.
  bool SaveCategories(const std::vector<std::string>& names, std::string* error);
  // Commits and closes both connections.
  void CloseDatabase();
  bool IsOpen() const { return open_; }

  SqliteIngredientTable& Ingredients() { return ingredients_; }
  const std::string& Path() const { return path_; }

 private:
  QString connection_;  // the reference connection
  bool open_ = false;
  std::string path_;
  SqliteIngredientTable ingredients_;
};

// Compacts the closed database file at `path` into a copy of a name of its
// own beside it ("Ladlewix.mdb.compact-XXXXXX") and puts the copy in its
// place in one step; a killed program leaves either the old file or the new
// one, whole. A missing file is left alone (true). Copies of this file that
// a killed compaction left are removed first, and the copy is removed on
// every way out. On any failure the old file keeps its contents and the
// message says why.
bool CompactDatabaseFile(const std::string& path, std::string* error);

}  // namespace lw
