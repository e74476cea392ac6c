// How the fuzz harness reads one input:
//   the switch bytes  one bit a switch of the switch table, in table order:
//                     bit i % 8 of byte i / 8 (one byte for up to eight)
//   1 byte            n, the separator's length (taken modulo kMaxSeparator + 1)
//   n bytes           the separator (may be empty: the run must refuse it)
//   the rest          the input file's bytes
// A switch added to the table adds its bit, and a ninth one a byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/port/switches.h"

namespace lw::fuzz {

inline constexpr size_t kMaxSeparator = 15;

struct FuzzCase {
  std::map<std::string, bool> switches;  // every key of the table
  std::string separator;
  std::string input;
};

constexpr size_t SwitchBytes(const SwitchTable& table) {
  return (table.switches.size() + 7) / 8;
}

// nullopt when the input is too short to hold the switches and the length.
inline std::optional<FuzzCase> SplitFuzzInput(const uint8_t* data, size_t size,
                                              const SwitchTable& table = kSwitchTable) {
  const size_t head = SwitchBytes(table);
  if (size < head + 1) return std::nullopt;
  FuzzCase c;
  for (size_t i = 0; i < table.switches.size(); ++i)
    c.switches[table.switches[i].key] = (data[i / 8] >> (i % 8)) & 1;
  size_t length = data[head] % (kMaxSeparator + 1);
  const size_t rest = size - head - 1;
  if (length > rest) length = rest;
  const char* bytes = reinterpret_cast<const char*>(data + head + 1);
  c.separator.assign(bytes, length);
  c.input.assign(bytes + length, rest - length);
  return c;
}

}  // namespace lw::fuzz
