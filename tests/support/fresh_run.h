#pragma once
// A test that must meet the process as it starts (the first call of a
// once-per-process registration, no thread that an earlier test started)
// runs its body in a fresh run of this program that runs that test alone,
// so that it passes whatever ran before it in this process:
//
//   TEST(Suite, Name) {
//     if (!orvix::test::inFreshRunOfThisTest()) return;
//     ...  // the test, as the first of its process
//   }
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/paths.h"
#include "support/run_program.h"

namespace orvix::test {

// Holds the name of the test the fresh run is for.
constexpr const char* kFreshRunVariable = "ORVIX_TEST_FRESH_RUN";

// The running test's full name, "Suite.Name".
inline std::string runningTestName() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return test == nullptr ? "" : std::string(test->test_suite_name()) + "." + test->name();
}

// True in the fresh run of the running test, where its body goes on. In any
// other run it runs the test alone in a fresh process of this program,
// expects it to pass there and returns false; the caller then returns.
inline bool inFreshRunOfThisTest() {
  const std::string name = runningTestName();
  const char* freshFor = std::getenv(kFreshRunVariable);
  if (freshFor != nullptr && name == freshFor) return true;
  // No report file of its own: it would replace this run's.
  const RunResult run = runWithEnvironment({platform::programPath(), "--gtest_filter=" + name},
                                           {{kFreshRunVariable, name}, {"GTEST_OUTPUT", ""}});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << run.output;
  return false;
}

}  // namespace orvix::test
