// A writer that keeps every recipe it is given, to set beside the run's
// Meal-Master writer: what a run wrote can then be compared with what the
// writers were handed.
#pragma once

#include <vector>

#include "engine/recipe_writer.h"

namespace lw::test {

class RecordingWriter : public RecipeWriter {
 public:
  std::vector<Recipe> written;
  void Write(const Recipe& recipe) override { written.push_back(recipe); }
};

}  // namespace lw::test
