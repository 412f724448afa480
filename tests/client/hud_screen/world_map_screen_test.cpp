// The world map's dots on a real window (fixture: world_map_screen_fixture.h):
// the player's arrow turned by the heading of the walking direction, the
// route dots evenly spaced along both legs of a bent route, and the
// opening pulse grown and faded over the region picture by its time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "client/hud/maps/map_heading.h"
#include "screen_colour_match.h"
#include "world_map_screen_fixture.h"

namespace world_map_screen {

using client::hud::CDlgMap;

// The player's arrow, 12 x 12, turned by the heading of the direction: the
// picture's right (its head) points along the direction on the map, whose
// z runs down the screen, and its tail keeps green on the head's left hand
// and blue on its right. Each pixel in the arrow's middle is turned back
// into the picture and must show the picture's colour there; pixels near
// the picture's inner borders and its edge are left to the filtering.
TEST_F(WorldMapOnScreen, ThePlayersArrowPointsAlongTheWalkingDirection) {
  constexpr float kX = 200.0f, kZ = 200.0f;
  world_->player._vPosition = {kX, 0.0f, kZ};
  map_->Show(true, false);
  // The opening pulse lies under the arrow; it goes, so the arrow alone shows.
  ASSERT_TRUE(map_->DelMapDot(CDlgMap::kOpeningPulse));
  struct Case {
    float dx, dz;
    const char* way;
  };
  for (const Case& c :
       {Case{1, 0, "right"}, Case{0, -5, "up"}, Case{-1, 0, "left"}, Case{0, 5, "down"},
        Case{-1, -1, "up and left"}, Case{3, 4, "down and right"}}) {
    SCOPED_TRACE(c.way);
    map_->setUserDirAngle(c.dx, c.dz);
    map_->update(0.0f);
    const GUI_dot* dot = map_->GetMapDot(CDlgMap::kPlayerDot);
    ASSERT_NE(dot, nullptr);
    ASSERT_FLOAT_EQ(dot->getAngle(), client::hud::MapHeading(c.dx, c.dz));
    const ShownFrame shown = showFrame();
    // On the screen the head points along (dx, dz) normalised: e1; the
    // picture's down (v) is e1 turned a quarter clockwise on the screen: e2.
    const double length = std::hypot(c.dx, c.dz);
    const double e1x = c.dx / length, e1y = c.dz / length;
    const double e2x = -e1y, e2y = e1x;
    const double cx = screenX(kX), cy = screenY(kZ);
    int checked = 0, wrong = 0;
    std::string first;
    for (int y = static_cast<int>(cy) - 6; y <= static_cast<int>(cy) + 6; ++y)
      for (int x = static_cast<int>(cx) - 6; x <= static_cast<int>(cx) + 6; ++x) {
        const double sx = x + 0.5 - cx, sy = y + 0.5 - cy;
        // In the picture's own pixels from its middle (12 pixels across).
        const double u = sx * e1x + sy * e1y, v = sx * e2x + sy * e2y;
        if (std::fabs(u) > 4.5 || std::fabs(v) > 4.5 || std::fabs(u) < 1.5) continue;
        if (u < 0 && std::fabs(v) < 1.5) continue;
        const Rgba& want = u > 0 ? kHeadRed : (v < 0 ? kTailGreen : kTailBlue);
        const Rgba got = shown.at(x, y);
        ++checked;
        if (!NearColour(got, want, 40)) {
          if (wrong++ == 0)
            first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(got[0]) +
                    " " + std::to_string(got[1]) + " " + std::to_string(got[2]);
        }
      }
    EXPECT_GE(checked, 40);
    EXPECT_EQ(wrong, 0) << "of " << checked << " pixels; the first at " << first;
    // Around the arrow the region's picture.
    EXPECT_TRUE(NearColour(shown.at(static_cast<int>(cx) + 12, static_cast<int>(cy)), kGround, 6));
  }
}

// The pixels of one colour as blobs (4-connected), each by its middle.
struct Blob {
  double x = 0, y = 0;
  int pixels = 0;
};

std::vector<Blob> BlobsOf(const ShownFrame& shown, bool (*is)(const Rgba&)) {
  const int w = orvix::test::kScreenWidth, h = orvix::test::kScreenHeight;
  std::vector<int> seen(static_cast<size_t>(w) * h, 0);
  std::vector<Blob> blobs;
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      if (seen[static_cast<size_t>(y0) * w + x0] || !is(shown.at(x0, y0))) continue;
      Blob blob;
      std::vector<std::pair<int, int>> open{{x0, y0}};
      seen[static_cast<size_t>(y0) * w + x0] = 1;
      while (!open.empty()) {
        const auto [x, y] = open.back();
        open.pop_back();
        blob.x += x + 0.5;
        blob.y += y + 0.5;
        ++blob.pixels;
        for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          int& mark = seen[static_cast<size_t>(ny) * w + nx];
          if (mark || !is(shown.at(nx, ny))) continue;
          mark = 1;
          open.push_back({nx, ny});
        }
      }
      blob.x /= blob.pixels;
      blob.y /= blob.pixels;
      blobs.push_back(blob);
    }
  return blobs;
}

bool RouteYellow(const Rgba& p) { return p[0] > 200 && p[1] > 200 && p[2] < 70; }
bool GoalMagenta(const Rgba& p) { return p[0] > 200 && p[1] < 70 && p[2] > 200; }

