// Without a display the game goes on without the debugger. Runs before any
// test of this program opened the windows (or alone, as CTest runs it).
#include <cstdlib>

#include "ui_fixture.h"

namespace orvix::test {
namespace {

using NoDisplayTest = DebuggerTest;

TEST_F(NoDisplayTest, EnablingLogsAnErrorAndTheGameGoesOn) {
  if (dui::DebuggerUi::instance().started())
    GTEST_SKIP() << "the windows were opened by an earlier test";
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  EXPECT_TRUE(Run("EnableDebug(true)\nout = 'went on'\n"));
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  EXPECT_FALSE(BreakEngine::instance().enabled());
  EXPECT_EQ(Global("out"), "went on");
  EXPECT_EQ(
      CountLines(log_,
                 "[ScriptDebugger] cannot open the debugger's windows: there is no display.\r\n"),
      1);
  EXPECT_FALSE(dui::DebuggerUi::instance().started());
}

}  // namespace
}  // namespace orvix::test
