// How the fuzz harness reads one input:
//   the switch bytes  one bit a switch of the switch table, in table order:
//                     bit i % 8 of byte i / 8 (one byte for up to eight)
//   1 byte            its low four bits: n, the separator's length (modulo
//                     kMaxSeparator + 1); bits 4 and 5 the output file
//                     (OutputForm), bits 6 and 7 how pauses are answered
//                     (PauseForm)
//   1 byte            the output format (OutputFormat), taken modulo 3:
//                     Meal-Master, a recipe book, JSON Lines
//   n bytes           the separator (may be empty: the run must refuse it)
//   the rest          the input file's bytes
// A switch added to the table adds its bit, and a ninth one a byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/output_format.h"
#include "engine/port/switches.h"

namespace lw::fuzz {

inline constexpr size_t kMaxSeparator = 15;

// The output file the run meets: none, or an existing one that it appends
// to or overwrites (after its two questions).
enum class OutputForm { kNew, kAppend, kOverwrite };
// Enter at every pause; Skip at every pause; Stop at the first pause (the
// rest is saved to the leftover file); Enter at every pause with the longest
// posting at its least number of lines, so that refused postings come often.
enum class PauseForm { kEnter, kSkip, kStop, kEnterShortPostings };

struct FuzzCase {
  std::map<std::string, bool> switches;  // every key of the table
  std::string separator;
  std::string input;
  OutputForm output = OutputForm::kNew;
  PauseForm pauses = PauseForm::kEnter;
  OutputFormat format = OutputFormat::MealMaster;
};

constexpr size_t SwitchBytes(const SwitchTable& table) {
  return (table.switches.size() + 7) / 8;
}

// nullopt when the input is too short to hold the switches and the length.
inline std::optional<FuzzCase> SplitFuzzInput(const uint8_t* data, size_t size,
                                              const SwitchTable& table = kSwitchTable) {
  const size_t head = SwitchBytes(table);
  if (size < head + 2) return std::nullopt;
  FuzzCase c;
  for (size_t i = 0; i < table.switches.size(); ++i)
    c.switches[table.switches[i].key] = (data[i / 8] >> (i % 8)) & 1;
  size_t length = data[head] % (kMaxSeparator + 1);
  constexpr OutputForm kOutputForms[] = {OutputForm::kNew, OutputForm::kAppend,
                                         OutputForm::kOverwrite, OutputForm::kNew};
  c.output = kOutputForms[(data[head] >> 4) & 3];
  c.pauses = static_cast<PauseForm>((data[head] >> 6) & 3);
  constexpr OutputFormat kFormats[] = {OutputFormat::MealMaster, OutputFormat::Book,
                                       OutputFormat::JsonLines};
  c.format = kFormats[data[head + 1] % 3];
  const size_t rest = size - head - 2;
  if (length > rest) length = rest;
  const char* bytes = reinterpret_cast<const char*>(data + head + 2);
  c.separator.assign(bytes, length);
  c.input.assign(bytes + length, rest - length);
  return c;
}

}  // namespace lw::fuzz
