// The figure in a dialog's 3D view, read off the screen: the view's pixels
// that the figure's grey lights (far from the windows' navy, the views'
// clear colour) in the frame the device drew, and per column in the frame
// the X server shows, with the columns' sum and their difference between
// two frames (a turned figure covers other columns).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "screen_gui_fixture.h"

namespace dialog_screen {

struct ViewArea {
  int left;
  int top;
  int width;
  int height;
};

inline bool FigureGrey(int red, int green) { return red > 60 && green > 60; }

// The lit pixels of the area in the device's colour buffer (rows bottom up).
inline int DrawnFigurePixels(orvix::glrender::IGLDevice& device, const ViewArea& area) {
  std::vector<uint8_t> drawn(static_cast<size_t>(orvix::test::kScreenWidth) *
                             orvix::test::kScreenHeight * 4);
  EXPECT_TRUE(device.ReadColorBuffer(0, 0, orvix::test::kScreenWidth, orvix::test::kScreenHeight,
                                     static_cast<orvix::glrender::PixelFormat>(0),
                                     static_cast<orvix::glrender::PixelType>(5), drawn.data()));
  int lit = 0;
  for (int y = area.top; y < area.top + area.height; ++y)
    for (int x = area.left; x < area.left + area.width; ++x) {
      const uint8_t* p = &drawn[(static_cast<size_t>(orvix::test::kScreenHeight - 1 - y) *
                                     orvix::test::kScreenWidth +
                                 x) *
                                4];
      lit += FigureGrey(p[0], p[1]);
    }
  return lit;
}

// How many of the area's pixels in each column the figure covers in the
// shown frame (0xRRGGBB per pixel, rows top down), 4 pixels in from its
// edges.
inline std::vector<int> ShownFigureColumns(const std::vector<uint32_t>& shown,
                                           const ViewArea& area) {
  std::vector<int> columns;
  for (int x = area.left + 4; x < area.left + area.width - 4; ++x) {
    int lit = 0;
    for (int y = area.top + 4; y < area.top + area.height - 4; ++y) {
      const uint32_t pixel = shown[static_cast<size_t>(y) * orvix::test::kScreenWidth + x];
      lit += FigureGrey(static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF));
    }
    columns.push_back(lit);
  }
  return columns;
}

inline int ColumnTotal(const std::vector<int>& columns) {
  int sum = 0;
  for (int lit : columns) sum += lit;
  return sum;
}

inline int ColumnDifference(const std::vector<int>& a, const std::vector<int>& b) {
  int sum = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) sum += std::abs(a[i] - b[i]);
  return sum;
}

}  // namespace dialog_screen
