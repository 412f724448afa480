// The watchdog that client connection tests keep: quiet when the test ends
// in time, and a report of every thread's stack followed by an abort when
// it does not.
#include "support/hang_watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

// Kept out of line and followed by a store so that the report has this
// frame to name in every build type.
[[gnu::noinline]] void WaitsInANamedFunction(const std::shared_future<void>& kept) {
  kept.wait();
  static volatile int returned = 0;
  returned = 1;
}

TEST(HangWatchdogDeathTest, AHungTestPrintsEveryThreadAndAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        std::promise<void> never;
        const std::shared_future<void> kept = never.get_future().share();
        std::thread blocked([kept] { kept.wait(); });
        orvix::test::HangWatchdog watchdog(std::chrono::seconds(1));
        kept.wait();
      },
      "hang watchdog: still running after 1 s.*-- thread [0-9]+");
}

// With or without a sanitizer's stack printer, a blocked thread's stack
// shows where it waits.
TEST(HangWatchdogDeathTest, TheReportNamesTheFunctionABlockedThreadWaitsIn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        std::promise<void> never;
        const std::shared_future<void> kept = never.get_future().share();
        std::thread blocked([kept] { WaitsInANamedFunction(kept); });
        orvix::test::HangWatchdog watchdog(std::chrono::seconds(1));
        kept.wait();
      },
      "-- thread [0-9]+.*WaitsInANamedFunction");
}

TEST(HangWatchdogDeathTest, ATestThatEndsInTimeStopsItQuietly) {
  for (int round = 0; round < 3; ++round) orvix::test::HangWatchdog watchdog;
  SUCCEED();
}

}  // namespace
