// ov_x_probe: what the X screen shows, as another program sees it.
//   ov_x_probe pixel X Y        prints the root window's pixel as RRGGBB
//   ov_x_probe shot FILE.png    saves the whole screen
//   ov_x_probe window TITLE     prints "x y width height" of the first
//                               mapped window with that title
//   ov_x_probe click X Y        moves the pointer there and clicks button 1
//   ov_x_probe drag X Y DX DY   presses at X Y, moves by DX DY, releases
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int pixel(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 1;
  std::printf("%06lx\n", XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return 0;
}

int shot(Display* display, const char* path) {
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, root, &attributes);
  XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return 1;
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return 1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) return 1;
  png_init_io(png, file);
  png_set_IHDR(png, info, attributes.width, attributes.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(attributes.width) * 3);
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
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
  return 0;
}

bool findWindow(Display* display, Window window, const char* title) {
  char* name = nullptr;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
      XFetchName(display, window, &name) && name != nullptr) {
    const bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match) {
      int x = 0, y = 0;
      Window child = 0;
      XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
      std::printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
      return true;
    }
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned index = 0; index < count && !found; ++index) found = findWindow(display, children[index], title);
  if (children != nullptr) XFree(children);
  return found;
}

void press(Display* display, bool down) {
  XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
  XSync(display, False);
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || argc < 3) return 2;
  const std::string command = argv[1];
  int result = 2;
  if (command == "pixel" && argc == 4) result = pixel(display, std::atoi(argv[2]), std::atoi(argv[3]));
  if (command == "shot") result = shot(display, argv[2]);
  if (command == "window") result = findWindow(display, DefaultRootWindow(display), argv[2]) ? 0 : 1;
  if ((command == "click" || command == "drag") && argc >= 4) {
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    press(display, true);
    if (command == "drag" && argc == 6) {
      for (int step = 1; step <= 10; ++step) {
        XTestFakeMotionEvent(display, -1, x + std::atoi(argv[4]) * step / 10, y + std::atoi(argv[5]) * step / 10,
                             CurrentTime);
        XSync(display, False);
      }
    }
    press(display, false);
    result = 0;
  }
  XCloseDisplay(display);
  return result;
}
