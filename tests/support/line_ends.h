// Inputs with the line ends of other systems, made from the CR LF ones.
#pragma once

#include <string>

namespace lw::test {

// The text with every CR LF turned into LF alone, as a file becomes when it
// is saved on Linux. A CR without an LF after it stays.
inline std::string LfOnly(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

}  // namespace lw::test
