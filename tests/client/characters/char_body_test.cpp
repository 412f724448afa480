// The collision body: the upright cylinder in its holder, the derived step
// height, the refusal of sizes the collision steps cannot divide by, and
// the height the ground search starts from.
#include <gtest/gtest.h>
#include <ode/ode.h>

#include <cmath>
#include <limits>
#include <string>

#include "client/characters/char_body.h"
#include "support/capture_appender.h"

namespace cvchars::test {
namespace {

using client::characters::CharBody;

void cylinderSize(const CharBody& body, float& radius, float& length) {
  dReal r = 0, l = 0;
  dGeomCylinderGetParams(body._geomBody, &r, &l);
  radius = static_cast<float>(r);
  length = static_cast<float>(l);
}

TEST(CharBodyTest, ConstructionMakesAnUprightCylinderOfTheDefaultSize) {
  CharBody body;
  EXPECT_FLOAT_EQ(body._fBodyHeight, 1.9f);
  EXPECT_FLOAT_EQ(body._fBodyRadius, 0.5f);
  EXPECT_NEAR(body._fStepHeight, 0.596f, 1e-6f);
  ASSERT_NE(body._geomBody, nullptr);
  EXPECT_EQ(dGeomTransformGetGeom(body._geomBodyXform), body._geomBody);
  EXPECT_EQ(dGeomGetSpace(body._geomBodyXform), nullptr);
  EXPECT_EQ(dGeomGetSpace(body._geomBody), nullptr);
  float radius = 0, length = 0;
  cylinderSize(body, radius, length);
  EXPECT_FLOAT_EQ(radius, 0.5f);
  EXPECT_FLOAT_EQ(length, 1.9f);
  // Turned about X: the cylinder's axis (local Z) points along Y.
  const dReal* rotation = dGeomGetRotation(body._geomBodyXform);
  EXPECT_NEAR(rotation[2 * 4 + 1], std::sin(1.571), 1e-6);  // row z, column y
}

TEST(CharBodyTest, StepHeightFollowsTheSize) {
  struct Case {
    float height;
    float radius;
    float step;
  };
  const Case cases[] = {{1.0f, 0.5f, 0.596f},   // 1.192 x radius
                        {0.5f, 0.1f, 0.4f},     // the lower bound
                        {3.0f, 0.2f, 0.9f},     // 0.3 x height
                        {0.45f, 1.0f, 0.44f}};  // height - 0.01
  for (const Case& entry : cases) {
    SCOPED_TRACE(std::to_string(entry.height) + " " + std::to_string(entry.radius));
    CharBody body;
    EXPECT_TRUE(body.setBodySize(entry.height, entry.radius));
    EXPECT_NEAR(body._fStepHeight, entry.step, 1e-6f);
    float radius = 0, length = 0;
    cylinderSize(body, radius, length);
    EXPECT_FLOAT_EQ(radius, entry.radius);
    EXPECT_FLOAT_EQ(length, entry.height);
  }
}

// A vehicle whose model box is still empty would get radius 0, and the
// collision steps divide by it.
TEST(CharBodyTest, SizesThatAreNotFiniteOrTooSmallAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float refused[][2] = {{1.0f, 0.0f}, {1.0f, 0.01f}, {0.0f, 0.5f}, {-2.0f, 0.5f},
                              {nan, 0.5f},  {1.0f, nan},   {inf, 0.5f},  {1.0f, inf}};
  for (const auto& size : refused) {
    SCOPED_TRACE(std::to_string(size[0]) + " " + std::to_string(size[1]));
    CharBody body;
    orvix::test::CaptureAppender log;
    EXPECT_FALSE(body.setBodySize(size[0], size[1]));
    EXPECT_FLOAT_EQ(body._fBodyHeight, 1.9f);
    EXPECT_FLOAT_EQ(body._fBodyRadius, 0.5f);
    EXPECT_NEAR(body._fStepHeight, 0.596f, 1e-6f);
    float radius = 0, length = 0;
    cylinderSize(body, radius, length);
    EXPECT_FLOAT_EQ(radius, 0.5f);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("[CClientCharBase::setBodySize]"));
  }
}

TEST(CharBodyTest, StepCheckHeightIsNineTenthsOfTheBody) {
  CharBody body;
  EXPECT_NEAR(body.getStepCheckHeight(), 1.71f, 1e-6f);
  body._fBodyHeight = 0.0f;  // not yet sized
  EXPECT_NEAR(body.getStepCheckHeight(), 1.8f, 1e-6f);
}

}  // namespace
}  // namespace cvchars::test
