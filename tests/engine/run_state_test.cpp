#include "engine/run_state.h"

#include <gtest/gtest.h>

#include "tests/support/engine_run.h"

namespace lw {
namespace {

void Fill(ConversionRun& run, std::initializer_list<const char*> lines) {
  int i = 0;
  for (const char* l : lines) run.Posting.SetLine(++i, l);
  run.LineCount = i;
}

TEST(LineBuffers, ReadsOutsideTheLinesAreEmpty) {
  test::EngineRun engine;
  ConversionRun& run = engine.run;
  Fill(run, {"a", "b"});
  EXPECT_EQ(run.Posting.Line(0), "");
  EXPECT_EQ(run.Posting.Flags(0), 0);
  EXPECT_EQ(run.Posting.Line(3), "");
  EXPECT_EQ(run.Posting.Line(kBufferSlots + 4), "");
  EXPECT_EQ(run.Posting.Flags(-7), 0);
}

TEST(LineBuffers, DeleteLastLineLeavesEmptySlot) {
  test::EngineRun engine;
  ConversionRun& run = engine.run;
  Fill(run, {"a", "b", "c"});
  run.Posting.SetFlags(3, 8);
  run.Cursor = 3;
  DeleteLine(run);
  EXPECT_EQ(run.LineCount, 2);
  EXPECT_EQ(run.Cursor, 3);
  EXPECT_EQ(run.Posting.Line(3), "");
  EXPECT_EQ(run.Posting.Flags(3), 0);
}

TEST(LineBuffers, DeleteMovesFollowingLinesUp) {
  test::EngineRun engine;
  ConversionRun& run = engine.run;
  Fill(run, {"a", "b", "c"});
  run.Posting.SetFlags(3, 32);
  run.Cursor = 1;
  DeleteLine(run);
  EXPECT_EQ(run.Posting.Line(1), "b");
  EXPECT_EQ(run.Posting.Line(2), "c");
  EXPECT_EQ(run.Posting.Flags(2), 32);
}

TEST(LineBuffers, InsertAfterLastOnlyRaisesCount) {
  test::EngineRun engine;
  ConversionRun& run = engine.run;
  Fill(run, {"a", "b"});
  run.Cursor = 3;
  InsertLineAt(run);
  EXPECT_EQ(run.LineCount, 3);
  EXPECT_EQ(run.Posting.Line(3), "");
}

TEST(LineBuffers, ThreeInsertsAtOnePlaceReverseTheirOrder) {
  test::EngineRun engine;
  ConversionRun& run = engine.run;
  Fill(run, {"a", "z"});
  run.Cursor = 2;
  for (const char* t : {"3", "2", "1"}) {
    InsertLineAt(run);
    run.Posting.SetLine(run.Cursor, t);
    run.Posting.SetFlags(run.Cursor, 8);
  }
  EXPECT_EQ(run.LineCount, 5);
  std::vector<std::string> got;
  for (int i = 1; i <= 5; ++i) got.push_back(run.Posting.Line(i));
  EXPECT_EQ(got, (std::vector<std::string>{"a", "1", "2", "3", "z"}));
}

TEST(LineBuffers, GrowPastNominalRoomWithoutLosingLines) {
  test::EngineRun engine;
  ConversionRun& run = engine.run;
  run.LineCount = 0;
  for (int i = 0; i < kBufferSlots + 50; ++i) {
    run.Cursor = 1;
    InsertLineAt(run);
    run.Posting.SetLine(1, std::to_string(i));
  }
  EXPECT_EQ(run.LineCount, kBufferSlots + 50);
  EXPECT_EQ(run.Posting.Line(1), std::to_string(kBufferSlots + 49));
  EXPECT_EQ(run.Posting.Line(kBufferSlots + 50), "0");
  EXPECT_EQ(run.Posting.Line(kBufferSlots + 51), "");
}

TEST(LineBuffers, OutputBufferGrowsAndClears) {
  test::EngineRun engine;
  ConversionRun& run = engine.run;
  for (int i = 1; i <= kBufferSlots + 10; ++i) run.Output.SetLine(i, "x");
  EXPECT_EQ(run.Output.Line(kBufferSlots + 10), "x");
  run.OutputLineCount = 99;
  ClearOutputBuffer(run);
  EXPECT_EQ(run.OutputLineCount, 1);
  EXPECT_EQ(run.Output.Line(1), "");
}

}  // namespace
}  // namespace lw
