// ov_x_probe: what the X screen shows, as another program sees it.
//   ov_x_probe pixel X Y        prints the root window's pixel as RRGGBB
//   ov_x_probe shot FILE.png    saves the whole screen
//   ov_x_probe changed FILE.png X Y WIDTH HEIGHT TOLERANCE
//                               prints how many pixels of the area differ
//                               from the screenshot's by more than the
//                               tolerance in some channel
//   ov_x_probe holds RRGGBB X Y WIDTH HEIGHT
//                               succeeds when a pixel of the area lies
//                               within 24 of the colour in each channel
//   ov_x_probe window TITLE     prints "x y width height" of the first
//                               viewable window with that title
//   ov_x_probe move X Y         moves the pointer there
//   ov_x_probe click X Y        moves the pointer there and clicks button 1
//   ov_x_probe rightclick X Y   moves the pointer there and clicks button 3
//   ov_x_probe type TEXT        types printable ASCII text into the window
//                               that has the keyboard focus
//   ov_x_probe key NAME         presses and releases one key by its X name
//                               ("Return", "Tab", "BackSpace", ...)
//   ov_x_probe close TITLE      asks the innermost viewable window whose
//                               title begins with TITLE to close, as a
//                               window manager's close button does
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen_change.h"
#include "support/screen_reader.h"

int main(int argc, char** argv) {
  orvix::test::ScreenReader screen;
  if (!screen.open() || argc < 3) return 2;
  const std::string command = argv[1];
  if (command == "pixel" && argc == 4) {
    const int64_t value = screen.pixel(std::atoi(argv[2]), std::atoi(argv[3]));
    if (value < 0) return 1;
    std::printf("%06llx\n", static_cast<unsigned long long>(value));
    return 0;
  }
  if (command == "shot") return screen.savePng(argv[2]) ? 0 : 1;
  if (command == "changed" && argc == 8) {
    const orvix::test::ScreenRect area{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                                       std::atoi(argv[6])};
    const int64_t changed = orvix::test::ChangedPixels(screen, argv[2], area, std::atoi(argv[7]));
    if (changed < 0) return 1;
    std::printf("%lld\n", static_cast<long long>(changed));
    return 0;
  }
  if (command == "holds" && argc == 7) {
    const orvix::test::ScreenRect area{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                                       std::atoi(argv[6])};
    const auto colour = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 16));
    std::vector<uint32_t> pixels;
    if (!screen.area(area, pixels)) return 1;
    for (const uint32_t pixel : pixels) {
      bool near = true;
      for (const int shift : {16, 8, 0}) {
        const int d =
            static_cast<int>(pixel >> shift & 255) - static_cast<int>(colour >> shift & 255);
        near = near && d <= 24 && d >= -24;
      }
      if (near) return 0;
    }
    return 1;
  }
  if (command == "window") {
    orvix::test::ScreenRect rect;
    if (!screen.findWindow(argv[2], rect)) return 1;
    std::printf("%d %d %d %d\n", rect.x, rect.y, rect.width, rect.height);
    return 0;
  }
  if (command == "move" && argc == 4) {
    screen.moveTo(std::atoi(argv[2]), std::atoi(argv[3]));
    return 0;
  }
  if ((command == "click" || command == "rightclick") && argc == 4) {
    const unsigned int which = command == "click" ? 1 : 3;
    screen.moveTo(std::atoi(argv[2]), std::atoi(argv[3]));
    screen.button(which, true);
    screen.button(which, false);
    return 0;
  }
  if (command == "type" && argc == 3) return screen.type(argv[2]) ? 0 : 1;
  if (command == "key" && argc == 3) {
    const KeySym symbol = XStringToKeysym(argv[2]);
    return symbol != NoSymbol && screen.press(symbol) ? 0 : 1;
  }
  if (command == "close" && argc == 3) return screen.askToClose(argv[2]) ? 0 : 1;
  return 2;
}
