// A recipe as a page and as schema.org data: units as people write them,
// steps, dates, names, and the re-encoding of Windows-1252 text.
#include "engine/recipe_page.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/web_text.h"
#include "tests/support/files.h"

namespace lw {
namespace {

// The MEASURE rows a new database is built with.
MeasureList Measures() {
  std::istringstream in(test::ReadBytes(LW_SOURCE_DIR "/data/reference-rows.txt"));
  std::vector<MeasureRow> rows;
  bool measures = false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      measures = line == "[MEASURE]";
      continue;
    }
    const size_t tab = line.find('\t');
    if (measures && tab != std::string::npos)
      rows.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return MeasureList(rows);
}

IngredientRow Row(std::optional<std::string> amount, std::optional<std::string> measure,
                  std::optional<std::string> text) {
  return IngredientRow{std::move(amount), std::move(measure), std::move(text), std::nullopt};
}

TEST(UnitWordsTest, IngredientsReadAsPeopleWriteThem) {
  const UnitWords units(Measures());
  const struct {
    IngredientRow row;
    const char* text;
  } cases[] = {
      {Row("1 1/2", "c", "Flour"), "1 1/2 cups Flour"},
      {Row("1", "c", "Milk"), "1 cup Milk"},
      {Row("1/2", "ts", "Salt"), "1/2 teaspoon Salt"},
      {Row("2", "ts", "Salt"), "2 teaspoons Salt"},
      {Row("1", "pn", "Nutmeg"), "1 pinch Nutmeg"},
      {Row("3", "pn", "Nutmeg"), "3 pinches Nutmeg"},
      {Row("2", "lb", "Beef"), "2 pounds Beef"},
      {Row("3", "tb", "Butter"), "3 tablespoons Butter"},  // not "ts", T's plural
      {Row("3", "cl", "Garlic"), "3 cl Garlic"},
      {Row("1", "t", "Salt"), "1 teaspoon Salt"},   // Meal-Master's own "t" and "T"
      {Row("2", "T", "Oil"), "2 tablespoons Oil"},  // cloves or centiliters: as written
      {Row("2", "lg", "Eggs"), "2 large Eggs"},
      {Row("1", "x", "Garnish"), "1 x Garnish"},
      {Row("4", "", "Apples"), "4 Apples"},
      {Row("  2 ", "  ", " Apples  "), "2 Apples"},
      {Row(std::nullopt, std::nullopt, "Black pepper to taste"), "Black pepper to taste"},
      {Row("1", "bottle", "Wine"), "1 bottle Wine"},  // a code the table lacks stays
      {Row(std::nullopt, std::nullopt, std::nullopt), ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IngredientText(c.row, TextCode::Windows1252, units), c.text) << c.text;
}

TEST(UnitWordsTest, TheShippedTableGivesTheWordsPeopleWrite) {
  const UnitWords units(Measures());
  const struct {
    const char* code;
    const char* one;
    const char* two;
  } cases[] = {{"c", "cup", "cups"},
               {"ts", "teaspoon", "teaspoons"},
               {"tb", "tablespoon", "tablespoons"},
               {"lb", "pound", "pounds"},
               {"oz", "ounce", "ounces"},
               {"pk", "package", "packages"},
               {"pn", "pinch", "pinches"},
               {"lg", "large", "large"},
               {"cn", "can", "cans"},
               {"qt", "quart", "quarts"},
               {"cl", "cl", "cl"}};
  for (const auto& c : cases) {
    EXPECT_EQ(units.Word(c.code, "1"), c.one) << c.code;
    EXPECT_EQ(units.Word(c.code, "2"), c.two) << c.code;
  }
}

TEST(UnitWordsTest, SingularOnlyUpToOne) {
  for (const char* one : {"", "1", "1/2", "3/4", ".5", "0.75", "00001/2"})
    EXPECT_TRUE(IsSingularAmount(one)) << one;
  for (const char* many : {"2", "1 1/2", "1-2", "3/2", "1.5", "12", "99999999999999999999/3"})
    EXPECT_FALSE(IsSingularAmount(many)) << many;
}

TEST(DirectionStepsTest, ParagraphsAndNumberedLinesAreSteps) {
  EXPECT_EQ(DirectionSteps("Cream the butter\r\nand sugar.\r\n\r\nBake at 350.\r\n"),
            (std::vector<std::string>{"Cream the butter and sugar.", "Bake at 350."}));
  EXPECT_EQ(DirectionSteps("1. Mix.\n2. Knead\n   well.\n10) Bake."),
            (std::vector<std::string>{"1. Mix.", "2. Knead well.", "10) Bake."}));
  // A number that begins a sentence is no step number.
  EXPECT_EQ(DirectionSteps("Bake for\r\n350 minutes.\r\n"),
            (std::vector<std::string>{"Bake for 350 minutes."}));
  EXPECT_TRUE(DirectionSteps("\r\n  \r\n").empty());
}

TEST(OriginTest, DatesAndNamesOfPostings) {
  EXPECT_EQ(IsoDate("Tue, 12 Mar 1996 10:22:01 GMT"), "1996-03-12");
  EXPECT_EQ(IsoDate("12 Mar 96 10:22:01 -0500"), "1996-03-12");
  EXPECT_EQ(IsoDate("Fri Dec  1 09:05:00 2000"), "2000-12-01");
  EXPECT_EQ(IsoDate("sometime last week"), "");
  EXPECT_EQ(AuthorName("jane@example.org (Jane Doe)"), "Jane Doe");
  EXPECT_EQ(AuthorName("\"Jane Doe\" <jane@example.org>"), "Jane Doe");
  EXPECT_EQ(AuthorName("jane@example.org"), "jane@example.org");
}

TEST(WebTextTest, Windows1252BecomesUtf8AndNothingIsLost) {
  EXPECT_EQ(ToUtf8("Cr\xe8me br\xfbl\xe9\x96\x80", TextCode::Windows1252),
            "Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9\xe2\x80\x93\xe2\x82\xac");
  // An undefined byte keeps its number; a stray byte in UTF-8 text is read
  // as Windows-1252.
  EXPECT_EQ(ToUtf8("\x81", TextCode::Windows1252), "\xc2\x81");
  EXPECT_EQ(ToUtf8("caf\xc3\xa9 \xe9", TextCode::Utf8), "caf\xc3\xa9 \xc3\xa9");
  std::string json;
  AppendJsonString(json, "a\"b\\c\r\n</script>\x01");
  EXPECT_EQ(json, "\"a\\\"b\\\\c\\r\\n\\u003c/script\\u003e\\u0001\"");
  std::string html;
  AppendHtml(html, "<b>&\"'");
  EXPECT_EQ(html, "&lt;b&gt;&amp;&quot;&#39;");
}

TEST(WebTextTest, FileNamesFromTitles) {
  EXPECT_EQ(FileStemFromTitle("Chocolate Cake"), "chocolate-cake");
  EXPECT_EQ(FileStemFromTitle("  Grandma's  \"Best\" Chili!! "), "grandmas-best-chili");
  EXPECT_EQ(FileStemFromTitle("Cr\xc3\xa8me Br\xc3\xbbl\xc3\xa9\x65"), "creme-brulee");
  EXPECT_EQ(FileStemFromTitle("\xe5\xaf\xbf\xe5\x8f\xb8"), "recipe");
  EXPECT_EQ(FileStemFromTitle(""), "recipe");
  EXPECT_LE(FileStemFromTitle(std::string(200, 'a')).size(), kMaxFileStemLength);
}

Recipe Sample() {
  Recipe r;
  r.title = "Cr\xe8me Cake";
  r.categories = "Cakes, Desserts";
  r.yield = "8 servings";
  r.ingredients = {
      Row("2", "c", "Flour"), Row("", "", "Frosting:"), Row("1", "c", "Sugar"),
      Row("1", "c", "Milk:"),  // with an amount: an ingredient, as in Meal-Master
      Row(std::nullopt, std::nullopt, "A very long name for a heading of forty chars:")};
  r.directions = "Mix.\r\n\r\nBake </script> at 350.";
  r.origin.input_path = "/home/me/postings/cakes.txt";
  r.origin.posting = 3;
  r.origin.first_line = 41;
  r.origin.from = "jane@example.org (Jane Doe)";
  r.origin.date = "Tue, 12 Mar 1996 10:22:01 GMT";
  return r;
}

TEST(RecipePageTest, HeadingsGroupIngredientsAndOriginIsKept) {
  const ReadableRecipe r = MakeReadable(Sample(), UnitWords(Measures()));
  EXPECT_EQ(r.title, "Cr\xc3\xa8me Cake");
  EXPECT_EQ(r.categories, (std::vector<std::string>{"Cakes", "Desserts"}));
  ASSERT_EQ(r.groups.size(), 2u);
  EXPECT_EQ(r.groups[0].items, (std::vector<std::string>{"2 cups Flour"}));
  EXPECT_EQ(r.groups[1].heading, "Frosting");
  // A name too long for a heading stays an ingredient, as in Meal-Master text.
  EXPECT_EQ(r.groups[1].items,
            (std::vector<std::string>{
                "1 cup Sugar", "1 cup Milk:", "A very long name for a heading of forty chars:"}));
  EXPECT_EQ(r.author, "Jane Doe");
  EXPECT_EQ(r.date_iso, "1996-03-12");
  EXPECT_EQ(r.source, "cakes.txt");

  const std::string json = RecipeJsonLd(r);
  EXPECT_EQ(json.find('\n'), std::string::npos);
  for (const char* part :
       {R"("@type":"Recipe")", "\"name\":\"Cr\xc3\xa8me Cake\"",
        R"("recipeCategory":["Cakes","Desserts"])", R"("recipeYield":"8 servings")",
        R"({"@type":"HowToStep","text":"Mix."})",
        R"("author":{"@type":"Person","name":"Jane Doe"})", R"("datePublished":"1996-03-12")",
        R"("description":"Converted from cakes.txt, posting 3, line 41)"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  }
  const std::string page = RecipePageHtml(r, "index.html");
  // The script element ends only where the page ends it.
  EXPECT_EQ(page.find("</script>"), page.rfind("</script>"));
  EXPECT_NE(page.find("<h3>Frosting</h3>"), std::string::npos);
  EXPECT_NE(page.find("Bake &lt;/script&gt; at 350."), std::string::npos);
}

TEST(RecipePageTest, NoneIsNoCategoryAndEmptyFieldsAreLeftOut) {
  Recipe recipe;
  recipe.title = "Plain";
  recipe.categories = "NONE";
  const std::string json = RecipeJsonLd(MakeReadable(recipe, UnitWords(Measures())));
  EXPECT_EQ(json.find("recipeCategory"), std::string::npos) << json;
  EXPECT_EQ(json.find("recipeYield"), std::string::npos) << json;
  EXPECT_EQ(json.find("author"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("recipeIngredient":[])"), std::string::npos) << json;
}

}  // namespace
}  // namespace lw
