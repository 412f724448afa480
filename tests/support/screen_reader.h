#pragma once
// The X screen as another program sees it: windows by title, pixels of the
// root window, pointer, buttons, wheel and keys through XTest, and a
// screenshot as PNG.
// The launcher's screen tests and the screen probe of scripts/run use it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace orvix::test {

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class ScreenReader {
 public:
  ScreenReader() = default;
  ~ScreenReader() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  // Connects to the display DISPLAY names; true when connected.
  bool open() {
    if (display_ == nullptr) {
      // Other programs' windows come and go while the tree is walked: a
      // window gone between listing and reading is skipped (the call fails)
      // instead of Xlib's default handler ending the test.
      XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
      display_ = XOpenDisplay(nullptr);
    }
    return display_ != nullptr;
  }

  // The first viewable window with the title, in root coordinates.
  bool findWindow(const char* title, ScreenRect& out) {
    return find(DefaultRootWindow(display_), title, out);
  }

  // 0xRRGGBB at a root point, -1 when it cannot be read.
  int64_t pixel(int x, int y) {
    XSync(display_, False);
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    const int64_t value = static_cast<int64_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return value;
  }

  // The root window's pixels in an area as 0xRRGGBB, row by row; false
  // when the area cannot be read (empty or off the screen).
  bool area(const ScreenRect& rect, std::vector<uint32_t>& out) {
    if (rect.width <= 0 || rect.height <= 0) return false;
    XSync(display_, False);
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), rect.x, rect.y, rect.width,
                              rect.height, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    out.resize(static_cast<size_t>(rect.width) * rect.height);
    for (int y = 0; y < rect.height; ++y)
      for (int x = 0; x < rect.width; ++x)
        out[static_cast<size_t>(y) * rect.width + x] =
            static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return true;
  }

  void screenSize(int& width, int& height) {
    width = DisplayWidth(display_, DefaultScreen(display_));
    height = DisplayHeight(display_, DefaultScreen(display_));
  }

  // The suites of a program share one display, and the pointer stays where
  // the last test left it: a test's first move to that same point would
  // make no motion at all. This puts the pointer on the screen's far
  // corner, off the window; false when the window covers that corner.
  bool parkPointerOff(const ScreenRect& window) {
    int width = 0, height = 0;
    screenSize(width, height);
    if (window.x + window.width >= width && window.y + window.height >= height) return false;
    moveTo(width - 1, height - 1);
    return true;
  }

  void moveTo(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
  }
  void button(bool down) {
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XSync(display_, False);
  }
  // X button numbers: 1 left, 2 middle, 3 right, 4 wheel up, 5 wheel down.
  void button(unsigned int which, bool down) {
    XTestFakeButtonEvent(display_, which, down ? True : False, CurrentTime);
    XSync(display_, False);
  }
  // Whole wheel notches: positive turns away from the user (button 4).
  void wheel(int notches) {
    const unsigned int which = notches > 0 ? 4 : 5;
    for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) {
      button(which, true);
      button(which, false);
    }
  }
  // Presses or releases the key of the keysym (XK_a, XK_Tab, ...); false
  // when the keyboard has no such key.
  bool key(KeySym symbol, bool down) {
    const KeyCode code = XKeysymToKeycode(display_, symbol);
    if (code == 0) return false;
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XSync(display_, False);
    return true;
  }
  // Presses and releases the key of the symbol, with Shift held when the
  // symbol lies on the key's shifted level. False when the keyboard has no
  // such key.
  bool press(KeySym symbol) {
    const KeyCode code = XKeysymToKeycode(display_, symbol);
    if (code == 0) return false;
    int perCode = 0;
    KeySym* levels = XGetKeyboardMapping(display_, code, 1, &perCode);
    const bool shifted =
        levels != nullptr && perCode > 1 && levels[0] != symbol && levels[1] == symbol;
    if (levels != nullptr) XFree(levels);
    if (shifted && !key(XK_Shift_L, true)) return false;
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (shifted) key(XK_Shift_L, false);
    XSync(display_, False);
    return true;
  }
  // Types printable ASCII text key by key; false at the first character
  // that is not printable ASCII or has no key.
  bool type(const std::string& text) {
    for (char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      // Printable ASCII characters are their own Latin-1 key symbols.
      if (byte < 0x20 || byte > 0x7e || !press(static_cast<KeySym>(byte))) return false;
    }
    return true;
  }
  // True when no other client holds the pointer (a window move in
  // progress holds it until its button is released).
  bool pointerFree() {
    const int result = XGrabPointer(display_, DefaultRootWindow(display_), False, 0, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess) XUngrabPointer(display_, CurrentTime);
    XSync(display_, False);
    return result == GrabSuccess;
  }

  // Asks the innermost viewable window whose title begins with the text to
  // close, as a window manager's close button does: the window protocols'
  // WM_DELETE_WINDOW message. False when no such window shows.
  bool askToClose(const char* titleStart) {
    Window window = 0;
    return findStarting(DefaultRootWindow(display_), titleStart, window) &&
           askWindowToClose(window);
  }
  // The same request to one window.
  bool askWindowToClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
    return sent != 0;
  }

  bool savePng(const std::string& path) {
    if (display_ == nullptr) return false;
    int width = 0, height = 0;
    screenSize(width, height);
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
      XDestroyImage(image);
      return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned long value = XGetPixel(image, x, y);
        row[x * 3] = static_cast<png_byte>(value >> 16);
        row[x * 3 + 1] = static_cast<png_byte>(value >> 8);
        row[x * 3 + 2] = static_cast<png_byte>(value);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    XDestroyImage(image);
    return true;
  }

 private:
  bool find(Window window, const char* title, ScreenRect& out) {
    XWindowAttributes attributes{};
    char* name = nullptr;
    if (XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable &&
        XFetchName(display_, window, &name) && name != nullptr) {
      const bool match = std::strcmp(name, title) == 0;
      XFree(name);
      if (match) {
        Window child = 0;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &out.x, &out.y,
                              &child);
        out.width = attributes.width;
        out.height = attributes.height;
        return true;
      }
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned index = 0; index < count && !found; ++index)
      found = find(children[index], title, out);
    if (children != nullptr) XFree(children);
    return found;
  }

  // The innermost match: an embedded window's frame may carry the title of
  // the window it holds.
  bool findStarting(Window window, const char* titleStart, Window& out) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    bool found = false;
    if (XQueryTree(display_, window, &root, &parent, &children, &count)) {
      for (unsigned index = 0; index < count && !found; ++index)
        found = findStarting(children[index], titleStart, out);
      if (children != nullptr) XFree(children);
    }
    if (found) return true;
    XWindowAttributes attributes{};
    char* name = nullptr;
    if (!XGetWindowAttributes(display_, window, &attributes) ||
        attributes.map_state != IsViewable || !XFetchName(display_, window, &name) ||
        name == nullptr)
      return false;
    found = std::strncmp(name, titleStart, std::strlen(titleStart)) == 0;
    XFree(name);
    if (found) out = window;
    return found;
  }

  Display* display_ = nullptr;
};

}  // namespace orvix::test
