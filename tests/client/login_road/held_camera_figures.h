// The sample world's figures under the camera that the world's screen
// tests hold: the colours of a figure and of the ground, the window column
// and row where a point shows, and the figure's rows in a column (outside the user
// portrait's picture of the user's own figure).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "support/login_dialog_places.h"

namespace login_road_figures {

// The sample's figure skin (figure.png) and its ground, a flat square on
// y = 0 around the stand-in's spawn point.
inline constexpr uint32_t kFigureColour = 0xC83C3C;
inline constexpr uint32_t kGroundColour = 0x508C3C;

// The window column (continuous, from the left) where a point shows under
// the held camera: the entry's first preset looks along x at the spawn
// point's feet from 5.94 behind and 4.2 above, with a vertical field of 45
// degrees in the 640 x 480 window, whose columns grow with z (320 at z =
// 10).
inline double HeldCameraColumn(double x, double y, double z) {
  const double eyeX = 10 - 5.94, eyeY = 4.2, reach = std::hypot(5.94, 4.2);
  const double depth = ((x - eyeX) * 5.94 - (y - eyeY) * 4.2) / reach;
  return 320 + 240 / std::tan(std::acos(-1.0) / 8) * (z - 10) / depth;
}

// The window row (from the top) where a point at height y and x shows
// under the held camera (the columns grow with z, so the row does not
// depend on it).
inline int HeldCameraRow(double x, double y) {
  const double eyeX = 10 - 5.94, eyeY = 4.2, reach = std::hypot(5.94, 4.2);
  const double depth = ((x - eyeX) * 5.94 - (y - eyeY) * 4.2) / reach;
  const double up = ((x - eyeX) * 4.2 + (y - eyeY) * 5.94) / reach;
  return static_cast<int>(std::lround(240 - 240 / std::tan(std::acos(-1.0) / 8) * up / depth));
}

// The middle column of a figure standing at (x, z): its body's middle
// height above the ground.
inline int FigureColumn(float x, float z) {
  return static_cast<int>(std::lround(HeldCameraColumn(x, 0.9, z)));
}

// The user portrait's live picture (gui/portraituser.xml: 36 x 36 at 2, 2
// of the portrait at 192, 38) shows the user's own figure over the world:
// no figure of the world is read through it.
inline bool OverThePortraitPicture(int x, int y) {
  return x >= 194 && x < 230 && y >= 40 && y < 76;
}

// The rows of the figure's colour (the sample's, or another) in column x,
// outside the portrait's picture, as a mismatch when fewer than ten.
inline std::string FigureColumnMismatch(const orvix::test::PixelAt& pixel, int x, int height,
                                        uint32_t colour = kFigureColour) {
  int rows = 0;
  for (int y = 0; y < height; ++y)
    rows += !OverThePortraitPicture(x, y) && orvix::test::NearColour(pixel(x, y), colour) ? 1 : 0;
  if (rows >= 10) return std::string();
  return "the figure's colour on " + std::to_string(rows) + " rows of column " + std::to_string(x) +
         "\n";
}

}  // namespace login_road_figures
