#pragma once
// What a test does when it cannot run here because a tool, a feature of the
// system or of the display is missing: on a developer's machine it is
// skipped; in a CI run it fails, because scripts/install-deps installs every
// tool and a CI machine that lacks a feature cannot show that the code under
// test works there. Shell scripts use the same rule from cannot_run.sh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace orvix::test {

// Whether this run is a CI run: "CI" set to anything but empty, "0" or
// "false" (.ci/run sets it).
inline bool runningUnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::strcmp(ci, "") != 0 && std::strcmp(ci, "0") != 0 &&
         std::strcmp(ci, "false") != 0;
}

}  // namespace orvix::test

// Ends the current test (or its SetUp) as one that cannot run here, giving
// the reason: skipped, or failed in a CI run.
#define ORVIX_TEST_CANNOT_RUN(reason)                                                             \
  do {                                                                                            \
    const std::string why = (reason);                                                             \
    if (::orvix::test::runningUnderCi()) GTEST_FAIL() << why << " (a CI run must run this test)"; \
    GTEST_SKIP() << why;                                                                          \
  } while (false)
