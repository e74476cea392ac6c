// A recipe book: a folder with a page for every recipe and an index page that
// lists them by title and by category, with a search box. Pages are written
// as the recipes come, each one whole (a page that cannot be written whole is
// removed), so a run that ends early leaves whole pages; the index follows at
// Finish, written aside and renamed.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/recipe.h"
#include "engine/unit_words.h"

namespace lw {

struct ReadableRecipe;

inline constexpr const char* kBookIndexName = "index.html";

// The index page of the entries (title, categories, file), as RecipeBook
// writes it.
struct BookEntry {
  std::string title;
  std::vector<std::string> categories;
  std::string file;
};
std::string BookIndexHtml(const std::vector<BookEntry>& entries);
// The entries of an index page that BookIndexHtml wrote.
std::vector<BookEntry> ReadBookIndex(std::string_view html);

// What becomes of a book that is in the folder already.
enum class BookMode {
  New,        // the folder must be missing or empty
  Append,     // its pages stay, the new ones join them in the index
  Overwrite,  // its pages that this book does not write again are removed
};

class RecipeBook {
 public:
  // A book in `folder`. A missing folder is created; an existing one must be
  // empty, or hold a book (its index page is one of ours) to append to or to
  // write again (the pages of the old book that the new one does not write
  // are removed at Finish, so the index and the folder agree). False with
  // the reason in ErrorText().
  bool Open(const std::string& folder, BookMode mode);
  // Writes the recipe's page. False when it could not be written (the book
  // then takes no more pages).
  bool Add(const Recipe& recipe, const UnitWords& units);
  // The same for a recipe made readable; `json_ld` its RecipeJsonLd when the
  // caller has it already.
  bool Add(const ReadableRecipe& recipe, std::string_view json_ld = {});
  // Writes the index of every page added so far (an empty book included).
  // False when it could not be written or an old page not removed.
  bool Finish();
  bool Failed() const { return failed_; }
  const std::string& ErrorText() const { return error_; }
  int64_t PageCount() const { return static_cast<int64_t>(entries_.size()); }
  const std::string& Folder() const { return folder_; }

  // Whether a folder can take a book (see Open), without touching it; the
  // reason in *error when not.
  static bool CanHold(const std::string& folder, BookMode mode, std::string* error);

 private:
  std::string UniqueFileName(const std::string& title);
  void ReadEarlierBook();
  // Writes the file `name` of the folder in one go; `aside`: under another
  // name first, renamed when whole. A file that fails is removed.
  bool WriteWhole(const std::string& name, std::string_view bytes, bool aside);
  bool Fail(std::string text);

  std::string folder_;
  BookMode mode_ = BookMode::New;
  bool failed_ = false;
  std::string error_;
  std::vector<BookEntry> entries_;
  std::set<std::string> used_names_;
  std::map<std::string, int> next_number_;  // by stem: the next "-N" to try
};

}  // namespace lw
