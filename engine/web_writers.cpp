#include "engine/web_writers.h"

#include "engine/recipe_page.h"

namespace lw {

std::string RecipeJsonLine(const Recipe& recipe, const UnitWords& units) {
  std::string line = RecipeJsonLd(MakeReadable(recipe, units));
  line.push_back('\n');
  return line;
}

void JsonLinesWriter::Write(const Recipe& recipe) {
  lines_.push_back(RecipeJsonLine(recipe, units_));
}

bool JsonLinesWriter::PostingUsedUp(OutputFile& out) {
  for (const std::string& line : lines_) out.Write(line);
  lines_.clear();
  return !out.Failed();
}

bool BookWriter::PostingUsedUp(OutputFile& out) {
  bool written = true;
  for (const Recipe& recipe : recipes_) {
    const ReadableRecipe readable = MakeReadable(recipe, units_);
    std::string line = RecipeJsonLd(readable);
    if (!book_.Add(readable, line)) {
      written = false;
      break;
    }
    line.push_back('\n');
    out.Write(line);
  }
  recipes_.clear();
  return written;
}

}  // namespace lw
