#pragma once
// The X display of a test program (its own Xvfb when DISPLAY is unset, see
// x_display_server.h), with the window system started once per program.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/video.h"
#include "support/x_display_server.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVIX_TESTS_UNDER_ASAN 1
#endif
#endif
#if !defined(ORVIX_TESTS_UNDER_ASAN) && defined(__SANITIZE_ADDRESS__)
#define ORVIX_TESTS_UNDER_ASAN 1
#endif
#ifndef ORVIX_TESTS_UNDER_ASAN
#define ORVIX_TESTS_UNDER_ASAN 0
#endif
#if ORVIX_TESTS_UNDER_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace orvix::test {

// The leak check runs once the tests are done, while the display and the
// GL driver's threads are still idle: at exit the driver takes its threads
// down while LeakSanitizer stops every thread to scan them, and its tracer
// was seen to crash there (signal 11 at a small address). The check runs
// once per process, so the exit-time one is then skipped.
inline void checkLeaksNow() {
#if ORVIX_TESTS_UNDER_ASAN
  __lsan_do_leak_check();
#endif
}

class XDisplayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server_.start(&error)) << error;
    ASSERT_TRUE(platform::window::initialiseVideo(&error)) << error;
  }
  void TearDown() override {
    checkLeaksNow();
    server_.stop();
  }

 private:
  XDisplayServer server_;
};

}  // namespace orvix::test
