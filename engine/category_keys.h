// The user's category names by their keys, made once for a list: a posting's
// names are looked up word by word, and making every entry's key for every
// word cost more than the rest of the category search.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lw {

// Letters and digits in lower case, without a plural ending: "Breads",
// "bread" and "BREAD" are one name, so are "Candies" and "candy".
void NameKeyInto(std::string_view name, std::string& key);
std::string NameKey(std::string_view name);

class CategoryKeys {
 public:
  // Makes the keys again when `list` is no longer the list they were made
  // from (the user may change it between recipes).
  void Refresh(const std::vector<std::string>& list);
  // The list's first name with the key of `name`, or null.
  const std::string* Find(std::string_view name) const;

 private:
  std::vector<std::string> list_;
  // Each key's first entry in list_.
  std::unordered_map<std::string, size_t> first_;
  bool made_ = false;
  mutable std::string key_;
};

}  // namespace lw
