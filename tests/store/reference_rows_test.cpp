// The rows a new database ships with, judged by what they do to real-looking
// posting lines through the engine's parser and keyword search.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <set>

#include "engine/ingredient_parser.h"
#include "engine/text_helpers.h"
#include "engine/word_tables.h"
#include "store/database.h"
#include "tests/store/store_fixture.h"

namespace lw {
namespace {

class ShippedRowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::EnsureApplication();
    // Through a real new database file, as the program gets them.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Database db;
    std::string error;
    ASSERT_TRUE(db.Open(test::Bytes(dir.filePath("Ladlewix.mdb")), &error)) << error;
    ASSERT_TRUE(db.LoadReferenceData(data_, nullptr, &error)) << error;
    ASSERT_TRUE(LoadShippedRows(shipped_, &error)) << error;
  }
  static ReferenceData data_;
  static ShippedRows shipped_;
};
ReferenceData ShippedRowsTest::data_;
ShippedRows ShippedRowsTest::shipped_;

TEST_F(ShippedRowsTest, TablesFitTheListsAndCanMatch) {
  EXPECT_LE(shipped_.words.size(), 199u);
  EXPECT_LE(shipped_.measures.size(), 199u);
  EXPECT_FALSE(shipped_.categories.empty());
  std::set<std::pair<std::string, int>> seen_words;
  for (const WordRow& r : shipped_.words) {
    EXPECT_EQ(ToUpper(r.word, TextCode::Windows1252), r.word)
        << "a lower-case keyword never matches";
    EXPECT_NE(r.word, kListTerminator) << "would end the list";
    EXPECT_TRUE(seen_words.insert({r.word, r.kind}).second) << "twice: " << r.word;
  }
  std::set<std::string> seen_units;
  for (const MeasureRow& r : shipped_.measures) {
    EXPECT_EQ(ToUpper(r.word, TextCode::Windows1252), r.word);
    EXPECT_EQ(r.word.find_first_of(" ,-."), std::string::npos)
        << "a unit word never holds a character that ends it: " << r.word;
    EXPECT_TRUE(seen_units.insert(r.word).second) << "shadowed by an earlier row: " << r.word;
  }
}

TEST_F(ShippedRowsTest, EveryMealMasterUnitIsKnown) {
  // Each code written as a unit word gives a code; t and T are the teaspoon
  // and the tablespoon.
  const std::pair<const char*, const char*> codes[] = {
      {"x", "x "},  {"sm", "sm"}, {"md", "md"}, {"lg", "lg"}, {"cn", "cn"}, {"pk", "pk"},
      {"pn", "pn"}, {"dr", "dr"}, {"ds", "ds"}, {"ct", "ct"}, {"bn", "bn"}, {"sl", "sl"},
      {"ea", "ea"}, {"t", "ts"},  {"ts", "ts"}, {"T", "tb"},  {"tb", "tb"}, {"fl", "fl"},
      {"c", "c "},  {"pt", "pt"}, {"qt", "qt"}, {"ga", "ga"}, {"oz", "oz"}, {"lb", "lb"},
      {"ml", "ml"}, {"cb", "cb"}, {"cl", "cl"}, {"dl", "dl"}, {"l", "l "},  {"mg", "mg"},
      {"cg", "cg"}, {"dg", "dg"}, {"g", "g "},  {"kg", "kg"},
  };
  for (const auto& [word, code] : codes) {
    const IngredientParts parts =
        ParseIngredientLine(data_.measures, std::string("1 ") + word + " water");
    EXPECT_EQ(parts.UnitCode, code) << word;
    EXPECT_EQ(parts.IngredientText, "water") << word;
  }
}

TEST_F(ShippedRowsTest, IngredientLinesAsPostingsWriteThem) {
  struct Case {
    const char* line;
    const char* code;  // "zz": not an ingredient candidate by its unit
    const char* text;
  };
  const Case cases[] = {
      {"2 Tablespoons oil", "tb", "oil"},
      {"1 1/2 lbs boneless chicken breasts", "lb", "boneless chicken breasts"},
      {"1 tsp. ground cumin", "ts", "ground cumin"},
      {"3 Tbsp. lime juice", "tb", "lime juice"},
      {"2 Tbs soy sauce", "tb", "soy sauce"},
      {"1 t salt", "ts", "salt"},
      {"1 T sugar", "tb", "sugar"},
      {"1-2 c. milk", "c ", "milk"},
      {"1 large onion, cut in slivers", "lg", "onion, cut in slivers"},
      {"1 (12 oz.) can beer", "zz", "(12 oz.) can beer"},
      {"12 oz. can beer", "oz", "can beer"},
      {"250 ml stock", "ml", "stock"},
      {"500 g beef", "g ", "beef"},
      {"1 kg. potatoes", "kg", "potatoes"},
      {"2 pkg. yeast", "pk", "yeast"},
      {"1 pinch nutmeg", "pn", "nutmeg"},
      {"1 dash Tabasco", "ds", "Tabasco"},
      {"2 eggs", " ", "eggs"},
      {"4 cloves garlic, minced", "zz", "cloves garlic, minced"},
      {"1# ground beef", "lb", "ground beef"},
  };
  for (const Case& c : cases) {
    const IngredientParts parts = ParseIngredientLine(data_.measures, c.line);
    EXPECT_EQ(parts.UnitCode, c.code) << c.line;
    EXPECT_EQ(parts.IngredientText, c.text) << c.line;
  }
}