// A route of three points with a bend: from the player at A (220, 220) up
// and left to the bend B (100, 60), then right to the destination C
// (340, 60). Legs of 200 and 240 world units, 10 and 12 spacings of 20
// world units (10 pixels at two world units a pixel). The destination dot
// at C, then every 10 pixels back along the route a route dot, the bend
// included; none at the player.
TEST_F(WorldMapOnScreen, RouteDotsStandEvenlyAlongBothLegsOfABentRoute) {
  world_->player._vPosition = {220.0f, 0.0f, 220.0f};
  map_->Show(true, false);
  ASSERT_TRUE(map_->DelMapDot(CDlgMap::kOpeningPulse));
  map_->setPathDots({{220, 0, 220}, {100, 0, 60}, {340, 0, 60}});
  // From C back to B, then from B towards A.
  std::vector<std::pair<double, double>> want;
  for (int i = 1; i < 12; ++i) want.push_back({screenX(340.0f - 20.0f * i), screenY(60.0f)});
  for (int i = 0; i < 10; ++i)
    want.push_back({screenX(100.0f + 12.0f * i), screenY(60.0f + 16.0f * i)});
  ASSERT_EQ(map_->getPathDot().getDotCount(), 1 + static_cast<int32_t>(want.size()));
  const ShownFrame shown = showFrame();

  const std::vector<Blob> goals = BlobsOf(shown, GoalMagenta);
  ASSERT_EQ(goals.size(), 1u) << "the destination dot";
  EXPECT_NEAR(goals[0].x, screenX(340.0f), 1.0);
  EXPECT_NEAR(goals[0].y, screenY(60.0f), 1.0);

  const std::vector<Blob> dots = BlobsOf(shown, RouteYellow);
  ASSERT_EQ(dots.size(), want.size()) << "route dots on the screen";
  // Each expected place holds exactly one dot, within a pixel.
  std::vector<int> at(want.size(), -1);
  for (size_t k = 0; k < want.size(); ++k) {
    for (size_t d = 0; d < dots.size(); ++d)
      if (std::hypot(dots[d].x - want[k].first, dots[d].y - want[k].second) <= 1.0) {
        EXPECT_EQ(at[k], -1) << "two dots at place " << k;
        at[k] = static_cast<int>(d);
      }
    EXPECT_NE(at[k], -1) << "no dot at " << want[k].first << "," << want[k].second;
  }
  // Along the route, destination first, one dot every 10 pixels.
  double lastX = goals[0].x, lastY = goals[0].y;
  for (size_t k = 0; k < want.size(); ++k) {
    if (at[k] < 0) continue;
    const Blob& dot = dots[static_cast<size_t>(at[k])];
    EXPECT_NEAR(std::hypot(dot.x - lastX, dot.y - lastY), 10.0, 0.75) << "before dot " << k;
    lastX = dot.x;
    lastY = dot.y;
  }
  // Past the last dot the player's end of the route is bare.
  EXPECT_NEAR(std::hypot(screenX(220.0f) - lastX, screenY(220.0f) - lastY), 10.0, 0.75);
}

// The opening pulse, 12 x 12 of white, grows to 2t + 1 times its size and
// fades to an alpha of (1 - t) x 255 over the time t since the map opened:
// after 0.25 s it covers 18 x 18 pixels at alpha 191, after 0.5 s (half its
// life) 24 x 24 at alpha 127, blended over the region's picture.
TEST_F(WorldMapOnScreen, TheOpeningPulseGrowsAndFadesByItsTime) {
  constexpr float kX = 200.0f, kZ = 200.0f;
  world_->player._vPosition = {kX, 0.0f, kZ};
  map_->Show(true, false);
  struct Case {
    float step;  // frame time handed to the map
    int side;
    int alpha;
  };
  for (const Case& c : {Case{0.25f, 18, 191}, Case{0.25f, 24, 127}}) {
    map_->update(c.step);
    SCOPED_TRACE(map_->pulseTime());
    const GUI_dot* pulse = map_->GetMapDot(CDlgMap::kOpeningPulse);
    ASSERT_NE(pulse, nullptr);
    // The frame step makes the player's dot on the pulse; it goes, so the
    // pulse alone shows.
    ASSERT_TRUE(map_->DelMapDot(CDlgMap::kPlayerDot));
    const ShownFrame shown = showFrame();
    const int cx = static_cast<int>(screenX(kX)), cy = static_cast<int>(screenY(kZ));
    const Rgba ground = shown.at(cx - 30, cy);
    ASSERT_TRUE(NearColour(ground, kGround, 3)) << "the region's picture around the pulse";
    // The pulse's extent across and down through its middle.
    auto covered = [&](bool across) {
      int n = 0;
      for (int d = -20; d < 20; ++d) {
        const Rgba p = across ? shown.at(cx + d, cy) : shown.at(cx, cy + d);
        n += NearColour(p, ground, 6) ? 0 : 1;
      }
      return n;
    };
    EXPECT_EQ(covered(true), c.side) << "across";
    EXPECT_EQ(covered(false), c.side) << "down";
    // The white blended by the alpha over the ground.
    const double a = c.alpha / 255.0;
    const Rgba got = shown.at(cx, cy);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(got[i], a * 255 + (1 - a) * ground[i], 3.0) << "channel " << i;
  }
}

}  // namespace world_map_screen
