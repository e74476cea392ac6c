// Fills the switch list into a manual page: copies the page and replaces its
// line ".\" @SWITCHES@" with a .TP paragraph for each switch of the switch
// table (its key, its value at first start, its help line), so the page
// lists the switches that --set takes without an edit of its own.
//   ladlewix-man-switches SOURCE OUTPUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "ui/port/switches.h"

namespace {

constexpr const char* kMark = ".\\\" @SWITCHES@";

// A text line of roff: backslashes doubled, a leading dot or quote kept from
// being read as a request.
std::string RoffText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ladlewix-man-switches SOURCE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "ladlewix-man-switches: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream page;
  bool filled = false;
  for (std::string line; std::getline(in, line);) {
    if (line != kMark) {
      page << line << '\n';
      continue;
    }
    for (const lw::SwitchInfo& s : lw::kSwitchTable.switches)
      page << ".TP\n.BR " << s.key << " =" << (s.default_on ? '1' : '0') << "\n"
           << RoffText(s.help) << "\n";
    filled = true;
  }
  if (!filled) {
    std::fprintf(stderr, "ladlewix-man-switches: %s has no line %s\n", argv[1], kMark);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::trunc);
  out << page.str();
  if (!out) {
    std::fprintf(stderr, "ladlewix-man-switches: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
