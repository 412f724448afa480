#pragma once
// The OpenGL device of a benchmark: a small window on the benchmark's
// display and the device drawing into it.
#include <cstdio>
#include <memory>

#include "gl_device/gl_device.h"
#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/window_request.h"

namespace orvix::bench {

// Opens a size × size window and makes the device on its context; null,
// with the reason on stderr, when the window does not open.
inline std::unique_ptr<orvix::glrender::IGLDevice> OpenBenchDevice(
    orvix::glrender::IGLWindow& window, int size) {
  orvix::glrender::WindowRequest request;
  request.width = size;
  request.height = size;
  if (!window.Open("bench", &request, true, 0)) {
    std::fprintf(stderr, "no window\n");
    return nullptr;
  }
  return std::make_unique<orvix::glrender::IGLDevice>();
}

}  // namespace orvix::bench
