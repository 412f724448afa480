// The sample's maps as the maps road reads them on the 640 x 480 window:
// where the mini-map and the world map put a world point, the world map's
// NPC tree by rows, the route's dots, and the chat log's system lines.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "chat_log_pane.h"
#include "support/login_dialog_places.h"

namespace maps_road_places {

using orvix::test::NearColour;
using orvix::test::PixelAt;

// The mini-map's dot map (128 x 128 at 26, 52) shows 160 world units
// (the start's 128 x 1.25) round the user at the spawn point (10, 10).
constexpr int kMiniLeft = 26, kMiniTop = 52, kMiniSide = 128;
constexpr float kMiniView = 160.0f, kSpawn = 10.0f;
// The sample's colours (manifest-maps.txt): the tiles, the dots and the
// route.
constexpr uint32_t kTileUnderUser = 0xa0a020;  // meadow/20_20.png
constexpr uint32_t kTileBeside = 0xb03020;     // meadow/20_19.png
constexpr uint32_t kUserDot = 0xf0f0f0;        // user_r.png
constexpr uint32_t kBankDot = 0xe040e0;        // npc_bank.png
constexpr uint32_t kRouteDot = 0xf0c000;       // path_hint.png

// The mini-map's window point of a world point.
inline int MiniX(float x) {
  return kMiniLeft + static_cast<int>(std::lround((x - kSpawn) * kMiniSide / kMiniView)) +
         kMiniSide / 2;
}
inline int MiniY(float z) {
  return kMiniTop + static_cast<int>(std::lround((z - kSpawn) * kMiniSide / kMiniView)) +
         kMiniSide / 2;
}

// The world map's dot map (280 x 280 at 128, 68) shows a square of the
// world: on opening the green's map rectangle (-256 to 256 on both axes),
// then the 64 units round the walk that the test's script zooms it to.
constexpr int kWorldLeft = 128, kWorldTop = 68, kWorldSide = 280;
struct WorldView {
  float low, span;
  int x(float worldX) const {
    return kWorldLeft + static_cast<int>(std::lround((worldX - low) * kWorldSide / span));
  }
  int y(float worldZ) const {
    return kWorldTop + static_cast<int>(std::lround((worldZ - low) * kWorldSide / span));
  }
};
constexpr WorldView kWholeGreen{-256.0f, 512.0f};
constexpr float kZoomCentre = 20.0f, kZoomSpan = 64.0f;
constexpr WorldView kZoomedOnTheWalk{kZoomCentre - kZoomSpan / 2, kZoomSpan};

// The click's destination: on the mesh's far floor (12 to 32 on both
// axes).
constexpr float kWalkTo[2] = {28.0f, 28.0f};

inline std::string ColourWrong(const PixelAt& pixel, const char* what, int x, int y,
                               uint32_t colour) {
  if (NearColour(pixel(x, y), colour)) return {};
  char text[160];
  std::snprintf(text, sizeof text, "%s: %06x at %d, %d\n", what, pixel(x, y) & 0xFFFFFF, x, y);
  return text;
}

// ---- the world map's NPC tree ----

// The tree (96 x 224 at 296, 64 of the world map's window): rows 20 high
// from its top, each folder with its 20-wide toggle at the row's left and
// its caption after it, the NPCs under a folder 30 further in.
constexpr int kTreeLeft = 416, kTreeTop = 124, kTreeRight = 512, kTreeRowHeight = 20;
constexpr int kFolderCaption = kTreeLeft + 20, kChildCaption = kTreeLeft + 30;
// The captions' light text on the tree's dark ground, smoothed at its
// edges.
constexpr uint32_t kTreeText = 0xf0f0f0;
constexpr int kTreeTextTolerance = 64, kCaptionPixels = 12;

// The caption pixels of the tree's row between two columns.
inline int TreeTextPixels(const PixelAt& pixel, int row, int fromX, int toX) {
  int count = 0;
  for (int y = kTreeTop + row * kTreeRowHeight; y < kTreeTop + (row + 1) * kTreeRowHeight; ++y)
    for (int x = fromX; x < toX; ++x)
      count += NearColour(pixel(x, y), kTreeText, kTreeTextTolerance) ? 1 : 0;
  return count;
}

enum class TreeRow { Empty, Folder, Npc };

// What the row lacks for a folder's caption, an NPC's (under a folder) or
// none.
inline std::string TreeRowWrong(const PixelAt& pixel, int row, TreeRow wanted) {
  const int folder = TreeTextPixels(pixel, row, kFolderCaption, kChildCaption);
  const int child = TreeTextPixels(pixel, row, kChildCaption, kTreeRight);
  const bool right = wanted == TreeRow::Empty ? folder + child == 0
                     : wanted == TreeRow::Npc ? folder == 0 && child >= kCaptionPixels
                                              : folder > 0 && folder + child >= kCaptionPixels;
  if (right) return {};
  const char* kind = wanted == TreeRow::Empty ? "nothing"
                     : wanted == TreeRow::Npc ? "an NPC"
                                              : "a folder";
  return "the tree's row " + std::to_string(row) + " does not show " + kind + " (" +
         std::to_string(folder) + " and " + std::to_string(child) + " caption pixels)\n";
}

// ---- the route ----

// A patch of the route's colour: its middle and its size in pixels. The
// route's dots are 5 x 5, the one at its end 9 x 9 (pathdot.xml).
struct RouteDot {
  double x = 0.0, y = 0.0;
  int pixels = 0;
};
constexpr int kRouteDotPixels = 25, kRouteEndPixels = 81;

// The patches of the route's colour inside the box, each the pixels that
// touch each other.
inline std::vector<RouteDot> RouteDotsIn(const PixelAt& pixel, int left, int top, int right,
                                         int bottom) {
  const int width = right - left, height = bottom - top;
  std::vector<char> seen(static_cast<size_t>(width * height), 0);
  std::vector<RouteDot> dots;
  auto route = [&](int x, int y) { return NearColour(pixel(left + x, top + y), kRouteDot); };
  for (int y0 = 0; y0 < height; ++y0)
    for (int x0 = 0; x0 < width; ++x0) {
      if (seen[y0 * width + x0] || !route(x0, y0)) continue;
      RouteDot dot;
      std::vector<std::pair<int, int>> open{{x0, y0}};
      seen[y0 * width + x0] = 1;
      while (!open.empty()) {
        const auto [x, y] = open.back();
        open.pop_back();
        dot.x += left + x;
        dot.y += top + y;
        ++dot.pixels;
        for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
          if (nx < 0 || ny < 0 || nx >= width || ny >= height || seen[ny * width + nx]) continue;
          if (!route(nx, ny)) continue;
          seen[ny * width + nx] = 1;
          open.push_back({nx, ny});
        }
      }
      dot.x /= dot.pixels;
      dot.y /= dot.pixels;
      dots.push_back(dot);
    }
  return dots;
}

