// Whole conversion runs for tests: a real database file with the shipped
// reference rows in a temporary folder, real input and output files beside
// it, and the scripted port answering the dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/run_state.h"
#include "run/run_driver.h"
#include "store/database.h"
#include "tests/support/scripted_port.h"

namespace lw::test {

inline void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "lw_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Lines joined, each ended by CR LF.
inline std::string CrLf(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// A small posting with one recipe that converts without a pause under every
// switch: title, categories, yield, three ingredients, directions.
inline std::string RecipePosting(const std::string& title, const std::string& extra_line = {}) {
  std::string p =
      CrLf({"From: cook@example.com", "Subject: " + title, "", title, "", "Categories: Desserts",
            "Yield: 4 servings", "", "1 c flour", "2 tb sugar", "1 ts salt"});
  if (!extra_line.empty()) p += extra_line + "\r\n";
  p += CrLf({"", "Mix everything and bake.", ""});
  return p;
}

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ASSERT_TRUE(dir_.isValid());
    std::string error;
    ASSERT_TRUE(db_.Open(Path("Ladlewix.mdb"), &error)) << error;
    ReferenceData reference;
    ASSERT_TRUE(db_.LoadReferenceData(reference, nullptr, &error)) << error;
    run.Words = reference.words;
    run.Measures = reference.measures;
  }

  void TearDown() override {
    run.InFile.Close();
    run.OutFile.Close();
    db_.CloseDatabase();
  }

  std::string Path(const std::string& name) const {
    return dir_.filePath(QString::fromLatin1(name.c_str())).toStdString();
  }

  // Writes `input` to in.txt and queues the dialogs for in.txt and out.txt.
  void PrepareRun(const std::string& input) {
    WriteBytes(Path("in.txt"), input);
    port.dialog_paths.push_back(Path("in.txt"));
    port.dialog_paths.push_back(Path("out.txt"));
  }

  // Starts the run and answers Enter at every pause, to the end.
  void RunAnsweringEnter() {
    StartConversion(run);
    for (int pauses = 0; port.completed != -1 && !run.Cancelled; ++pauses) {
      ASSERT_LT(pauses, 10000) << "the run never ends";
      ContinueAfterEdit(run);
    }
  }

  std::string Output() const { return ReadBytes(Path("out.txt")); }

  QTemporaryDir dir_;
  Database db_;
  ScriptedPort port;
  ConversionRun run{port, db_.Ingredients()};
};

}  // namespace lw::test
