// The database file: creation with the shipped rows, refusing files it must
// not touch, loading the reference tables, saving the categories, compaction.
#include "store/database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "tests/store/store_fixture.h"
#include "tests/support/scripted_port.h"

namespace lw {
namespace {

class DatabaseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureApplication(); }
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    qpath_ = dir_.filePath("Ladlewix.mdb");
    path_ = test::Bytes(qpath_);
  }

  // Runs statements on the file through a connection of the test's own.
  void Execute(const std::vector<QString>& statements) {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "raw");
      db.setDatabaseName(qpath_);
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      for (const QString& s : statements) ASSERT_TRUE(q.exec(s)) << s.toStdString();
    }
    QSqlDatabase::removeDatabase("raw");
  }

  ReferenceData Load(Database& db) {
    ReferenceData data;
    std::string error;
    EXPECT_TRUE(db.LoadReferenceData(data, nullptr, &error)) << error;
    return data;
  }

  QTemporaryDir dir_;
  QString qpath_;
  std::string path_;
};

TEST_F(DatabaseTest, AMissingFileIsCreatedWithTheShippedRows) {
  ShippedRows shipped;
  std::string error;
  ASSERT_TRUE(LoadShippedRows(shipped, &error)) << error;

  Database db;
  ASSERT_TRUE(db.Open(path_, &error)) << error;
  EXPECT_TRUE(QFileInfo::exists(qpath_));
  EXPECT_EQ(db.Path(), path_);
  const ReferenceData data = Load(db);
  ASSERT_EQ(data.words.Rows().size(), shipped.words.size() + 2);
  EXPECT_EQ(data.words.Rows()[0].word, shipped.words[0].word);
  EXPECT_EQ(data.words.Rows().back().word, kListTerminator);
  ASSERT_EQ(data.measures.Rows().size(), shipped.measures.size() + 2);
  EXPECT_EQ(data.categories, shipped.categories);

  // The working table lives in the same file.
  db.Ingredients().AddIngredientRow(IngredientRow{"1", "c", "Flour", 0});
  db.CloseDatabase();
  Database again;
  ASSERT_TRUE(again.Open(path_, &error)) << error;
  EXPECT_EQ(again.Ingredients().ListIngredientRows().size(), 1u);
}

struct BadFile {
  const char* what;
  QByteArray contents;
  bool read_only;
  const char* says;  // part of the message
};

class RefusedFile : public DatabaseTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(RefusedFile, GivesAMessageAndLeavesTheFileAsItWas) {
  const BadFile& c = GetParam();
  test::WriteBytes(path_, c.contents.toStdString());
  if (c.read_only) {
    ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
  }

