// The batch converter's review list: the recipes that the window would have
// stopped on, written as extracted. Its memory stays flat however long the
// input: each item goes to the --review file as it comes, and only the first
// kReviewLinesShown are kept for standard error, with a count of the rest.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace lw {

// Standard error shows at most this many review lines (without --review).
inline constexpr size_t kReviewLinesShown = 20;

// A recipe that the window would have stopped on.
struct ReviewItem {
  std::string input;    // the input file, when the run has several; else empty
  int64_t posting = 0;  // number of the posting in its input, from 1
  int64_t line = 0;     // input line of the recipe's first ingredient (0: unknown)
  std::string title;
  std::vector<std::string> reasons;  // "no title", "no categories", "invalid amount"
};

// One field of a review file line: a backslash, TAB, LF or CR in `text`
// becomes \\, \t, \n or \r, so that a line always has its columns and a
// script can undo the escapes; every other byte stays as it was.
std::string ReviewField(const std::string& text);

// The line of `item` in the review file, LF-ended: [input TAB] posting TAB
// input line TAB title TAB reasons (joined by ", ").
std::string ReviewFileLine(const ReviewItem& item);

class ReviewList {
 public:
  ReviewList() = default;
  ~ReviewList();
  ReviewList(const ReviewList&) = delete;
  ReviewList& operator=(const ReviewList&) = delete;

  // Creates (or empties) the review file at `path`. False with a message
  // naming it when it cannot be opened for writing.
  bool OpenFile(const std::string& path, std::string* error);
  // Lists one recipe: written to the file at once, kept for standard error
  // while fewer than kReviewLinesShown are kept.
  void Add(ReviewItem item);
  // Closes the file. False with a message naming it when a line could not be
  // written.
  bool CloseFile(std::string* error);

  int64_t Count() const { return count_; }

  // Where the list stands, to go back to when what was listed since is
  // listed once more (an input converted again).
  struct Mark {
    long file_at = 0;
    int64_t count = 0;
    size_t shown = 0;
  };
  Mark MarkNow();
  // Forgets what was listed since `mark`, in the file too.
  void RollBack(const Mark& mark);
  // The report for standard error: with a review file its count and name;
  // otherwise a heading with the count, the first lines and how many more
  // there are. Nothing for an empty list.
  void Print(std::FILE* err) const;

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  int write_errno_ = 0;  // the first failed write's error, 0 while all went well
  int64_t count_ = 0;
  std::vector<ReviewItem> shown_;
};

}  // namespace lw
