// The option switches, in one table. The settings store, the Setup dialog,
// the batch converter's --set and --help, the help page, the scripted test
// port and the fuzz harness's input layout all read it, so a new switch is a
// new row here and a new key constant below; nothing else changes.
//
// Plain C++. The engine reads a switch by its index (SwitchId); the run
// reads every switch through MainWindowPort::OptionOn when it starts and
// whenever it goes on after a pause.
#pragma once

#include <cstddef>
#include <iterator>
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
// The cleaning of real postings; each changes what a conversion writes, so
// each starts off.
inline constexpr const char* kTitleFromSubject = "TitleFromSubject";
inline constexpr const char* kRemoveHeaders = "RemoveHeaders";
inline constexpr const char* kCleanIngredients = "CleanIngredients";
inline constexpr const char* kSplitCollections = "SplitCollections";
inline constexpr const char* kCleanYields = "CleanYields";
inline constexpr const char* kCategoriesFromPosting = "CategoriesFromPosting";
inline constexpr const char* kReadDrinkLists = "ReadDrinkLists";
// Numeric settings (kNumberSettings).
inline constexpr const char* kMaxPostingLines = "MaxPostingLines";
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
    {"cleaning", "Cleaning"},
};

// The group whose switches the batch converter's --clean turns on.
inline constexpr const char* kCleaningGroup = "cleaning";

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
    {option::kTitleFromSubject, false, "Title From the Subject",
     "a posting's first recipe without a title takes the posting's Subject; titles lose tags, "
     "source notes and yields around them, and titles and categories keep their apostrophes",
     kCleaningGroup},
    {option::kRemoveHeaders, false, "Remove Headers and Signatures",
     "mail and news headers, quoted replies and signatures stay out of the directions, which end "
     "with who posted the recipe and when",
     kCleaningGroup},
    {option::kCleanIngredients, false, "Read Ingredient Lists as Written",
     "a line that carries on an ingredient joins it, a label such as \"Sauce:\" becomes a "
     "heading, and bulleted or numbered lists are read as ingredients",
     kCleaningGroup},
    {option::kSplitCollections, false, "Split Recipe Collections",
     "a list with a title of its own starts a new recipe, and lines of running text (chatter, "
     "directions) are not taken as ingredients",
     kCleaningGroup},
    {option::kCleanYields, false, "Read Yields as Written",
     "yields such as \"Serves 6 to 8\", \"Makes about 4 dozen\" or \"to serve 4-6\" are "
     "read, ranges with their hyphen",
     kCleaningGroup},
    {option::kCategoriesFromPosting, false, "Categories From the Posting",
     "a recipe without a categories line takes them from a Keywords line, the Subject's tag "
     "(\"VEGAN:\"), or the newsgroup's name and the title's words that name a category of the list",
     kCleaningGroup},
    {option::kReadDrinkLists, false, "Read Drink Lists and Recipe Cards",
     "entries written name first (\"Bourbon 40\", \"Ganja  1/2 ounce\") are read as "
     "ingredients, a card's list under \"Ingredients:\" is read column by column, and a drink's "
     "name above \"Glass:\" or \"Method:\" lines or with a number before it is the title",
     kCleaningGroup},
};

inline constexpr SwitchTable kSwitchTable{kSwitchGroups, kSwitches};
inline constexpr size_t kSwitchCount = std::size(kSwitches);

// A switch of kSwitches by its index in the table, made from its key when the
// program is compiled (a key that is not the table's does not compile): the
// engine names switches by their keys and reads them by index.
struct SwitchId {
  size_t index;
  consteval SwitchId(const char* key) : index(IndexOf(key)) {}

 private:
  static consteval size_t IndexOf(std::string_view key) {
    for (size_t i = 0; i < kSwitchCount; ++i)
      if (key == kSwitches[i].key) return i;
    throw "not a key of the switch table";
  }
};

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

// A setting that holds a whole number, stored beside the switches (a missing,
// non-numeric or out-of-range value reads as its default).
struct NumberSettingInfo {
  const char* key;
  int default_value;
  int least;          // the smallest value accepted
  int most;           // the largest value accepted
  const char* label;  // the caption beside its box in the Setup dialog
  // One line (no final full stop) for --help and the help page, written to
  // follow "label ".
  const char* help;
  const char* converter_option;  // the batch converter's option, followed by N
};

// A posting this long is taken for two postings run together (a wrong
// separator) and refused. The fewest lines a posting can be converted with
// are the few the segmenter skips as chatter.
inline constexpr int kDefaultMaxPostingLines = 499;
inline constexpr int kLeastMaxPostingLines = 10;
inline constexpr int kMostMaxPostingLines = 1000000;

inline constexpr NumberSettingInfo kNumberSettings[] = {
    {option::kMaxPostingLines, kDefaultMaxPostingLines, kLeastMaxPostingLines, kMostMaxPostingLines,
     "Longest Posting (Lines):",
     "a posting that reaches this many lines is refused as a sign of a wrong separator; raise it "
     "for collections of many recipes in one posting",
     "--max-lines"},
};

// The setting's name as Setup shows it, without the label's colon.
constexpr std::string_view SettingName(const NumberSettingInfo& n) {
  std::string_view label = n.label;
  if (!label.empty() && label.back() == ':') label.remove_suffix(1);
  return label;
}

// The numeric setting of that key, or null.
constexpr const NumberSettingInfo* FindNumberSetting(std::string_view key) {
  for (const NumberSettingInfo& n : kNumberSettings)
    if (key == n.key) return &n;
  return nullptr;
}

}  // namespace lw
