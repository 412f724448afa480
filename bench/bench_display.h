#pragma once
// The X display of a benchmark that opens windows: its own Xvfb when DISPLAY
// is unset, and the window system started on it.
#include <cstdio>
#include <string>

#include "platform/window/video.h"
#include "support/x_display_server.h"

namespace orvix::bench {

// False, with the reason on stderr, when there is no display to draw on.
inline bool StartDisplay(orvix::test::XDisplayServer& server) {
  std::string error;
  if (server.start(&error) && platform::window::initialiseVideo(&error)) return true;
  std::fprintf(stderr, "no display: %s\n", error.c_str());
  return false;
}

}  // namespace orvix::bench
