#pragma once
// A plain X window of another connection, standing for a foreign program's
// window that a render window is embedded in.
#include <X11/Xlib.h>

namespace orvix::test {

class XHostWindow {
 public:
  XHostWindow(int width, int height) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    window_ =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, width, height, 0, 0, 0);
    XMapWindow(display_, window_);
    XSync(display_, False);
  }
  ~XHostWindow() {
    if (display_ == nullptr) return;
    destroy();
    XCloseDisplay(display_);
  }
  XHostWindow(const XHostWindow&) = delete;
  XHostWindow& operator=(const XHostWindow&) = delete;

  unsigned long id() const { return window_; }
  // Resizes the window; done when it returns.
  void resize(int width, int height) {
    XResizeWindow(display_, window_, width, height);
    XSync(display_, False);
  }
  // Moves and resizes the window; done when it returns.
  void place(int x, int y, int width, int height) {
    XMoveResizeWindow(display_, window_, x, y, width, height);
    XSync(display_, False);
  }
  // Destroys the window (and with it any embedded child); done when it returns.
  void destroy() {
    if (window_ == 0) return;
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    window_ = 0;
  }

 private:
  Display* display_ = nullptr;
  unsigned long window_ = 0;
};

}  // namespace orvix::test
