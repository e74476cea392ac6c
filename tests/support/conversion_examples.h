// The conversion examples in tests/data/examples: NAME.txt, NAME.mmf, an
// optional NAME.options, NAME.err and NAME.status, found by their files, and
// run under their options.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_convert.h"
#include "engine/files.h"
#include "tests/support/files.h"
#include "tests/support/scripted_port.h"

namespace lw::test {

struct Example {
  std::string name;
  std::vector<std::string> options;  // first line of NAME.options
  std::optional<std::string> err;    // NAME.err
  int status = kExitConverted;       // NAME.status
};

// Test names and failure messages show the case by its name.
inline void PrintTo(const Example& ex, std::ostream* os) {
  *os << ex.name;
}

inline std::string ExampleFile(const std::string& name, const char* ext) {
  return std::string(LW_TEST_DATA_DIR) + "/examples/" + name + ext;
}

inline std::vector<Example> FindExamples() {
  namespace fs = std::filesystem;
  std::vector<Example> out;
  for (const fs::directory_entry& e : fs::directory_iterator(LW_TEST_DATA_DIR "/examples")) {
    if (e.path().extension() != ".txt") continue;
    Example ex;
    ex.name = e.path().stem().string();
    const std::string options = ReadBytes(ExampleFile(ex.name, ".options"));
    std::istringstream line(options.substr(0, options.find('\n')));
    for (std::string word; line >> word;) ex.options.push_back(word);
    if (FileExists(ExampleFile(ex.name, ".err"))) ex.err = ReadBytes(ExampleFile(ex.name, ".err"));
    if (FileExists(ExampleFile(ex.name, ".status")))
      ex.status = std::stoi(ReadBytes(ExampleFile(ex.name, ".status")));
    out.push_back(ex);
  }
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.name < b.name; });
  return out;
}

// The example's options read the way the batch converter reads its own, or
// nullopt (with the reason in `error`) when they are not valid.
inline std::optional<BatchOptions> ExampleOptions(const Example& ex, std::string* error) {
  std::vector<std::string> words = {"ladlewix-convert"};
  words.insert(words.end(), ex.options.begin(), ex.options.end());
  words.push_back("in");
  words.push_back("out");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  return ParseBatchArguments(static_cast<int>(argv.size()), argv.data(), error);
}

// Sets the port's switches, numeric settings and separator as the example's
// options give them.
inline void ApplyExampleOptions(const BatchOptions& options, ScriptedPort& port) {
  for (const auto& [key, on] : options.overrides) port.options[key] = on;
  for (const auto& [key, n] : options.numbers) port.numbers[key] = n;
  if (options.separator) port.seperator = *options.separator;
}

// Test names may hold letters, digits and '_' only.
inline std::string ExampleTestName(const std::string& name) {
  std::string n = name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

}  // namespace lw::test