  Database db;
  std::string error;
  EXPECT_FALSE(db.Open(path_, &error));
  EXPECT_NE(error.find(path_), std::string::npos) << error;
  EXPECT_NE(error.find(c.says), std::string::npos) << error;
  EXPECT_EQ(test::ReadBytes(path_), c.contents.toStdString());
  EXPECT_FALSE(QFileInfo::exists(qpath_ + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFile,
    ::testing::Values(BadFile{"garbage", QByteArray("This is a recipe, not a database.\r\n", 35),
                              false, "not a database"},
                      BadFile{"empty", QByteArray(), false, "empty"},
                      BadFile{"damaged",
                              QByteArray("SQLite format 3\0garbage after the header", 40)
                                  .append(QByteArray(4096, '\x7f')),
                              false, "not a database"},
                      BadFile{"read_only", QByteArray("SQLite format 3\0", 16), true, "read-only"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DatabaseTest, AFileInUseByAnotherConnectionIsRefused) {
  {
    Database db;
    std::string error;
    ASSERT_TRUE(db.Open(path_, &error)) << error;
  }
  const std::string before = test::ReadBytes(path_);
  {
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "holder");
    other.setDatabaseName(qpath_);
    ASSERT_TRUE(other.open());
    QSqlQuery q(other);
    ASSERT_TRUE(q.exec("BEGIN EXCLUSIVE"));
    Database db;
    std::string error;
    EXPECT_FALSE(db.Open(path_, &error));
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    q.exec("ROLLBACK");
  }
  QSqlDatabase::removeDatabase("holder");
  EXPECT_EQ(test::ReadBytes(path_), before);
}

TEST_F(DatabaseTest, ReferenceListsEndWithAnEmptyEntryAndEnd) {
  {
    Database db;
    std::string error;
    ASSERT_TRUE(db.Open(path_, &error)) << error;
  }
  Execute({"DELETE FROM WORDLIST", "DELETE FROM MEASURE",
           "INSERT INTO WORDLIST VALUES ('YIELD', 4)", "INSERT INTO WORDLIST VALUES ('FROM:', 1)",
           "INSERT INTO WORDLIST VALUES ('TITLE:', 8)"});
  Database db;
  std::string error;
  ASSERT_TRUE(db.Open(path_, &error)) << error;
  test::ScriptedPort port;
  ReferenceData data;
  ASSERT_TRUE(db.LoadReferenceData(data, &port, &error)) << error;

  const std::vector<WordRow>& words = data.words.Rows();
  ASSERT_EQ(words.size(), 5u);
  EXPECT_EQ(words[0].word, "YIELD");
  EXPECT_EQ(words[0].kind, 4);
  EXPECT_EQ(words[2].word, "TITLE:");
  EXPECT_EQ(words[3].word, "");
  EXPECT_EQ(words[3].kind, 0);
  EXPECT_EQ(words[4].word, "END");

  const std::vector<MeasureRow>& measures = data.measures.Rows();
  ASSERT_EQ(measures.size(), 2u);
  EXPECT_EQ(measures[1].word, "END");
  EXPECT_EQ(FindUnitCode(data.measures, ""), std::optional<std::string>(""));
  EXPECT_EQ(FindUnitCode(data.measures, "C"), std::nullopt);
  EXPECT_EQ(port.pumps, 3) << "one pump per keyword and unit row";
}

// The reference tables are read by their columns' names, so a table whose
// columns stand in another order (or has more of them) reads the same; a
// kind that is no whole number is refused with a message naming the row,
// instead of a keyword that silently never matches.
TEST_F(DatabaseTest, ReferenceTablesAreReadByColumnNameAndBadKindsAreNamed) {
  {
    Database db;
    std::string error;
    ASSERT_TRUE(db.Open(path_, &error)) << error;
  }
  Execute({"DROP TABLE WORDLIST", "CREATE TABLE WORDLIST (note TEXT, kind INTEGER, word TEXT)",
           "INSERT INTO WORDLIST VALUES ('first', 4, 'YIELD')", "DROP TABLE MEASURE",
           "CREATE TABLE MEASURE (code TEXT, unit TEXT)", "INSERT INTO MEASURE VALUES ('c', 'CUP')",
           "DROP TABLE CATEGORIES", "CREATE TABLE CATEGORIES (unused TEXT, name TEXT)",
           "INSERT INTO CATEGORIES VALUES (NULL, 'Soups')"});
  {
    Database db;
    std::string error;
    ASSERT_TRUE(db.Open(path_, &error)) << error;
    const ReferenceData data = Load(db);
    ASSERT_EQ(data.words.Rows().size(), 3u);
    EXPECT_EQ(data.words.Rows()[0].word, "YIELD");
    EXPECT_EQ(data.words.Rows()[0].kind, 4);
    EXPECT_EQ(FindUnitCode(data.measures, "CUP"), std::optional<std::string>("c"));
    EXPECT_EQ(data.categories, std::vector<std::string>{"Soups"});
  }
  Execute({"INSERT INTO WORDLIST VALUES ('second', '2x', 'SERVES')"});
  Database db;
  std::string error;
  ASSERT_TRUE(db.Open(path_, &error)) << error;
  ReferenceData data;
  EXPECT_FALSE(db.LoadReferenceData(data, nullptr, &error));
  EXPECT_NE(error.find("WORDLIST"), std::string::npos) << error;
  EXPECT_NE(error.find("the kind '2x' of the keyword 'SERVES' is not a whole number"),
            std::string::npos)
      << error;
}

TEST_F(DatabaseTest, AMissingReferenceTableIsAddedToAnExistingFile) {
  Execute({"CREATE TABLE CATEGORIES (name TEXT, unused TEXT)",
           "INSERT INTO CATEGORIES (name) VALUES ('Mine')"});
  Database db;
  std::string error;
  ASSERT_TRUE(db.Open(path_, &error)) << error;
  const ReferenceData data = Load(db);
  EXPECT_EQ(data.categories, std::vector<std::string>{"Mine"});
  EXPECT_GT(data.words.Rows().size(), 2u);
  EXPECT_GT(data.measures.Rows().size(), 2u);
}

TEST_F(DatabaseTest, SaveCategoriesKeepsOrderAndDuplicates) {
  Database db;
  std::string error;
  ASSERT_TRUE(db.Open(path_, &error)) << error;
  // A row of the working table waits in its open transaction meanwhile.
  db.Ingredients().AddIngredientRow(IngredientRow{"1", "c", "Flour", 0});
  const std::vector<std::string> names = {"Breads", "Cakes", "Cakes", "Soups \xe9t\xe9"};
  ASSERT_TRUE(db.SaveCategories(names, &error)) << error;
  db.CloseDatabase();

  Database again;
  ASSERT_TRUE(again.Open(path_, &error)) << error;
  EXPECT_EQ(Load(again).categories, names);
  EXPECT_EQ(again.Ingredients().ListIngredientRows().size(), 1u);
}

TEST_F(DatabaseTest, AFailedSaveLeavesTheOldCategories) {
  {
    Database db;
    std::string error;
    ASSERT_TRUE(db.Open(path_, &error)) << error;
    ASSERT_TRUE(db.SaveCategories({"Old one", "Old two"}, &error)) << error;
  }
  Execute(
      {"CREATE TRIGGER refuse BEFORE INSERT ON CATEGORIES WHEN NEW.name = 'Boom' "
       "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
  Database db;
  std::string error;
  ASSERT_TRUE(db.Open(path_, &error)) << error;
  EXPECT_FALSE(db.SaveCategories({"New", "Boom", "Later"}, &error));
  EXPECT_NE(error.find("refused"), std::string::npos) << error;
  EXPECT_EQ(Load(db).categories, (std::vector<std::string>{"Old one", "Old two"}));
}

TEST_F(DatabaseTest, CompactionKeepsTheContents) {
  {
    Database db;
    std::string error;
    ASSERT_TRUE(db.Open(path_, &error)) << error;
    ASSERT_TRUE(db.SaveCategories({"Kept"}, &error)) << error;
    for (int i = 0; i < 200; ++i)
      db.Ingredients().AddIngredientRow(IngredientRow{"1", "c", std::string(500, 'x'), i});
    // Written to the file, so that emptying the table leaves free pages.
    db.Ingredients().Commit();
    db.Ingredients().ClearIngredients();
    db.Ingredients().AddIngredientRow(IngredientRow{"2", "", "Eggs", 0});
    db.CloseDatabase();
  }
  const qint64 before = QFileInfo(qpath_).size();
  // A temp.mdb in the folder is someone else's: it neither stops the
  // compaction nor is it touched.
  const QString temp = dir_.filePath("temp.mdb");
  test::WriteBytes(test::Bytes(temp), "left over");

  std::string error;
  ASSERT_TRUE(CompactDatabaseFile(path_, &error)) << error;
  EXPECT_EQ(test::ReadBytes(test::Bytes(temp)), "left over");
  EXPECT_LT(QFileInfo(qpath_).size(), before);

  Database db;
  ASSERT_TRUE(db.Open(path_, &error)) << error;
  EXPECT_EQ(Load(db).categories, std::vector<std::string>{"Kept"});
  EXPECT_EQ(db.Ingredients().ListIngredientRows(),
            (std::vector<IngredientRow>{IngredientRow{"2", "", "Eggs", 0}}));
}

TEST_F(DatabaseTest, CompactionLeavesAMissingOrForeignFileAlone) {
  std::string error;
  EXPECT_TRUE(CompactDatabaseFile(path_, &error)) << error;
  EXPECT_FALSE(QFileInfo::exists(qpath_));
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

  const std::string text = "not a database at all";
  test::WriteBytes(path_, text);
  EXPECT_FALSE(CompactDatabaseFile(path_, &error));
  EXPECT_NE(error.find("not compacted"), std::string::npos) << error;
  EXPECT_EQ(test::ReadBytes(path_), text);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Ladlewix.mdb"});
}

TEST(ShippedRowsFormat, MalformedLinesAreNamed) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"FROM:\t1\n", "line 1: a row before the first section"},
      {"[WORDLIST]\nFROM:\t3\n", "line 2: the kind must be 1, 2, 4 or 8"},
      // A number is the whole field: "2x" and " 2" are no kind 2.
      {"[WORDLIST]\nFROM:\t2x\n", "line 2: the kind must be 1, 2, 4 or 8"},
      {"[WORDLIST]\nFROM:\t 2\n", "line 2: the kind must be 1, 2, 4 or 8"},
      {"[MEASURE]\n# note\nCUP\n", "line 3: expected a unit word"},
  };
  for (const Case& c : cases) {
    ShippedRows rows;
    std::string error;
    EXPECT_FALSE(ParseShippedRows(c.text, rows, &error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  ShippedRows rows;
  std::string error;
  ASSERT_TRUE(ParseShippedRows("[WORDLIST]\r\n\"MIX \"\t1\r\n[MEASURE]\n#\tlb\n", rows, &error))
      << error;
  ASSERT_EQ(rows.words.size(), 1u);
  EXPECT_EQ(rows.words[0].word, "MIX ");
  ASSERT_EQ(rows.measures.size(), 1u);
  EXPECT_EQ(rows.measures[0].word, "#");
}

}  // namespace
}  // namespace lw
