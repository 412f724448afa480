#pragma once
// The world benchmark's side of the X server: the login typed into the
// client's window, and Enter on the role list. Apart from the launcher's
// harness, since X11's macros break the GoogleTest headers that the
// harness includes.
#include "window_frame_rate.h"

namespace orvix::bench {

// Types the account, Tab, the password and Enter at the middle of the
// window (the keys go to the window under the pointer), then rests the
// pointer off it. False when the display or the window is not there.
bool TypeLogin(XWindowId window, const char* account, const char* password);

// Enter at the middle of the window, the pointer then off it.
bool PressEnter(XWindowId window);

}  // namespace orvix::bench
