// The login typed through XTest and the role's figure read back from the window.
#include "role_list_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <thread>

#include "support/screen_reader.h"

namespace orvix::bench {
namespace {

using Clock = std::chrono::steady_clock;

bool near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > 3 || d < -3) return false;
  }
  return true;
}

// Rows of the figure's colour in the window's middle column.
int figureRows(Display* display, Window window, uint32_t colour) {
  XImage* image = XGetImage(display, window, 320, 0, 1, 480, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  int rows = 0;
  for (int y = 0; y < 480; ++y)
    rows += near(static_cast<uint32_t>(XGetPixel(image, 0, y) & 0xFFFFFF), colour);
  XDestroyImage(image);
  return rows;
}

}  // namespace

double TypeLoginAndTimeFigure(XWindowId window, const TypedLogin& login,
                              const std::function<bool()>& ready, Clock::time_point end) {
  Display* display = XOpenDisplay(nullptr);
  orvix::test::ScreenReader keys;
  while (Clock::now() < end && !ready()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  double taken = -1;
  int x = 0, y = 0;
  Window child = 0;
  if (display != nullptr && window != 0 && keys.open() && ready() &&
      XTranslateCoordinates(display, window, DefaultRootWindow(display), 320, 240, &x, &y,
                            &child)) {
    // The login dialog takes its input once its first frames are drawn.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    keys.moveTo(x, y);
    keys.type(login.account);
    keys.press(XK_Tab);
    keys.type(login.password);
    const auto pressed = Clock::now();
    keys.press(XK_Return);
    // The keys went to the window under the pointer; now it rests off the
    // window, so that the cursor hides nothing.
    keys.moveTo(0, 0);
    while (Clock::now() < end && figureRows(display, window, login.figureColour) < 10) {
    }
    if (figureRows(display, window, login.figureColour) >= 10)
      taken = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
  }
  if (display != nullptr) XCloseDisplay(display);
  return taken;
}

}  // namespace orvix::bench
