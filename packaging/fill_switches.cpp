// Fills the switch list of the switch table into a document that is
// installed: the help page at its "<!-- switches -->" and the manual page at
// its line ".\" @SWITCHES@" (ui/switch_listing.h writes both), so neither
// document lists the switches by hand.
//   ladlewix-fill-switches SOURCE OUTPUT
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ui/switch_listing.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ladlewix-fill-switches SOURCE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "ladlewix-fill-switches: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream page;
  bool filled = false;
  for (std::string line; std::getline(in, line);) {
    if (line == lw::kRoffSwitchesMark) {
      page << lw::SwitchListRoff(lw::kSwitchTable);
      filled = true;
      continue;
    }
    const size_t at = line.find(lw::kHtmlSwitchesMark);
    if (at != std::string::npos) {
      line.replace(at, std::string(lw::kHtmlSwitchesMark).size(),
                   lw::SwitchListHtml(lw::kSwitchTable));
      filled = true;
    }
    page << line << '\n';
  }
  if (!filled) {
    std::fprintf(stderr, "ladlewix-fill-switches: %s has no place for the switches\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << page.str();
  if (!out) {
    std::fprintf(stderr, "ladlewix-fill-switches: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
