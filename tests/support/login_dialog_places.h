#pragma once
// The sample's login dialog as it shows on the screen: its frame, its two
// edits and its two buttons at the places data/client-sample/gui/login.xml
// gives them (the frame at (160, 140) of the client's window, anchored to
// its top left corner whatever the window's size), each filled with the
// inside colour of its picture (data/client-sample/manifest.txt), and its
// labels with their captions. The client's screen checks and the test of
// scripts/run read pictures with it.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvix::test {

struct LoginDialogPart {
  const char* name;
  int x, y, width, height;  // in the client's window
  uint32_t fill;            // 0xRRGGBB
};

inline const std::vector<LoginDialogPart>& LoginDialogParts() {
  static const std::vector<LoginDialogPart> parts = {
      {"frame", 160, 140, 320, 200, 0x283848},        {"account edit", 270, 184, 190, 20, 0x101820},
      {"password edit", 270, 212, 190, 20, 0x101820}, {"login button", 200, 272, 96, 24, 0x305070},
      {"exit button", 344, 272, 96, 24, 0x305070},
  };
  return parts;
}

// The labels of the dialog with a caption shown at once, at their places
// in the client's window; their captions are drawn in the caption colour
// (login.xml) on the frame's fill.
struct LoginDialogLabel {
  const char* name;
  int x, y, width, height;  // in the client's window
};

inline const std::vector<LoginDialogLabel>& LoginDialogLabels() {
  static const std::vector<LoginDialogLabel> labels = {
      {"title", 180, 152, 280, 20},
      {"account label", 180, 184, 80, 20},
      {"password label", 180, 212, 80, 20},
      {"version label", 330, 320, 140, 16},
  };
  return labels;
}

constexpr uint32_t kLoginCaptionColour = 0xF0E0B0;

// Within tolerance of each channel.
inline bool NearColour(uint32_t pixel, uint32_t colour, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>(pixel >> shift & 0xFF),
              b = static_cast<int>(colour >> shift & 0xFF);
    if (a - b > tolerance || b - a > tolerance) return false;
  }
  return true;
}

// Within 3 of each channel: the pictures are drawn through the texture's
// filtering.
inline bool NearColour(uint32_t pixel, uint32_t colour) { return NearColour(pixel, colour, 3); }

// 0xRRGGBB of a point of the picture; any value above 0xFFFFFF outside it.
using PixelAt = std::function<uint32_t(int x, int y)>;

// What differs from the dialog drawn in the client's window of width x
// height, its corner at (originX, originY) of the picture: "" when the fill
// of every part covers most of its place and reaches its four edges
// (within 3 pixels: the pictures' one-pixel border) and no further, and the
// window shows nothing but its cleared background (the colour of its far
// corner) outside the frame; else one line a part with where its fill
// lies, and one with what lies outside the frame.
inline std::string LoginDialogMismatch(const PixelAt& pixel, int originX, int originY, int width,
                                       int height) {
  constexpr int kAround = 8, kEdge = 3;
  std::string wrong;
  for (const LoginDialogPart& part : LoginDialogParts()) {
    int count = 0, left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    for (int y = part.y - kAround; y < part.y + part.height + kAround; ++y)
      for (int x = part.x - kAround; x < part.x + part.width + kAround; ++x) {
        if (!NearColour(pixel(originX + x, originY + y), part.fill)) continue;
        ++count;
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
    const auto within = [](int a, int b) { return a - b <= kEdge && b - a <= kEdge; };
    const bool placed = count * 10 >= part.width * part.height * 6 && within(left, part.x) &&
                        within(top, part.y) && within(right, part.x + part.width) &&
                        within(bottom, part.y + part.height);
    if (placed) continue;
    wrong += std::string(part.name) + " at " + std::to_string(part.x) + "," +
             std::to_string(part.y) + " " + std::to_string(part.width) + "x" +
             std::to_string(part.height) + ": " + std::to_string(count) + " pixels of its fill";
    if (count > 0)
      wrong += " at " + std::to_string(left) + "," + std::to_string(top) + " " +
               std::to_string(right - left) + "x" + std::to_string(bottom - top);
    wrong += "\n";
  }
  const LoginDialogPart& frame = LoginDialogParts().front();
  const uint32_t clear = pixel(originX + width - 1, originY + height - 1);
  int stray = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (x >= frame.x - kAround && x < frame.x + frame.width + kAround && y >= frame.y - kAround &&
          y < frame.y + frame.height + kAround)
        continue;
      if (NearColour(pixel(originX + x, originY + y), clear)) continue;
      ++stray;
      left = std::min(left, x), right = std::max(right, x + 1);
      top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
  if (stray > 0)
    wrong += "outside the frame: " + std::to_string(stray) +
             " pixels other than the background at " + std::to_string(left) + "," +
             std::to_string(top) + " " + std::to_string(right - left) + "x" +
             std::to_string(bottom - top) + "\n";
  return wrong;
}

// What differs from the labels' captions in the client's window, its
// corner at (originX, originY) of the picture: "" when the place of every
// label shows glyphs of the caption colour (within 24 of each channel: the
// glyphs' edges are blended with the fill; a dozen pixels at least) on the
// frame's fill, which keeps at least half of the place; else one line a
// label with what its place holds. A label drawn as a box of one colour,
// or a caption that is not drawn, fails.
inline std::string LoginCaptionMismatch(const PixelAt& pixel, int originX, int originY) {
  constexpr int kCaptionPixels = 12;
  const uint32_t fill = LoginDialogParts().front().fill;
  std::string wrong;
  for (const LoginDialogLabel& label : LoginDialogLabels()) {
    int caption = 0, background = 0;
    for (int y = label.y; y < label.y + label.height; ++y)
      for (int x = label.x; x < label.x + label.width; ++x) {
        const uint32_t value = pixel(originX + x, originY + y);
        if (NearColour(value, kLoginCaptionColour, 24))
          ++caption;
        else if (NearColour(value, fill))
          ++background;
      }
    if (caption >= kCaptionPixels && background * 2 >= label.width * label.height) continue;
    wrong += std::string(label.name) + " at " + std::to_string(label.x) + "," +
             std::to_string(label.y) + " " + std::to_string(label.width) + "x" +
             std::to_string(label.height) + ": " + std::to_string(caption) +
             " pixels of the caption colour, " + std::to_string(background) +
             " of the frame's fill\n";
  }
  return wrong;
}

}  // namespace orvix::test
