#pragma once
// The role list benchmark's side of the X server: the login typed into the
// client's window and the wait for the chosen role's figure. Apart from the
// launcher's harness, since X11's macros break the GoogleTest headers that
// the harness includes.
#include <chrono>
#include <cstdint>
#include <functional>

#include "window_frame_rate.h"

namespace orvix::bench {

struct TypedLogin {
  const char* account;
  const char* password;
  uint32_t figureColour;  // 0xRRGGBB of the figure in the window's middle column
};

// Once ready() holds (asked until the end), types the account, Tab, the
// password and Enter at the middle of the window and waits for at least ten
// rows of the figure's colour in its middle column. Milliseconds from Enter
// to that picture; negative when the display, the window, readiness or the
// figure did not come before the end.
double TypeLoginAndTimeFigure(XWindowId window, const TypedLogin& login,
                              const std::function<bool()>& ready,
                              std::chrono::steady_clock::time_point end);

}  // namespace orvix::bench
