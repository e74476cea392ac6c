// The working ingredient table on a real SQLite file: insert renumbering,
// null fields, listing order, the grid's model and committing.
#include "store/sqlite_ingredient_table.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <chrono>
#include <functional>

#include "tests/store/store_fixture.h"
#include "tests/support/scripted_port.h"

namespace lw {
namespace {

IngredientRow EngineRow(const std::string& name, int ix) {
  return IngredientRow{"1", "c", name, ix};
}

class IngredientTableTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureApplication(); }

  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = test::Bytes(dir_.filePath("Ladlewix.mdb"));
    std::string error;
    ASSERT_TRUE(table_.Open(path_, &error)) << error;
  }

  // Engine rows named a, b, c ... numbered 0, 1, 2 ...
  void Fill(int count) {
    for (int i = 0; i < count; ++i) table_.AddIngredientRow(EngineRow(Name(i), i));
  }
  static std::string Name(int i) { return std::string(1, static_cast<char>('a' + i)); }

  // The listing as names ("*" for a row without ingredient) and numbers.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const IngredientRow& r : table_.ListIngredientRows())
      out.push_back(r.ingredient.value_or("*"));
    return out;
  }
  std::vector<int> Numbers() {
    std::vector<int> out;
    for (const IngredientRow& r : table_.ListIngredientRows()) out.push_back(r.ix.value_or(-1));
    return out;
  }

  // Rows as a second connection sees them in the file.
  int RowsInFile() {
    int count = -1;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
      db.setDatabaseName(QString::fromStdString(path_));
      if (db.open()) {
        QSqlQuery q(db);
        if (q.exec("SELECT COUNT(*) FROM INGREDIENT") && q.next()) count = q.value(0).toInt();
      }
    }
    QSqlDatabase::removeDatabase("peek");
    return count;
  }

  // Every row of a file with its rowid, as text, in rowid order.
  static std::vector<std::string> FileRows(const std::string& path) {
    std::vector<std::string> out;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "rows");
      db.setDatabaseName(QString::fromStdString(path));
      if (db.open()) {
        QSqlQuery q("SELECT rowid, amount, measure, ingredient, ix FROM INGREDIENT ORDER BY rowid",
                    db);
        while (q.next()) {
          QStringList fields;
          for (int i = 0; i < 5; ++i)
            fields << (q.value(i).isNull() ? QString("NULL") : q.value(i).toString());
          out.push_back(fields.join('|').toStdString());
        }
      }
    }
    QSqlDatabase::removeDatabase("rows");
    return out;
  }

  QTemporaryDir dir_;
  std::string path_;
  SqliteIngredientTable table_;
  test::ScriptedPort port_;
};

struct InsertCase {
  const char* what;
  int rows;
  std::vector<int> current_rows;  // one insert per entry, with this row current (-2: keep)
  std::vector<std::string> names;
  int current_after;  // row index of the current row afterwards
};

class InsertRenumbering : public IngredientTableTest,
                          public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertRenumbering, OpensTheGapBeforeTheCurrentRow) {
  const InsertCase& c = GetParam();
  Fill(c.rows);
  for (int row : c.current_rows) {
    if (row != -2) table_.SetCurrentRow(row);
    table_.InsertIngredientRow(port_);
  }
  EXPECT_EQ(Names(), c.names);
  std::vector<int> expected(c.names.size());
  for (size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
  EXPECT_EQ(Numbers(), expected) << "numbered 0 to N without gaps";
  EXPECT_EQ(table_.CurrentRowIndex(), c.current_after);
  ASSERT_TRUE(table_.CurrentRow().has_value());
  EXPECT_FALSE(table_.CurrentRow()->ingredient.has_value()) << "the new row is current";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertRenumbering,
    ::testing::Values(InsertCase{"first", 3, {0}, {"*", "a", "b", "c"}, 0},
                      InsertCase{"last", 3, {2}, {"a", "b", "*", "c"}, 2},
                      InsertCase{"middle", 5, {2}, {"a", "b", "*", "c", "d", "e"}, 2},
                      InsertCase{"twice", 3, {1, -2}, {"a", "*", "*", "b", "c"}, 1},
                      InsertCase{"empty table", 0, {-1}, {"*"}, 0},
                      InsertCase{"no current row", 2, {-1}, {"a", "b", "*"}, 2}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST_F(IngredientTableTest, InsertReportsAndRestoresThePointer) {
  Fill(2);
  table_.SetCurrentRow(1);
  table_.InsertIngredientRow(port_);
  EXPECT_EQ(port_.LastStatus(), "Insert Ingredients...");
  EXPECT_EQ(port_.pumps, 1);
  EXPECT_EQ(port_.window_pointer, PointerKind::Default);
}

TEST_F(IngredientTableTest, InsertBeforeARowWithoutNumberOpensTheGapThere) {
  table_.AddIngredientRow(EngineRow("a", 0));
  table_.AddIngredientRow(IngredientRow{"2", "", "b", std::nullopt});
  table_.AddIngredientRow(EngineRow("c", 1));
  table_.SetCurrentRow(1);
  table_.InsertIngredientRow(port_);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "*", "b", "c"}));
  EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(table_.CurrentRowIndex(), 1);
}

