#pragma once
// A window's whole picture as another program reads it (one XGetImage on a
// connection of its own), checked by a test's function until it finds
// nothing wrong or the time is up; and the window's middle on the screen,
// for XTest input at the window's own points.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/login_dialog_places.h"

namespace orvix::test {

class WindowPicture {
 public:
  WindowPicture() : display_(XOpenDisplay(nullptr)) {}
  ~WindowPicture() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;
  bool open() const { return display_ != nullptr; }

  // The window's pixels as 0xRRGGBB, row by row, with its size; false
  // when the window cannot be read.
  bool read(unsigned long window, std::vector<uint32_t>& pixels, int& width, int& height) {
    XWindowAttributes attributes{};
    if (display_ == nullptr || XGetWindowAttributes(display_, window, &attributes) == 0)
      return false;
    XImage* image =
        XGetImage(display_, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    width = attributes.width;
    height = attributes.height;
    pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        pixels[static_cast<size_t>(y) * width + x] = XGetPixel(image, x, y) & 0xFFFFFF;
    XDestroyImage(image);
    return true;
  }

  // What a check of the picture finds wrong ("" for nothing); the window
  // is read again every 100 ms until the check finds nothing or the time
  // is up, and the last finding is returned.
  using Check = std::function<std::string(const PixelAt& pixel, int width, int height)>;
  std::string await(unsigned long window, int timeoutMs, const Check& check) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string wrong;
    std::vector<uint32_t> pixels;
    do {
      int width = 0, height = 0;
      if (!read(window, pixels, width, height)) {
        wrong = "the window cannot be read\n";
      } else {
        const PixelAt at = [&](int x, int y) -> uint32_t {
          if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
          return pixels[static_cast<size_t>(y) * width + x];
        };
        wrong = check(at, width, height);
        if (wrong.empty()) return wrong;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return wrong;
  }

  // The screen point of the window's point (x, y); false when the window
  // cannot be read.
  bool onScreen(unsigned long window, int x, int y, int& screenX, int& screenY) {
    ::Window child = 0;
    return display_ != nullptr &&
           XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &screenX,
                                 &screenY, &child) != 0;
  }

 private:
  Display* display_;
};

}  // namespace orvix::test
