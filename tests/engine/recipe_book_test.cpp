// A recipe book in a real folder: its page names, its index, and what it does
// with a folder that is there already.
#include "engine/recipe_book.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "tests/support/files.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

class RecipeBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lw-book-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    book_ = (fs::path(dir_) / "book").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(book_)) names.insert(e.path().filename().string());
    return names;
  }
  static Recipe Titled(const std::string& title, const std::string& categories = "Cakes") {
    Recipe r;
    r.title = title;
    r.categories = categories;
    return r;
  }

  std::string dir_;
  std::string book_;
  UnitWords units_;
};

TEST_F(RecipeBookTest, PagesGetStableUniqueNamesAndTheIndexListsThemAll) {
  RecipeBook book;
  ASSERT_TRUE(book.Open(book_, BookMode::New)) << book.ErrorText();
  for (const char* title : {"Chocolate Cake", "chocolate cake!", "Index", "", "Apple Pie"})
    ASSERT_TRUE(book.Add(Titled(title), units_)) << book.ErrorText();
  ASSERT_TRUE(book.Add(Titled("Soup", "NONE"), units_));
  ASSERT_TRUE(book.Finish()) << book.ErrorText();
  EXPECT_EQ(Files(),
            (std::set<std::string>{"chocolate-cake.html", "chocolate-cake-2.html", "index-2.html",
                                   "recipe.html", "apple-pie.html", "soup.html", "index.html"}));
  const std::string index = test::ReadBytes(book_ + "/index.html");
  // By title, then under each category: Apple Pie comes first in both.
  const size_t by_title = index.find("id=\"by-title\"");
  const size_t by_category = index.find("id=\"by-category\"");
  ASSERT_NE(by_category, std::string::npos);
  EXPECT_LT(index.find("apple-pie.html", by_title), index.find("chocolate-cake.html", by_title));
  EXPECT_GT(index.find("apple-pie.html", by_category), by_category);
  EXPECT_NE(index.find("<h3>(no category)</h3>"), std::string::npos);
  EXPECT_NE(index.find("<h3>Cakes</h3>"), std::string::npos);
  EXPECT_NE(index.find("6 recipes"), std::string::npos);
  EXPECT_NE(index.find("<input type=\"search\""), std::string::npos);
}

TEST_F(RecipeBookTest, AFolderInUseIsRefusedUnlessItHoldsABookToWriteAgain) {
  fs::create_directory(book_);
  test::WriteBytes(book_ + "/notes.txt", "mine");
  RecipeBook book;
  EXPECT_FALSE(book.Open(book_, BookMode::New));
  EXPECT_NE(book.ErrorText().find("--overwrite"), std::string::npos) << book.ErrorText();
  EXPECT_FALSE(book.Open(book_, BookMode::Overwrite));  // no book in it: nothing of it is touched
  EXPECT_NE(book.ErrorText().find("holds no recipe book"), std::string::npos);
  EXPECT_EQ(Files(), (std::set<std::string>{"notes.txt"}));

  const std::string file = dir_ + "/plain";
  test::WriteBytes(file, "x");
  EXPECT_FALSE(book.Open(file, BookMode::Overwrite));
  EXPECT_NE(book.ErrorText().find("is a file"), std::string::npos);
}

TEST_F(RecipeBookTest, WritingABookAgainRemovesOnlyItsOwnOldPages) {
  {
    RecipeBook first;
    ASSERT_TRUE(first.Open(book_, BookMode::New));
    ASSERT_TRUE(first.Add(Titled("Old Soup"), units_));
    ASSERT_TRUE(first.Add(Titled("Bread"), units_));
    ASSERT_TRUE(first.Finish());
  }
  test::WriteBytes(book_ + "/notes.html", "<p>my own page</p>");
  RecipeBook again;
  ASSERT_TRUE(again.Open(book_, BookMode::Overwrite)) << again.ErrorText();
  ASSERT_TRUE(again.Add(Titled("Bread"), units_));
  ASSERT_TRUE(again.Finish()) << again.ErrorText();
  EXPECT_EQ(Files(), (std::set<std::string>{"bread.html", "index.html", "notes.html"}));
}

TEST_F(RecipeBookTest, AppendingKeepsTheEarlierPagesInTheIndex) {
  {
    RecipeBook first;
    ASSERT_TRUE(first.Open(book_, BookMode::New));
    ASSERT_TRUE(first.Add(Titled("Bread & <Butter>", "Breads, Snacks & Dips"), units_));
    ASSERT_TRUE(first.Add(Titled("", "NONE"), units_));
    ASSERT_TRUE(first.Finish());
  }
  const std::string before = test::ReadBytes(book_ + "/index.html");
  RecipeBook more;
  ASSERT_TRUE(more.Open(book_, BookMode::Append)) << more.ErrorText();
  ASSERT_TRUE(more.Add(Titled("Bread & <Butter>", "Breads"), units_));
  ASSERT_TRUE(more.Finish());
  EXPECT_EQ(Files(), (std::set<std::string>{"bread-butter.html", "bread-butter-2.html",
                                            "recipe.html", "index.html"}));
  const std::vector<BookEntry> entries = ReadBookIndex(test::ReadBytes(book_ + "/index.html"));
  ASSERT_EQ(entries.size(), 3u);
  // The earlier entries read back as they were written.
  const std::vector<BookEntry> earlier = ReadBookIndex(before);
  ASSERT_EQ(earlier.size(), 2u);
  EXPECT_EQ(BookIndexHtml(earlier), before);
}

TEST_F(RecipeBookTest, AFailedPageIsNoHalfPageAndTheIndexStillListsTheRest) {
  RecipeBook book;
  ASSERT_TRUE(book.Open(book_, BookMode::New));
  ASSERT_TRUE(book.Add(Titled("Bread"), units_));
  // A folder where the next page goes: its page cannot be written.
  fs::create_directory(book_ + "/cake.html");
  EXPECT_FALSE(book.Add(Titled("Cake"), units_));
  EXPECT_NE(book.ErrorText().find("cake.html"), std::string::npos) << book.ErrorText();
  EXPECT_FALSE(book.Add(Titled("Pie"), units_));
  EXPECT_FALSE(book.Finish());
  fs::remove(book_ + "/cake.html");
  EXPECT_EQ(Files(), (std::set<std::string>{"bread.html", "index.html"}));
  EXPECT_NE(test::ReadBytes(book_ + "/index.html").find("bread.html"), std::string::npos);
}

}  // namespace
}  // namespace lw
