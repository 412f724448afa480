// The plane geometry functions, natively and through their script names.
#include "zephrin/vector_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <luabind/luabind.hpp>

#include "script/lua_manager.h"
#include "script/math_script.h"

namespace zephrin {
namespace {

// A zero radius gives the centre exactly. Otherwise the height stays that of the centre and the
// distance in x and z stays strictly below the radius; the points are random, so many are drawn.
TEST(VectorGeometry, RandomPointsStayOnTheDisc) {
  const Vector3f centre(5, 7, -3);
  EXPECT_EQ(getRandPosInCircle(centre, 0), centre);
  for (int i = 0; i < 500; ++i) {
    const Vector3f point = getRandPosInCircle(centre, 10);
    EXPECT_EQ(point.y, centre.y);
    EXPECT_LT(std::hypot(point.x - centre.x, point.z - centre.z), 10.0f);
  }
}

TEST(VectorGeometry, DiscStepsTurnRightHanded) {
  const Vector3f centre(1, 2, 3);
  // A quarter turn is close to step 255/4: x stays, z goes negative.
  const Vector3f quarter = posInCircle(centre, 255, 64, 255);
  // Step 64 of 255 is about 90.35 degrees, a little past the quarter, so x is off by about -1.57
  // at radius 255. The expected offset is therefore computed rather than taken as 0.
  EXPECT_NEAR(quarter.x - centre.x, 255 * std::cos(64 * 6.2831855f / 255), 1e-3);
  EXPECT_LT(quarter.z - centre.z, -254.0f);
  // The last argument is the distance in 255ths of the radius: 127 of 255 at radius 10 is about
  // 4.98, all of it along x at angle step 0. Distance step 0 gives the centre whatever the angle.
  const Vector3f ahead = posInCircle(centre, 10, 0, 127);
  EXPECT_FLOAT_EQ(ahead.x, 1 + 127 * 10 / 255.0f);
  EXPECT_EQ(ahead.z, 3.0f);
  EXPECT_EQ(posInCircle(centre, 10, 200, 0), centre);
}

TEST(VectorGeometry, DirectInRangeEdges) {
  const Vector3f east(1, 0, 0);
  // The offset lies at exactly 45 degrees, so the limit decides: with 3.1415 for pi the angle
  // comes out slightly too small and its cosine too large to reach.
  EXPECT_FALSE(DirectInRange(east, {1, 0, 1}, 45)) << "3.1415 makes cos(45) slightly larger";
  EXPECT_TRUE(DirectInRange(east, {1, 0, 1}, 46));
  // A negative angle accepts the direction straight behind, which the same positive angle refuses.
  EXPECT_TRUE(DirectInRange(east, {-4, 0, 0}, -30));
  EXPECT_FALSE(DirectInRange(east, {-4, 0, 0}, 30));
  // A zero facing direction is refused, but a zero offset from a valid facing counts as in range.
  EXPECT_FALSE(DirectInRange({0, 0, 0}, {0, 0, 0}, 30));
  EXPECT_TRUE(DirectInRange(east, {0, 0, 0}, 30));
  EXPECT_TRUE(DirectInRange(east, {0, 5, 0}, 1)) << "straight above";
}

TEST(VectorGeometry, PositionAlongDirection) {
  const Vector3f base(1, 1, 1);
  EXPECT_EQ(getPosAlongDir(base, {0, 0, 0}, 5), base);
  // The direction is scaled to length 1 first, so its length of 2 does not matter: z goes from 1
  // to 4, not to 7.
  const Vector3f moved = getPosAlongDir(base, {0, 0, 2}, 3);
  EXPECT_EQ(moved, Vector3f(1, 1, 4));
  // Shorter than 1e-5: the direction is used as it is.
  const Vector3f tiny = getPosAlongDir({0, 0, 0}, {1e-6f, 0, 0}, 2);
  // Scaling to length 1 would have given 2 here.
  EXPECT_FLOAT_EQ(tiny.x, 2e-6f);
}

TEST(VectorGeometry, ScriptFunctions) {
  LuaManager* manager = LuaManager::getInstance();
  lua_State* L = manager->getCurrentState();
  // The script builds Vector3f values, so the type has to be registered before it runs.
  orvix::script::regMathTypes(L);
  luabind::module(L)[directInRangeScope(), randPosInCircleScope()];
  ASSERT_TRUE(manager->DoString(R"lua(
    geometryResult = {DirectInRange(Vector3f(1, 0, 0), Vector3f(1, 0, 1), 46),
                      DirectInRange(Vector3f(1, 0, 0), Vector3f(1, 0, 1), 45),
                      getRandPosInCircle(Vector3f(3, 4, 5), 0).y}
  )lua"));
  // Results 1 and 2 are the edge at 46 and 45 degrees again, and 3 is the centre's own height, as
  // the radius is 0.
  const luabind::object result = luabind::globals(L)["geometryResult"];
  EXPECT_TRUE(luabind::object_cast<bool>(result[1]));
  EXPECT_FALSE(luabind::object_cast<bool>(result[2]));
  EXPECT_EQ(luabind::object_cast<double>(result[3]), 4.0);
  manager->DoString("geometryResult = nil");
}

}  // namespace
}  // namespace zephrin
