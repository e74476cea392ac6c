// The program's switch table with two switches more, in a group of their
// own: what a later switch looks like to every reader of the table. One
// starts off, the other on, so that each reader shows it keeps a switch's own
// default.
#pragma once

#include <array>
#include <iterator>

#include "engine/port/switches.h"

namespace lw::test {

inline constexpr const char* kTidyLines = "TidyLines";  // off by default
inline constexpr const char* kKeepNotes = "KeepNotes";  // on by default

inline constexpr auto kExtendedGroups = [] {
  std::array<SwitchGroup, std::size(kSwitchGroups) + 1> all{};
  for (size_t i = 0; i < std::size(kSwitchGroups); ++i) all[i] = kSwitchGroups[i];
  all.back() = {"later", "Later"};
  return all;
}();

inline constexpr auto kExtendedSwitches = [] {
  std::array<SwitchInfo, std::size(kSwitches) + 2> all{};
  for (size_t i = 0; i < std::size(kSwitches); ++i) all[i] = kSwitches[i];
  all[std::size(kSwitches)] = {kTidyLines, false, "Tidy Blank Lines",
                               "runs of blank lines in the directions become one", "later"};
  all[std::size(kSwitches) + 1] = {kKeepNotes, true, "Keep Notes",
                                   "notes after the directions stay with the recipe", "later"};
  return all;
}();

inline constexpr SwitchTable kExtendedTable{kExtendedGroups, kExtendedSwitches};
static_assert(IsWholeTable(kExtendedTable));

}  // namespace lw::test
