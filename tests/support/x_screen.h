#pragma once
// Reads what an X window shows on the screen, the way another program would:
// on a connection of its own, with XGetImage.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

namespace orvix::test {

// The pixel at (x, y) of the X window as 0xRRGGBB, or -1 when it cannot be
// read (no such window, or the point is outside it).
inline int64_t screenPixel(unsigned long xWindow, int x, int y) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return -1;
  XSync(display, False);
  XImage* image = XGetImage(display, xWindow, x, y, 1, 1, AllPlanes, ZPixmap);
  int64_t pixel = -1;
  if (image != nullptr) {
    pixel = static_cast<int64_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return pixel;
}

}  // namespace orvix::test
