// The switch table written out for the documents that list the switches: the
// help page (HTML, a heading and a list for each group) and the converter's
// manual page (roff, a .TP paragraph for each switch with its first-start
// value). Plain C++, so that the window's help and the build tool that fills
// the installed documents (packaging/fill_switches.cpp) write the same.
#pragma once

#include <cstring>
#include <string>

#include "engine/port/switches.h"

namespace lw {

// Where a document takes its list: the help page anywhere in a line, the
// manual page as a line of its own.
inline constexpr const char* kHtmlSwitchesMark = "<!-- switches -->";
inline constexpr const char* kRoffSwitchesMark = ".\\\" @SWITCHES@";

namespace listing_detail {

inline std::string HtmlEscaped(const char* text) {
  std::string out;
  for (const char* c = text; *c; ++c) {
    switch (*c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += *c;
    }
  }
  return out;
}

// A text line of roff: backslashes and hyphens escaped, a leading dot or
// quote kept from being read as a request.
inline std::string RoffText(const char* text) {
  std::string out;
  for (const char* c = text; *c; ++c) {
    if (*c == '\\')
      out += "\\e";
    else if (*c == '-')
      out += "\\-";
    else
      out += *c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

}  // namespace listing_detail

inline std::string SwitchListHtml(const SwitchTable& table) {
  using listing_detail::HtmlEscaped;
  std::string html;
  for (const SwitchGroup& group : table.groups) {
    std::string items;
    for (const SwitchInfo& s : table.switches)
      if (std::strcmp(s.group, group.id) == 0)
        items += "<li><b>" + HtmlEscaped(s.label) + "</b>: " + HtmlEscaped(s.help) + ".</li>\n";
    if (items.empty()) continue;
    html += "<p><b>" + HtmlEscaped(group.caption) + "</b>:</p>\n<ul>\n" + items + "</ul>\n";
  }
  return html;
}

inline std::string SwitchListRoff(const SwitchTable& table) {
  std::string roff;
  for (const SwitchInfo& s : table.switches)
    roff += std::string(".TP\n.BR ") + s.key + (s.default_on ? " =1\n" : " =0\n") +
            listing_detail::RoffText(s.help) + "\n";
  return roff;
}

}  // namespace lw
