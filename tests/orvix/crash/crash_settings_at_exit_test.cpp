// The crash settings stay readable while the process ends: a thread that
// starts during the exit handlers (a connection's send thread when start-up
// gives up) still enables its crash handling with them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "orvix/kernel/exception_handler.h"

namespace {

TEST(CrashSettingsAtExit, TheReporterPathOutlivesTheExitHandlers) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // Registered before the path is first set, so it runs after
        // anything that the first use registers for the end.
        std::atexit([] {
          std::fprintf(stderr, "reporter %zu\n",
                       std::strlen(orvix::kernel::GetCrashReporterPath()));
        });
        orvix::kernel::SetCrashReporterPath("/opt/game/orvix-crash-reporter");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "reporter 30");
}

}  // namespace
