// Ending a run: when no run is open, and when the ending itself fails.
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "run/run_end.h"
#include "tests/run/run_fixture.h"

namespace lw::test {
namespace {

class RunEnd : public RunTest {};

TEST_F(RunEnd, FinishingWithoutARunReportsNothing) {
  FinishConversion(run);
  EXPECT_TRUE(port.messages.empty());
  EXPECT_TRUE(port.dialogs.empty());
  EXPECT_FALSE(run.InFile.IsOpen());
  EXPECT_EQ(port.calls.back(), "EnableFileCommands");
}

TEST_F(RunEnd, AFailureWhileEndingStillEndsTheRunAndClosesItsFiles) {
  struct Case {
    const char* name;
    bool std_failure;  // std::exception: reported; anything else: passed on
  };
  for (const Case& c : {Case{"std::exception", true}, Case{"other exception", false}}) {
    SCOPED_TRACE(c.name);
    port = ScriptedPort();
    ::unlink(Path("out.txt").c_str());
    port.edit_recipe_checked = true;
    PrepareRun(RecipePosting("APPLE CRUMBLE") + "========\r\n" + RecipePosting("BERRY TART") +
               "========\r\n");
    StartConversion(run);
    ASSERT_FALSE(port.completed);
    ASSERT_TRUE(run.InFile.IsOpen());

    bool armed = true;
    port.on_pump = [&] {
      if (!armed) return;
      armed = false;
      if (c.std_failure) throw std::runtime_error("lost the window");
      throw 42;
    };
    if (c.std_failure) {
      EXPECT_NO_THROW(FinishConversion(run));
    } else {
      EXPECT_THROW(FinishConversion(run), int);
    }
    EXPECT_TRUE(port.completed);
    EXPECT_FALSE(run.InFile.IsOpen());
    EXPECT_FALSE(run.OutFile.IsOpen());
    if (c.std_failure) {
      // The user learns that the run did not end cleanly, and why.
      ASSERT_EQ(port.messages.size(), 1u);
      EXPECT_EQ(port.messages[0].title, msg::kRunEndErrorTitle);
      EXPECT_NE(port.messages[0].prompt.find("lost the window"), std::string::npos)
          << port.messages[0].prompt;
    } else {
      EXPECT_TRUE(port.messages.empty());
    }
  }
}

}  // namespace
}  // namespace lw::test
