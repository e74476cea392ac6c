// What a run writes its recipes as.
#pragma once

#include <cstdint>

namespace lw {

enum class OutputFormat : uint8_t {
  MealMaster,  // Meal-Master text, the program's own output
  Book,        // a recipe book: a folder of pages with schema.org data
  JsonLines,   // a schema.org Recipe object a line
};

}  // namespace lw