TEST_F(IngredientTableTest, InsertFollowsTheValueComparisonWithRepeatedNumbers) {
  // Stored order with numbers 1, 0: the first row matches the target 1, the
  // target becomes 0 and the second row (number 0) matches it again.
  table_.AddIngredientRow(EngineRow("a", 1));
  table_.AddIngredientRow(EngineRow("b", 0));
  table_.SetCurrentRow(0);
  table_.InsertIngredientRow(port_);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "*", "b"}));
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(table_.CurrentRowIndex(), 1);
}

TEST_F(IngredientTableTest, NumbersCountOnPast255) {
  Fill(1);
  for (int i = 1; i < 300; ++i) table_.AddIngredientRow(EngineRow("x", i));
  table_.SetCurrentRow(0);
  table_.InsertIngredientRow(port_);
  const std::vector<int> numbers = Numbers();
  ASSERT_EQ(numbers.size(), 301u);
  EXPECT_EQ(numbers.back(), 300);
  EXPECT_EQ(Names().front(), "*");
}

TEST_F(IngredientTableTest, ListingSwitchesToIxOrderForGoodAfterTheFirstInsert) {
  table_.AddIngredientRow(EngineRow("five", 5));
  table_.AddIngredientRow(EngineRow("one", 1));
  table_.AddIngredientRow(IngredientRow{"", "", "none", std::nullopt});
  EXPECT_EQ(Names(), (std::vector<std::string>{"five", "one", "none"})) << "stored order";

  table_.SetCurrentRow(0);
  table_.InsertIngredientRow(port_);
  EXPECT_TRUE(table_.OrderedByIx());

  // A later recipe lists by ix too, rows without ix first.
  table_.ClearIngredients();
  EXPECT_FALSE(table_.CurrentRow().has_value());
  table_.AddIngredientRow(EngineRow("three", 3));
  table_.AddIngredientRow(EngineRow("one", 1));
  table_.AddIngredientRow(IngredientRow{"", "", "none", std::nullopt});
  EXPECT_EQ(table_.CurrentRow()->ingredient, "none") << "the added row is current";
  EXPECT_EQ(table_.Model()->index(0, kIngredientColumn).data().toString(), "none")
      << "the model shows rows where a re-read puts them";
  EXPECT_EQ(Names(), (std::vector<std::string>{"none", "one", "three"}));
}

