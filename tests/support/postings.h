// Postings for whole-run tests.
#pragma once

#include <string>

#include "tests/support/files.h"

namespace lw::test {

inline constexpr const char* kSeparatorLine = "========\r\n";

// A small posting with one recipe that converts without a pause under every
// switch: headers, the title (give it in capitals, so that it is found as the
// title), categories, yield, three ingredients and `extra_line` if given,
// directions.
inline std::string RecipePosting(const std::string& title, const std::string& extra_line = {}) {
  std::string p =
      CrLf({"From: cook@example.com", "Subject: " + title, "", title, "", "Categories: Desserts",
            "Yield: 4 servings", "", "1 c flour", "2 tb sugar", "1 ts salt"});
  if (!extra_line.empty()) p += extra_line + "\r\n";
  p += CrLf({"", "Mix everything and bake.", ""});
  return p;
}

}  // namespace lw::test