// The box of the zoomed world map between the user's spawn point and the
// destination, with room for the dots' halves.
inline std::vector<RouteDot> RouteDotsOfTheWalk(const PixelAt& pixel) {
  const WorldView& view = kZoomedOnTheWalk;
  return RouteDotsIn(pixel, view.x(kSpawn) - 8, view.y(kSpawn) - 8, view.x(kWalkTo[0]) + 8,
                     view.y(kWalkTo[1]) + 8);
}

// What the zoomed world map lacks of the route's end at the destination
// and, from there towards the user, at least `least` whole route dots the
// configured 10 pixels apart (within the pixel that placing a dot cuts
// off).
inline std::string RouteWrong(const PixelAt& pixel, size_t least) {
  const std::vector<RouteDot> dots = RouteDotsOfTheWalk(pixel);
  const double endX = kZoomedOnTheWalk.x(kWalkTo[0]), endY = kZoomedOnTheWalk.y(kWalkTo[1]);
  auto fromEnd = [&](const RouteDot& dot) { return std::hypot(dot.x - endX, dot.y - endY); };
  bool end = false;
  std::vector<RouteDot> whole;
  for (const RouteDot& dot : dots) {
    if (dot.pixels == kRouteEndPixels && fromEnd(dot) <= 1.5) end = true;
    if (dot.pixels == kRouteDotPixels) whole.push_back(dot);
  }
  std::sort(whole.begin(), whole.end(),
            [&](const RouteDot& a, const RouteDot& b) { return fromEnd(a) < fromEnd(b); });
  std::string wrong = end ? "" : "no route end at the destination\n";
  size_t spaced = 0;
  double previousX = endX, previousY = endY;
  for (const RouteDot& dot : whole) {
    if (std::abs(std::hypot(dot.x - previousX, dot.y - previousY) - 10.0) > 1.5) break;
    ++spaced;
    previousX = dot.x;
    previousY = dot.y;
  }
  if (spaced < least)
    wrong += std::to_string(spaced) + " route dots 10 pixels apart from the destination (of " +
             std::to_string(whole.size()) + " route dots and " + std::to_string(dots.size()) +
             " patches of the route's colour)\n";
  return wrong;
}

// ---- the chat log's system lines ----

// The chat log's system lines ("[System] ..." in channelcolor.xml's
// colour of channel 10).
constexpr uint32_t kSystemLineColour = 0xffff60;

// The chat log pane's lines that hold text in the system lines' colour:
// runs of pixel rows with that colour, each with enough pixels for text.
inline int SystemLines(const PixelAt& pixel) {
  int lines = 0, pixelsInLine = 0;
  for (int y = chat_log_pane::kPaneTop; y <= chat_log_pane::kPaneBottom; ++y) {
    int inRow = 0;
    for (int x = chat_log_pane::kPaneLeft;
         y < chat_log_pane::kPaneBottom && x < chat_log_pane::kPaneRight; ++x)
      inRow += NearColour(pixel(x, y), kSystemLineColour, chat_log_pane::kTextTolerance) ? 1 : 0;
    if (inRow > 0) {
      pixelsInLine += inRow;
      continue;
    }
    lines += pixelsInLine >= chat_log_pane::kTextPixels ? 1 : 0;
    pixelsInLine = 0;
  }
  return lines;
}

inline std::string SystemLinesWrong(const PixelAt& pixel, int wanted) {
  const int lines = SystemLines(pixel);
  if (lines >= wanted) return {};
  return "the chat log shows " + std::to_string(lines) + " system lines, not " +
         std::to_string(wanted) + "\n";
}

}  // namespace maps_road_places