// Through the fast row store (the driver runs on the linked SQLite here) and
// through Qt Sql (the path taken when the driver's SQLite is another one),
// every row reads back the same, also through the other path.
TEST_F(IngredientTableTest, NullAndEmptyFieldsAndEveryByteSurviveTheFile) {
  std::string all_bytes;
  for (int b = 0; b < 256; ++b) all_bytes.push_back(static_cast<char>(b));
  const std::vector<IngredientRow> rows = {
      IngredientRow{"", "", "Salt", 0},
      IngredientRow{std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      IngredientRow{"1 1/2", std::nullopt, all_bytes, 2},
  };
  EXPECT_TRUE(table_.UsesRowInserter());
  table_.Close();
  for (bool fast : {true, false}) {
    SqliteIngredientTable writer(fast ? LinkedSqliteLibrary() : "3.0.0 another library");
    std::string error;
    ASSERT_TRUE(writer.Open(path_, &error)) << error;
    EXPECT_EQ(writer.UsesRowInserter(), fast);
    writer.ClearIngredients();
    writer.Commit();
    EXPECT_EQ(RowsInFile(), 0);
    for (const IngredientRow& r : rows) writer.AddIngredientRow(r);
    EXPECT_EQ(writer.CurrentRow(), rows.back());
    writer.Close();

    SqliteIngredientTable reader(fast ? "3.0.0 another library" : LinkedSqliteLibrary());
    ASSERT_TRUE(reader.Open(path_, &error)) << error;
    EXPECT_EQ(reader.ListIngredientRows(), rows) << (fast ? "fast" : "Qt Sql");
  }
}

TEST_F(IngredientTableTest, CommitMakesPendingRowsVisibleToOtherConnections) {
  Fill(3);
  EXPECT_EQ(RowsInFile(), 0) << "rows wait in the open transaction";
  table_.Commit();
  EXPECT_EQ(RowsInFile(), 3);
}

TEST_F(IngredientTableTest, TheTimerCommitsWhenTheEventLoopRuns) {
  Fill(1);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int seen = 0;
  while (seen != 1 && std::chrono::steady_clock::now() < give_up) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    seen = RowsInFile();
  }
  EXPECT_EQ(seen, 1);
}

// The engine's rows wait and reach the file together; the file then holds
// what it would hold had every row been stored and committed on its own,
// rowids included, whichever calls come between.
TEST_F(IngredientTableTest, WaitingRowsReachTheFileAsIfStoredOneByOne) {
  SqliteIngredientTable one_by_one;
  const std::string other = test::Bytes(dir_.filePath("other.mdb"));
  std::string error;
  ASSERT_TRUE(one_by_one.Open(other, &error)) << error;
  const std::vector<std::function<void(SqliteIngredientTable&)>> steps = {
      [](SqliteIngredientTable& t) { t.AddIngredientRow(EngineRow("a", 0)); },
      [](SqliteIngredientTable& t) {
        t.AddIngredientRow(IngredientRow{"", "", "b", 1});
      },
      [](SqliteIngredientTable& t) { t.ClearIngredients(); },
      [](SqliteIngredientTable& t) { t.AddIngredientRow(EngineRow("c", 0)); },
      [](SqliteIngredientTable& t) { t.Commit(); },  // the run pauses
      [](SqliteIngredientTable& t) { t.AddIngredientRow(EngineRow("d", 1)); },
      [](SqliteIngredientTable& t) { t.ClearIngredients(); },
      [](SqliteIngredientTable& t) { t.ClearIngredients(); },
      [](SqliteIngredientTable& t) { t.AddIngredientRow(EngineRow("e", 0)); },
      [](SqliteIngredientTable& t) {
        t.AddIngredientRow(IngredientRow{"2", "", "f", 1});
      },
  };
  for (const auto& step : steps) {
    step(table_);
    step(one_by_one);
    one_by_one.Commit();
  }
  table_.Commit();
  EXPECT_EQ(FileRows(path_), FileRows(other));
  EXPECT_EQ(FileRows(path_), (std::vector<std::string>{"1|1|c|e|0", "2|2||f|1"}));
  EXPECT_EQ(table_.ListIngredientRows(), one_by_one.ListIngredientRows());
}

// A file that cannot be written while rows wait: the rows stay what the
// writer and the grid see, and reach the file once it can be written again.
TEST_F(IngredientTableTest, RowsThatCouldNotBeWrittenAreWrittenLater) {
  Fill(3);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "locker");
    db.setDatabaseName(QString::fromStdString(path_));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("BEGIN EXCLUSIVE"));
    table_.Commit();  // waits for the lock, then gives up
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_TRUE(q.exec("ROLLBACK"));
  }
  QSqlDatabase::removeDatabase("locker");
  EXPECT_EQ(RowsInFile(), 0);
  table_.Commit();
  EXPECT_EQ(RowsInFile(), 3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
}

