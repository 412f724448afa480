// Keys typed through XTest at the middle of the client's window.
#include "world_entry_keys.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <functional>

#include "support/screen_reader.h"

namespace orvix::bench {
namespace {

// Runs the keys with the pointer on the window's middle, and moves it off.
bool atWindowMiddle(XWindowId window, const std::function<bool(orvix::test::ScreenReader&)>& keys) {
  Display* display = XOpenDisplay(nullptr);
  orvix::test::ScreenReader input;
  int x = 0, y = 0;
  Window child = 0;
  bool done =
      display != nullptr && window != 0 && input.open() &&
      XTranslateCoordinates(display, window, DefaultRootWindow(display), 320, 240, &x, &y, &child);
  if (done) {
    input.moveTo(x, y);
    done = keys(input);
    input.moveTo(0, 0);
  }
  if (display != nullptr) XCloseDisplay(display);
  return done;
}

}  // namespace

bool TypeLogin(XWindowId window, const char* account, const char* password) {
  return atWindowMiddle(window, [&](orvix::test::ScreenReader& input) {
    return input.type(account) && input.press(XK_Tab) && input.type(password) &&
           input.press(XK_Return);
  });
}

bool PressEnter(XWindowId window) {
  return atWindowMiddle(window,
                        [](orvix::test::ScreenReader& input) { return input.press(XK_Return); });
}

}  // namespace orvix::bench
