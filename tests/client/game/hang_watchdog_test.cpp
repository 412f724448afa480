// The watchdog that client connection tests keep: quiet when the test ends
// in time, and a report of every thread's stack followed by an abort when
// it does not.
#include "support/hang_watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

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

TEST(HangWatchdogDeathTest, ATestThatEndsInTimeStopsItQuietly) {
  for (int round = 0; round < 3; ++round) orvix::test::HangWatchdog watchdog;
  SUCCEED();
}

}  // namespace
