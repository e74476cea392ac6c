// One recipe as extraction builds it, the cleaning steps change it, the
// window shows and edits it and every writer writes it. Plain values only:
// nothing here knows of a user interface, a file or a database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/text_code.h"

namespace lw {

// One ingredient row. A field without a value (nullopt) is distinct from an
// empty text all the way to the writer (the database file keeps NULL apart
// from ''), which writes both as empty columns, so the text of the row still
// starts in column 12.
struct IngredientRow {
  std::optional<std::string> amount;
  std::optional<std::string> measure;
  std::optional<std::string> ingredient;
  // The order key. Rows the engine stores are numbered 0, 1, 2 ... and keep
  // counting past 255, so a long recipe never loses an ingredient.
  std::optional<int> ix;

  bool operator==(const IngredientRow&) const = default;
};

// The checks a recipe can fail before it is written; each one that is on in
// Setup and fails makes the run pause (the window) or lists the recipe for
// review (the batch converter).
enum class RecipeCheck { NoCategories, NoTitle, InvalidAmount };

// Where a recipe came from.
struct RecipeOrigin {
  std::string input_path;  // the input file, empty for a reconverted posting
  int64_t posting = 0;     // the posting's number in its input, from 1
  // The input line the recipe is found by: that of its first ingredient line
  // (of its first line from the input when none of its ingredient lines
  // came from it); 0 when unknown.
  int64_t first_line = 0;
  // The posting's author and date as the header cleaning found them; empty
  // when it did not run or found none.
  std::string from;
  std::string date;
};

struct Recipe {
  std::string title;
  // The categories as one text, comma-separated, as the Categories line
  // writes them ("NONE" when none were found).
  std::string categories;
  std::string yield;
  // In listing order. A heading is a row without amount and unit whose text
  // ends in ':' ("SAUCE:").
  std::vector<IngredientRow> ingredients;
  // Lines separated by CR LF, as the directions box holds them.
  std::string directions;
  // How the recipe's bytes read as characters (the posting's code).
  TextCode code = TextCode::Windows1252;
  RecipeOrigin origin;
  // The checks it failed, in the order they were run.
  std::vector<RecipeCheck> failed_checks;
};

}  // namespace lw
