// The option switches, in one table. The settings store, the Setup dialog,
// the batch converter's --set and --help, the help page, the scripted test
// port and the fuzz harness's input layout all read it, so a new switch is a
// new row here and a new key constant below; nothing else changes.
//
// Plain C++: the engine asks a switch by its key through
// MainWindowPort::OptionOn.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace lw {

// Keys of the switches: their keys in the settings store, in OptionOn and in
// the batch converter's --set KEY=0|1.
namespace option {
inline constexpr const char* kNoTitle = "NoTitle";
inline constexpr const char* kNoCategories = "NoCategories";
inline constexpr const char* kInvalidAmount = "InvalidAmount";
inline constexpr const char* kRemoveComment = "RemoveComment";
inline constexpr const char* kRemoveNo = "RemoveNo";
inline constexpr const char* kRemoveRecFoodRecipes = "RemoveRecFoodRecipes";
inline constexpr const char* kAutoCompact = "AutoCompact";
inline constexpr const char* kEditMealMaster = "EditMealMaster";
}  // namespace option

// A group of switches: one group box of the Setup dialog, one heading of the
// help page.
struct SwitchGroup {
  const char* id;
  const char* caption;
};

struct SwitchInfo {
  const char* key;
  // Written on first start; a key missing from the store reads as this, so
  // a switch added later starts as this for every existing user too. A
  // switch that changes what a conversion writes starts off.
  bool default_on;
  const char* label;  // the check box's caption in the Setup dialog
  // One line (no final full stop) for the converter's --help and the help
  // page, written to follow "label: ".
  const char* help;
  const char* group;  // the id of its SwitchGroup
};

// The groups, in the order the help page lists them, and the switches, in the
// order they are stored and listed (Setup shows each group's switches in this
// order).
struct SwitchTable {
  std::span<const SwitchGroup> groups;
  std::span<const SwitchInfo> switches;

  // The switch of that key, or null.
  constexpr const SwitchInfo* Find(std::string_view key) const {
    for (const SwitchInfo& s : switches)
      if (key == s.key) return &s;
    return nullptr;
  }
};

inline constexpr SwitchGroup kSwitchGroups[] = {
    {"stop", "Stop Auto Conversion When"},
    {"filters", "Filters"},
    {"misc", "Misc"},
};

inline constexpr SwitchInfo kSwitches[] = {
    {option::kNoTitle, true, "No Title Found", "stop when a recipe has no title", "stop"},
    {option::kNoCategories, true, "No Categories Found", "stop when a recipe has no categories",
     "stop"},
    {option::kInvalidAmount, true, "Invalid Ingredient Amount",
     "stop when an amount is not a number", "stop"},
    {option::kRemoveComment, false, "Remove Comment Lines",
     "lines that begin with \">\" (quoted text) are not taken as parts of a recipe", "filters"},
    {option::kRemoveNo, true, "Remove 'No.' in Titles",
     "a title such as \"Chili No. 3\" loses the \"No.\" and what follows", "filters"},
    {option::kRemoveRecFoodRecipes, true, "Remove Rec.Food.Recipe Comment Lines",
     "the newsgroup's comment block is left out of the directions", "filters"},
    {option::kAutoCompact, true, "Auto Compact Directions",
     "the directions are joined into one paragraph", "misc"},
    {option::kEditMealMaster, true, "Edit Meal-Master Recipes",
     "Meal-Master recipes in the input are shown for editing instead of being copied through",
     "misc"},
};

inline constexpr SwitchTable kSwitchTable{kSwitchGroups, kSwitches};

// A table is whole when every key is unique and every switch names one of its
// groups.
constexpr bool IsWholeTable(const SwitchTable& table) {
  for (size_t i = 0; i < table.switches.size(); ++i) {
    const SwitchInfo& s = table.switches[i];
    if (table.Find(s.key) != &s) return false;
    bool grouped = false;
    for (const SwitchGroup& g : table.groups)
      if (std::string_view(g.id) == s.group) grouped = true;
    if (!grouped) return false;
  }
  return true;
}
static_assert(IsWholeTable(kSwitchTable));

}  // namespace lw