// A held model shows the rows it had and tells its views nothing until it
// catches up, with one reset, when asked or let go.
TEST_F(IngredientTableTest, AHeldModelCatchesUpWithOneReset) {
  QAbstractItemModel* model = table_.Model();
  int resets = 0, inserts = 0;
  QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });
  QObject::connect(model, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
  Fill(1);
  EXPECT_EQ(inserts, 1);

  table_.HoldModel(true);
  table_.ClearIngredients();
  Fill(3);
  EXPECT_EQ(resets + inserts, 1) << "nothing while held";
  EXPECT_EQ(model->rowCount(), 1);
  EXPECT_EQ(model->index(0, kIngredientColumn).data().toString(), "a");
  EXPECT_FALSE(model->setData(model->index(0, kIngredientColumn), QString("x")))
      << "no edit of rows the table no longer has";
  EXPECT_EQ(table_.CurrentRowIndex(), 2);

  table_.SyncModel();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(model->rowCount(), 3);
  EXPECT_TRUE(table_.ModelHeld());
  table_.SyncModel();
  EXPECT_EQ(resets, 1) << "nothing changed since";

  table_.AddIngredientRow(EngineRow("d", 3));
  EXPECT_EQ(model->rowCount(), 3);
  table_.HoldModel(false);
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(model->rowCount(), 4);
  EXPECT_EQ(model->index(3, kIngredientColumn).data().toString(), "d");
  EXPECT_TRUE(model->setData(model->index(3, kIngredientColumn), QString("x")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c", "x"}));
}

TEST_F(IngredientTableTest, GridEditsReachTheWriter) {
  table_.AddIngredientRow(IngredientRow{"1", "c", "Flour", 0});
  table_.SetCurrentRow(0);
  table_.InsertIngredientRow(port_);  // row 0 now has null fields
  QAbstractItemModel* model = table_.Model();
  ASSERT_EQ(model->rowCount(), 2);
  ASSERT_EQ(model->columnCount(), 4);
  EXPECT_FALSE(model->index(0, kAmountColumn).data().isValid()) << "null shows blank";

  // A cell that showed null and is edited to nothing holds empty text.
  EXPECT_TRUE(model->setData(model->index(0, kAmountColumn), QString()));
  EXPECT_TRUE(model->setData(model->index(0, kIngredientColumn), QString("Sugar")));
  // The grid shows Windows-1252; U+201C is byte 0x93.
  EXPECT_TRUE(model->setData(model->index(1, kIngredientColumn), QString::fromUtf8("\xE2\x80\x9C"
                                                                                   "Flour")));

  const std::vector<IngredientRow> rows = table_.ListIngredientRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (IngredientRow{"", std::nullopt, "Sugar", 0}));
  EXPECT_EQ(rows[1].ingredient,
            "\x93"
            "Flour");
  EXPECT_EQ(model->index(1, kIngredientColumn).data().toString(), QString::fromUtf8("\xE2\x80\x9C"
                                                                                    "Flour"));
  EXPECT_EQ(RowsInFile(), 2) << "an edit is stored at once";
}

TEST_F(IngredientTableTest, GridAddsAndRemovesRows) {
  table_.AddIngredientRow(EngineRow("a", 0));
  table_.AddIngredientRow(EngineRow("b", 7));
  const int added = table_.AppendNewRow();
  EXPECT_EQ(added, 2);
  EXPECT_EQ(table_.CurrentRowIndex(), 2);
  EXPECT_EQ(table_.CurrentRow(), (IngredientRow{std::nullopt, std::nullopt, std::nullopt, 8}))
      << "next free number, null fields";

  EXPECT_TRUE(table_.RemoveRow(0));
  EXPECT_FALSE(table_.RemoveRow(5));
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "*"}));
  EXPECT_EQ(table_.Model()->rowCount(), 2);
  EXPECT_EQ(RowsInFile(), 2);

  table_.ClearIngredients();
  EXPECT_EQ(table_.AppendNewRow(), 0);
  EXPECT_EQ(table_.CurrentRow()->ix, 0) << "an empty table starts at 0";
}

TEST(IngredientTableOpen, AFolderThatDoesNotExistGivesAMessage) {
  test::EnsureApplication();
  QTemporaryDir dir;
  SqliteIngredientTable table;
  std::string error;
  EXPECT_FALSE(table.Open(test::Bytes(dir.filePath("missing/Ladlewix.mdb")), &error));
  EXPECT_NE(error.find("missing/Ladlewix.mdb"), std::string::npos) << error;
  // The engine's calls on a table that is not open do nothing.
  table.AddIngredientRow(EngineRow("a", 0));
  EXPECT_TRUE(table.ListIngredientRows().empty());
  EXPECT_FALSE(table.CurrentRow().has_value());
}

}  // namespace
}  // namespace lw
