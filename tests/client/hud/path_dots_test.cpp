// The route dots on a real dot map: a table of routes and views against
// the dots' ids, positions, sizes and turns; the refusals before a dot
// map or a route table; a route still drawn; the removal of only the
// route's dots; and the safe forms for far, non-finite and unspaced
// routes.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "client/hud/maps/map_heading.h"
#include "path_dots_fixture.h"

namespace hud_tests {
namespace {

using client::hud::MapHeading;
using client::hud::PathDot;
using orvix::math::Vector3f;

// A dot as the map should hold it. The destination flag picks the size to expect, 8 x 6 against 4
// x 4 from writeRouteLook(), and a destination dot is expected unturned, with angle 0.
struct ExpectedDot {
  float x, z;
  bool destination;
  float angle;
};

struct RouteCase {
  const char* what;
  float playerX;
  std::vector<Vector3f> route;
  // Listed in the order of their ids: from the route's last point back towards the player, leg by
  // leg.
  std::vector<ExpectedDot> dots;  // ids -10, -11, ...
};

std::vector<RouteCase> RouteCases() {
  // The arguments are the leg's change in x and in z: from the player at 5 to the point at 45 is
  // (40, 0).
  const float east = MapHeading(40, 0);  // the player walks towards +x
  const float south = MapHeading(0, 40);
  // A leg gets as many dots as whole spacings fit in it, counted from its far end. From 5 to 45 is
  // 40 long, which gives four: 45, 35, 25 and 15, and none on the player at 5. The short leg from
  // 70 to 76 is under the spacing of 10, so the dots run from 76 straight back to the player: 71
  // long gives seven, the last at 16.
  return {
      {"straight: the first route dot sits under the destination dot",
       5,
       {{45, 0, 50}},
       {{45, 50, true, 0}, {35, 50, false, east}, {25, 50, false, east}, {15, 50, false, east}}},
      {"bent: each leg turned its own way",
       5,
       {{45, 0, 50}, {45, 0, 90}},
       {{45, 90, true, 0},
        {45, 80, false, south},
        {45, 70, false, south},
        {45, 60, false, south},
        {45, 50, false, east},
        {35, 50, false, east},
        {25, 50, false, east},
        {15, 50, false, east}}},
      {"a short leg merges into the next",
       5,
       {{70, 0, 50}, {76, 0, 50}},
       {{76, 50, true, 0},
        {66, 50, false, east},
        {56, 50, false, east},
        {46, 50, false, east},
        {36, 50, false, east},
        {26, 50, false, east},
        {16, 50, false, east}}},
      {"destination outside: no destination dot, the next leg starts at its end",
       5,
       {{60, 0, 50}, {150, 0, 50}},
       {{90, 50, false, MapHeading(90, 0)},
        {80, 50, false, MapHeading(90, 0)},
        {70, 50, false, MapHeading(90, 0)},
        {60, 50, false, east},
        {50, 50, false, east},
        {40, 50, false, east},
        {30, 50, false, east},
        {20, 50, false, east}}},
      {"a leg whose player side is outside the view gets no dots",
       -50,
       {{45, 0, 50}},
       {{45, 50, true, 0}}},
  };
}

// Checks each row three ways: the id that setPath() returns, the counts of the route and of the
// map, and then every dot by its id.
TEST_F(PathDotsTest, RoutesGiveTheirDots) {
  writeRouteLook();
  for (const RouteCase& c : RouteCases()) {
    SCOPED_TRACE(c.what);
    player.x = c.playerX;
    PathDot dots;
    dots.init(map.get(), -1, 0);
    // The return value is the first id left unused, so with a step of -1 four dots from -10 use
    // -10 to -13 and give -14.
    const int32_t next = dots.setPath(c.route, -10);
    const int32_t count = static_cast<int32_t>(c.dots.size());
    EXPECT_EQ(next, -10 - count);
    EXPECT_EQ(dots.getDotCount(), count);
    // The map's own count must agree as well, which shows that no dot was added under an id the
    // loop below does not look up.
    EXPECT_EQ(map->dotCount(), c.dots.size());
    for (int32_t k = 0; k < count; ++k) {
      const ExpectedDot& expected = c.dots[k];
      const orvix::engine::GUI_dot* dot = map->getDot(-10 - k);
      ASSERT_NE(dot, nullptr) << "dot " << -10 - k;
      EXPECT_NEAR(dot->getWorldX(), expected.x, 1e-4) << "dot " << -10 - k;
      EXPECT_NEAR(dot->getWorldY(), expected.z, 1e-4) << "dot " << -10 - k;
      EXPECT_FLOAT_EQ(dot->getAngle(), expected.angle) << "dot " << -10 - k;
      EXPECT_EQ(dot->getWidth(), expected.destination ? 8 : 4) << "dot " << -10 - k;
      EXPECT_EQ(dot->getHeight(), expected.destination ? 6 : 4) << "dot " << -10 - k;
    }
    // The next row draws on the same map and compares the map's whole count, so this row's dots
    // have to be gone first.
    dots.removeDots();
    EXPECT_EQ(map->dotCount(), 0u);
  }
  EXPECT_TRUE(log.errorMessages().empty());
}

// The second argument of init() is the id step. Four dots from 100 by 2 take 100, 102, 104 and
// 106, and 108 is the next free id.
TEST_F(PathDotsTest, IdsFollowTheStepFromAnyFirstId) {
  writeRouteLook();
  PathDot dots;
  dots.init(map.get(), 2, 0);
  EXPECT_EQ(dots.setPath({{45, 0, 50}}, 100), 108);
  for (int32_t id : {100, 102, 104, 106}) EXPECT_NE(map->getDot(id), nullptr) << id;
  EXPECT_EQ(map->dotCount(), 4u);
  EXPECT_EQ(dots.getFirstId(), 100);
}

TEST_F(PathDotsTest, SetPathBeforeInitLogsBothLinesAndDrawsNothing) {
  PathDot dots;
  // Before init() the type is 1, which the table refuses. The table and the route each write a
  // line, and the id passed in comes back unchanged.
  EXPECT_EQ(dots.setPath({{45, 0, 50}}, -10), -10);
  EXPECT_EQ(errorLines({"[PathDotConfig::getPathDotInfo] invalid type<1>"}), 1);
  EXPECT_EQ(errorLines({"[PathDot::setPath] pathDotConfig not found! _nPathDotsType<1>"}), 1);
  EXPECT_EQ(map->dotCount(), 0u);
  EXPECT_EQ(dots.getFirstId(), PathDot::kNoFirstId);

  // Type 0 has an entry even though this test writes no "pathdot.xml", so now it is the missing
  // map that stops both setPath() and removeDots().
  dots.init(nullptr, -1, 0);
  EXPECT_EQ(dots.setPath({{45, 0, 50}}, -10), -10);
  EXPECT_EQ(errorLines({"[PathDot::setPath] _pDotMap is NULL"}), 1);
  dots.removeDots();
  EXPECT_EQ(errorLines({"[PathDot::removeDots] _pDotMap is NULL"}), 1);
}

// An empty route, an absent player and a map of no width each return the id passed in, so a caller
// that chains ids loses none.
TEST_F(PathDotsTest, NothingToDrawKeepsTheFirstId) {
  writeRouteLook();
  PathDot dots;
  dots.init(map.get(), -1, 0);
  EXPECT_EQ(dots.setPath({}, -10), -10);
  player.present = false;
  EXPECT_EQ(dots.setPath({{45, 0, 50}}, -10), -10);
  // Put back so that the next call can fail only because of the map's zero width.
  player.present = true;
  const int32_t none[4] = {0, 0, 0, 100};
  map->setRect(none);
  EXPECT_EQ(dots.setPath({{45, 0, 50}}, -10), -10);
  EXPECT_EQ(map->dotCount(), 0u);
  EXPECT_EQ(dots.getDotCount(), 0);
}

TEST_F(PathDotsTest, ASecondRouteRemovesTheFirstWithALine) {
  writeRouteLook();
  PathDot dots;
  dots.init(map.get(), -1, 0);
  // The bent route uses the eight ids -10 to -17. The second one, 20 long, needs only -10 and -11.
  ASSERT_EQ(dots.setPath({{45, 0, 50}, {45, 0, 90}}, -10), -18);
  EXPECT_EQ(dots.setPath({{25, 0, 50}}, -10), -12);
  EXPECT_EQ(errorLines({"[PathDot::setPath] need remove dots first!"}), 1);
  EXPECT_EQ(map->dotCount(), 2u);
  // Id -12 belonged to the first route and is not reused by the second, so its absence proves that
  // the old dots were removed and not just overwritten.
  EXPECT_EQ(map->getDot(-12), nullptr);
}

TEST_F(PathDotsTest, RemovalTakesOnlyTheRoutesDots) {
  writeRouteLook();
  ASSERT_NE(map->addDot(-1, 30, 30, 5, 5, "", nullptr), nullptr);
  // This dot sits on the player's own spot, on the line of the route, so removal has to go by id
  // and not by place.
  ASSERT_NE(map->addDot(-3, 5, 50, 5, 5, "", nullptr), nullptr);
  {
    PathDot dots;
    dots.init(map.get(), -1, 0);
    ASSERT_EQ(dots.setPath({{45, 0, 50}}, -10), -14);
    dots.removeDots();
    EXPECT_EQ(dots.getDotCount(), 0);
    EXPECT_EQ(map->dotCount(), 2u);
    // The same object can draw again after removeDots() without another init(). The route's four
    // dots and the two others make six.
    ASSERT_EQ(dots.setPath({{45, 0, 50}}, -10), -14);
    EXPECT_EQ(map->dotCount(), 6u);
  }
  // Destruction removes the route as well.
  EXPECT_EQ(map->dotCount(), 2u);
  EXPECT_NE(map->getDot(-1), nullptr);
  EXPECT_NE(map->getDot(-3), nullptr);
}

TEST_F(PathDotsTest, AFarPointMakesOnlyTheDotsInView) {
  writeRouteLook();
  PathDot dots;
  dots.init(map.get(), -1, 0);
  // 1e8 dots along the leg from 1e9, of which those at 90, 80, 70 and 60
  // show (the leg's last step falls short of 45).
  const int32_t next = dots.setPath({{45, 0, 50}, {1e9f, 0, 50}}, -10);
  // Four dots from the far leg and four from the leg between 5 and 45.
  EXPECT_EQ(next, -10 - 8);
  expectDotsInView(-10, 8);
  EXPECT_EQ(map->dotCount(), 8u);
  // Near 1e9 neighbouring floats are 64 apart, so stepping back from the far point in float
  // arithmetic could not land this close to 60.
  EXPECT_NEAR(map->getDot(-13)->getWorldX(), 60.0f, 1e-3);
  dots.removeDots();
  // A leg across the whole view shows at most its diagonal over the
  // spacing, plus one.
  player.x = 99;
  player.z = 99;
  const int32_t diagonal = -10 - dots.setPath({{-1e9f, 0, -1e9f}}, -10);
  // From (99, 99) to the view's corner is about 140 units, so some 14 dots fit. The bounds of 13
  // and 15 leave room for where the first one falls.
  EXPECT_GE(diagonal, 13);
  EXPECT_LE(diagonal, static_cast<int32_t>(std::hypot(100.0, 100.0) / 10) + 1);
  expectDotsInView(-10, diagonal);
  dots.removeDots();
  // Spacing under a pixel is taken as one: a leg shows at most the map's
  // diagonal in pixels, plus one.
  client::hud::PathDotConfig::forget();
  // At 0.0001 a leg of about 138.6 units would ask for nearly 1.4 million dots; at a spacing of
  // one it gives about 138.
  writeRouteLook("0.0001");
  player.x = 1;
  player.z = 1;
  const int32_t dense = -10 - dots.setPath({{99, 0, 99}}, -10);
  EXPECT_LE(dense, static_cast<int32_t>(std::hypot(100.0, 100.0)) + 2);
  EXPECT_GE(dense, 130);
}

TEST_F(PathDotsTest, ALongRouteIsCutWithOneLine) {
  writeRouteLook("1");
  // 500 legs back and forth across the view, 98 dots each.
  std::vector<Vector3f> route;
  // Both ends lie strictly inside the view, so no leg is clipped and the route asks for far more
  // dots than kMostDots.
  for (int i = 0; i < 500; ++i) route.emplace_back(i % 2 == 0 ? 99.5f : 0.5f, 0.0f, 50.0f);
  PathDot dots;
  dots.init(map.get(), -1, 0);
  // A cut route still returns the id after its last drawn dot, here -10 - 4096 = -4106.
  EXPECT_EQ(dots.setPath(route, -10), -10 - PathDot::kMostDots);
  EXPECT_EQ(map->dotCount(), static_cast<size_t>(PathDot::kMostDots));
  EXPECT_EQ(errorLines({"[PathDot::setPath] route cut at 4096 dots."}), 1);
}

TEST_F(PathDotsTest, PointsThatAreNotFiniteAreSkippedWithOneLine) {
  writeRouteLook();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  PathDot dots;
  dots.init(map.get(), -1, 0);
  // Only (45, 50) is left of the four points, so the result is the plain straight route with four
  // dots. A point is dropped if either its x or its z is not finite.
  EXPECT_EQ(dots.setPath({{kNaN, 0, 50}, {45, 0, 50}, {-kInf, 0, 50}, {20, 0, kInf}}, -10), -14);
  EXPECT_EQ(errorLines({"[PathDot::setPath] 3 route points not finite, skipped."}), 1);
  EXPECT_EQ(log.errorMessages().size(), 1u);
  EXPECT_NE(map->getDot(-13), nullptr);
  dots.removeDots();
  player.x = kNaN;
  // The player's position counts as a point too. With it dropped no leg is left, and only the
  // destination dot is drawn.
  EXPECT_EQ(dots.setPath({{45, 0, 50}}, -10), -11);
  EXPECT_EQ(errorLines({"[PathDot::setPath] 1 route points not finite, skipped."}), 1);
}

// Zero, negative and unreadable lengths draw no route dots at all, unlike a tiny positive one,
// which is raised to one pixel.
TEST_F(PathDotsTest, NoSpacingDrawsOnlyTheDestination) {
  for (const char* length : {"0", "-10", "abc"}) {
    SCOPED_TRACE(length);
    client::hud::PathDotConfig::forget();
    writeRouteLook(length);
    PathDot dots;
    dots.init(map.get(), -1, 0);
    EXPECT_EQ(dots.setPath({{45, 0, 50}, {45, 0, 90}}, -10), -11);
    ASSERT_NE(map->getDot(-10), nullptr);
    EXPECT_EQ(map->getDot(-10)->getWorldY(), 90.0f);
  }
}

TEST_F(PathDotsTest, OutOfIdsStopsTheRoute) {
  writeRouteLook();
  PathDot dots;
  dots.init(map.get(), -1, 0);
  const int32_t low = std::numeric_limits<int32_t>::min();
  // The two dots take low + 2 and low + 1. The route stops with low as the returned next id, since
  // one more step down from there would overflow int32_t.
  EXPECT_EQ(dots.setPath({{45, 0, 50}}, low + 2), low);
  EXPECT_EQ(dots.getDotCount(), 2);
  EXPECT_EQ(errorLines({"[PathDot::setPath] no dot ids left after 2 dots."}), 1);
}

}  // namespace
}  // namespace hud_tests
