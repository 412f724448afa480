// The showcase valley's figures under its level's fixed view: where a
// point of the world shows in the 640 x 480 window, the window's box of a
// figure standing at a place, and the colours of the coats its others
// wear (sample_avatar_coats.cpp), told apart from the valley's grass,
// path, sand, water, sky and fire.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "support/login_dialog_places.h"

namespace valley_view_figures {

// The view of valley.3sg: the eye at (10, 5.7, 4.06) looking at
// (10, 1.5, 10) with a vertical field of 45 degrees; along z, so that the
// window's columns grow as x falls and its rows as the point nears the eye
// or sinks.
struct WindowPoint {
  double column, row;
};
inline WindowPoint ValleyViewPoint(double x, double y, double z) {
  const double eyeX = 10, eyeY = 5.7, eyeZ = 4.06, down = 4.2, along = 5.94;
  const double reach = std::hypot(down, along);
  const double dx = x - eyeX, dy = y - eyeY, dz = z - eyeZ;
  const double depth = (-dy * down + dz * along) / reach;
  const double up = (dy * along + dz * down) / reach;
  const double focal = 240 / std::tan(std::acos(-1.0) / 8);
  return {320 - focal * dx / depth, 240 - focal * up / depth};
}

// The window's box of a figure standing at (x, z) on the meadow's y = 0:
// 0.35 each side of it, from over its head (or the height given) down to
// its feet (or the height given).
struct WindowBox {
  int left, top, right, bottom;
};
inline WindowBox FigureBoxAt(double x, double z, double top = 1.85, double bottom = 0) {
  const WindowPoint head = ValleyViewPoint(x, top, z), feet = ValleyViewPoint(x, bottom, z);
  const WindowPoint left = ValleyViewPoint(x + 0.35, 0.9, z),
                    right = ValleyViewPoint(x - 0.35, 0.9, z);
  return {static_cast<int>(std::floor(left.column)), static_cast<int>(std::floor(head.row)),
          static_cast<int>(std::ceil(right.column)), static_cast<int>(std::ceil(feet.row))};
}

// A coat's colour as the valley's light shows it: the keeper's yellow
// shirt, the wolf's violet one, the pup's white.
enum class Coat { Keeper, Wolf, Pup };

inline bool InCoat(uint32_t pixel, Coat coat) {
  const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
            b = static_cast<int>(pixel & 0xFF);
  switch (coat) {
    case Coat::Keeper: return r > 110 && g > 90 && b * 100 < g * 45;
    case Coat::Wolf: return b > 70 && b * 100 > r * 110 && r * 100 > g * 150;
    case Coat::Pup:
      return std::min({r, g, b}) > 150 && std::max({r, g, b}) - std::min({r, g, b}) < 40;
  }
  return false;
}

// The pixels of the box in the coat.
inline int CoatPixels(const orvix::test::PixelAt& pixel, const WindowBox& box, Coat coat) {
  int count = 0;
  for (int y = std::max(box.top, 0); y < std::min(box.bottom, 480); ++y)
    for (int x = std::max(box.left, 0); x < std::min(box.right, 640); ++x)
      count += InCoat(pixel(x, y), coat) ? 1 : 0;
  return count;
}

}  // namespace valley_view_figures
