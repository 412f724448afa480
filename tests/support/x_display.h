#pragma once
// The X display of a test program (its own Xvfb when DISPLAY is unset, see
// x_display_server.h), with the window system started once per program.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/video.h"
#include "support/x_display_server.h"

namespace orvix::test {

class XDisplayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server_.start(&error)) << error;
    ASSERT_TRUE(platform::window::initialiseVideo(&error)) << error;
  }
  void TearDown() override { server_.stop(); }

 private:
  XDisplayServer server_;
};

}  // namespace orvix::test
