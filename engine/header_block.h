// The header block atop a posting, and the last one worked out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lw {

struct HeaderBlock {
  std::vector<int> lines;
  std::string from;
  std::string date;
};

// The block is wanted once to hide it and again for each recipe's
// attribution, and the lines it is read from seldom change between: it is
// kept with the stamps and ingredient marks of the lines it was read from.
struct HeaderBlockMemo {
  bool made = false;
  HeaderBlock block;
  int last = 0;                  // the last line the search could read
  std::vector<uint64_t> stamps;  // of the lines read, from line 1 on
  std::vector<bool> ingredient;  // which of them were ingredient lines
};

}  // namespace lw