// The text Part of the extraction takes: what follows the character after the
// keyword, trimmed.
std::string After(const WordList& words, int kind, const std::string& line) {
  const int at = FindKeyword(words, kind, line, TextCode::Windows1252);
  if (at <= 0 || at >= static_cast<int>(line.size())) return "<none>";
  return TrimBlanks(line.substr(static_cast<size_t>(at)));
}

TEST_F(ShippedRowsTest, YieldAndCategoryLinesGiveTheirText) {
  struct Case {
    int kind;
    const char* line;
    const char* text;
  };
  const Case cases[] = {
      {YieldKeyword, "Yield: 6 servings", "6 servings"},
      {YieldKeyword, "      Yield: 8 servings", "8 servings"},
      {YieldKeyword, "Yield 4", "4"},
      {YieldKeyword, "Serves: 6", "6"},
      {YieldKeyword, "Serves 4 and as entree or 6 as a light meal.",
       "4 and as entree or 6 as a light meal."},
      {YieldKeyword, "   Servings:  6", "6"},
      {YieldKeyword, "Number of Servings:   4", "4"},
      {YieldKeyword, "Makes 1 1/2 cups.", "1 1/2 cups."},
      {YieldKeyword, "INGREDIENTS (serves 8)", "8)"},
      {CategoryKeyword, "Categories: Cakes, Desserts", "Cakes, Desserts"},
      {CategoryKeyword, " Categories: Main dish, Beef", "Main dish, Beef"},
      {CategoryKeyword, "Category: Soups", "Soups"},
  };
  for (const Case& c : cases) EXPECT_EQ(After(data_.words, c.kind, c.line), c.text) << c.line;

  EXPECT_GT(FindKeyword(data_.words, TitleKeyword, "Title: Apple Pie", TextCode::Windows1252), 0);
  EXPECT_EQ(FindKeyword(data_.words, TitleKeyword, "Apple Pie", TextCode::Windows1252), 0);
  EXPECT_EQ(
      FindKeyword(data_.words, YieldKeyword, "Serve with warm tortillas", TextCode::Windows1252),
      0);
  EXPECT_EQ(
      FindKeyword(data_.words, CategoryKeyword, "in this category of food", TextCode::Windows1252),
      0);
}

// True when a NotTitlePrefix row begins the upper-cased line, the test the
// title refinement makes.
bool BeginsWithNotTitle(const WordList& words, const std::string& line) {
  const std::string upper = ToUpper(line, TextCode::Windows1252);
  for (const WordRow& r : words.Rows()) {
    if (r.word == kListTerminator) break;
    if (r.kind == NotTitlePrefix && StartsWith(upper, r.word)) return true;
  }
  return false;
}

TEST_F(ShippedRowsTest, HeadersAndLabelsAreNoTitlesButRealTitlesStay) {
  for (const char* line :
       {"From: Ward <w@example.org>", "Subject: Fajitas Collection (Long)",
        "Newsgroups: rec.food.recipes", "Message-ID: <123@example.org>", "Organization: Some BBS",
        "Date: Mon, 3 May 93", "Lines: 519", "INGREDIENTS (serves 8)", "DIRECTIONS", "Serves 4",
        "Yield: 6", "NOTE: My grocer", "PREHEAT OVEN TO 350", "Mix Well.",
        "BAKE AT 350 FOR 1 HOUR"})
    EXPECT_TRUE(BeginsWithNotTitle(data_.words, line)) << line;
  for (const char* line :
       {"BAKED BEANS", "Mixed Green Salad", "THANKSGIVING STUFFING", "Stir Fry Beef",
        "Marinated Mushrooms", "Chicken Fajitas", "Heather's Salsa", "My Favorite Chili",
        "After Dinner Mints", "Fromage Blanc"})
    EXPECT_FALSE(BeginsWithNotTitle(data_.words, line)) << line;
}

}  // namespace
}  // namespace lw
