// Copies Meal-Master recipes of a posting through to the output file, or
// unpacks them into flagged lines for editing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/mealmaster_layout.h"

namespace lw {

struct ConversionRun;

// One ingredient of a section: an entry read by its columns, or a line that is
// not in the columns, kept as it stands for the free-text rules. Its parts
// are views into a copy of the section's lines; the text of one that
// continuations were joined to is a string of its own.
struct SectionRow {
  std::optional<MealMasterEntryView> entry;  // its text is `text` below
  std::string_view text;                     // the entry's text, or the line trimmed
  std::string joined;                        // the text with its continuations
  bool continued = false;
  int64_t origin = 0;
  std::string_view Text() const { return continued ? std::string_view(joined) : text; }
};

// The buffers an ingredient section is unfolded in, kept in the run from
// section to section.
struct SectionBuffers {
  std::string section;  // the section's lines, one after the other
  std::vector<std::pair<std::string_view, int64_t>> left, right;  // its columns' entries
  std::vector<SectionRow> rows;
};

void HandleMealMasterPosting(ConversionRun& run);
// 'MMMMM-----FILLING-----' -> 'FILLING:'
std::string UnwrapSectionHeading(std::string_view line);

}  // namespace lw
