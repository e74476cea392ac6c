// Texts in the database: stored as the characters they are in their code,
// so that other SQLite tools read them, and read back byte for byte, on
// both ways rows reach the file (Qt Sql and the engine's row store).
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <string>

#include "store/sql_text.h"
#include "store/sqlite_ingredient_table.h"
#include "tests/store/store_fixture.h"

using namespace lw;

namespace {

struct TextCase {
  const char* name;
  std::string bytes;
  TextCode code;
  const char* stored_type;  // what SQLite's typeof() says
  std::string stored_utf8;  // the TEXT as other tools read it (empty for a BLOB)
};

std::string AllBytes() {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  return all;
}

const TextCase kCases[] = {
    {"ascii", "1 c flour", TextCode::Windows1252, "text", "1 c flour"},
    {"windows_1252_letter", "caf\xe9", TextCode::Windows1252, "text", "caf\xc3\xa9"},
    {"windows_1252_euro", "5 \x80", TextCode::Windows1252, "text", "5 \xe2\x82\xac"},
    {"windows_1252_free_byte", "a\x81z", TextCode::Windows1252, "text", "a\xc2\x81z"},
    {"utf8_letter", "caf\xc3\xa9", TextCode::Utf8, "text", "caf\xc3\xa9"},
    {"utf8_bytes_no_text", "caf\xe9", TextCode::Utf8, "blob", ""},
};

class SqlTextTest : public ::testing::TestWithParam<TextCase> {
 protected:
  static void SetUpTestSuite() { test::EnsureApplication(); }
};

// Through Qt Sql and back, every byte value included.
TEST(SqlText, EveryByteValueComesBackInWindows1252) {
  const std::string all = AllBytes();
  EXPECT_EQ(sqltext::FromSql(sqltext::ToSql(std::string_view(all), TextCode::Windows1252),
                             TextCode::Windows1252),
            all);
}

TEST_P(SqlTextTest, StoredAsCharactersAndReadBackAsTheBytes) {
  const TextCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = test::Bytes(dir.filePath("Ladlewix.mdb"));
  {
    SqliteIngredientTable table;
    std::string error;
    ASSERT_TRUE(table.Open(path, &error)) << error;
    table.SetTextCode(c.code);
    IngredientRow row;
    row.amount = "1";
    row.ingredient = c.bytes;  // the engine's row store
    row.ix = 0;
    table.AddIngredientRow(row);
    table.Commit();
    ASSERT_EQ(table.ListIngredientRows().size(), 1u);
    EXPECT_EQ(*table.ListIngredientRows()[0].ingredient, c.bytes);
    table.Close();
  }
  // As another SQLite tool reads the file.
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
    db.setDatabaseName(QString::fromStdString(path));
    ASSERT_TRUE(db.open());
    QSqlQuery q("SELECT typeof(ingredient), ingredient FROM INGREDIENT", db);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().toStdString(), c.stored_type);
    if (std::string(c.stored_type) == "text") {
      EXPECT_EQ(q.value(1).toString().toUtf8().toStdString(), c.stored_utf8);
    }
    EXPECT_EQ(sqltext::FromSql(q.value(1), c.code), c.bytes);
  }
  QSqlDatabase::removeDatabase("other");
  // And the Qt Sql way of storing gives the same value.
  const QVariant value = sqltext::ToSql(std::string_view(c.bytes), c.code);
  EXPECT_EQ(value.typeId() == QMetaType::QByteArray, std::string(c.stored_type) == "blob");
  EXPECT_EQ(sqltext::FromSql(value, c.code), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlTextTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TextCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
