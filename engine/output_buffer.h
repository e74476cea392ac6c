// The Meal-Master text produced for the current posting, numbered from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

// Like the line buffers, emptying keeps the slots' buffers for the next
// posting: a long run writes millions of lines through them.
class OutputBuffer {
 public:
  const std::string& Line(int i) const;
  void SetLine(int i, std::string_view text);  // grows as needed
  // Stores the text at NextLine() and moves it on by one.
  void Append(std::string_view text) {
    SetLine(next_, text);
    ++next_;
  }
  // The next free slot; 1 while the buffer is empty. The segmenter writes
  // slots 1 to NextLine(), so a posting's output ends in one empty line.
  int32_t NextLine() const { return next_; }
  void Clear();

 private:
  std::vector<std::string> lines_{std::string()};
  int used_ = 1;  // slots [0, used_) are in use
  int32_t next_ = 1;
};

}  // namespace lw
