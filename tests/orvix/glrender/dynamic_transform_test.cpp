/*
 * Checks translation, rotation and scale actions one at a time, then composed in a
 * DynamicTransform, by reading single entries of the resulting matrices. Constant channels are
 * sampled at time 0, while the last test sets keys and samples one entry at two times. Entry (0,
 * 3), row then column, holds the x translation.
 */
#include "orvix/glrender/dynamic_transform.h"

#include <gtest/gtest.h>

#include <numbers>

namespace orvix::glrender {
namespace {

void Constant(DynamicVector& v, float x, float y, float z, float w = 0.0f) {
  v.SetConstant(x, y, z, w);
}

TEST(DynamicTransform, ActionMatrices) {
  DynamicTranslation translation;
  Constant(translation, 0.5f, 0.0f, 0.0f);
  Matrix44f m;
  translation.Apply(0, m);
  EXPECT_EQ(m.get(0, 3), 0.5f);

  DynamicRotation rotation;
  // A quarter turn about z puts -sin 90° = -1 at (0, 1) and 1 at (1, 0).
  Constant(rotation, 0.0f, 0.0f, 2.0f, std::numbers::pi_v<float> / 2);  // axis normalised
  Matrix44f r;
  rotation.Apply(0, r);
  EXPECT_NEAR(r.get(0, 1), -1.0f, 1e-6f);
  EXPECT_NEAR(r.get(1, 0), 1.0f, 1e-6f);

  DynamicRotation degenerate;
  // An axis this short counts as none: the angle of 1 is ignored and the result is exactly the
  // identity.
  Constant(degenerate, 0.0f, 0.0f, 1e-6f, 1.0f);
  Matrix44f d;
  degenerate.Apply(0, d);
  EXPECT_EQ(d, Matrix44f::Identity);
}

TEST(DynamicTransform, ComposesInOrderAndClones) {
  DynamicScale scale;
  Constant(scale, 2.0f, 2.0f, 1.0f);
  DynamicTranslation translation;
  Constant(translation, 0.5f, 0.0f, 0.0f);
  DynamicTransform transform;
  EXPECT_EQ(transform.GetMatrix(0), Matrix44f::Identity);
  transform.Append(scale);
  transform.Append(translation);
  // scale × translation: a coordinate is translated, then scaled.
  const Matrix44f& m = transform.GetMatrix(0);
  EXPECT_EQ(m.get(0, 0), 2.0f);
  // 2 × 0.5 = 1; the opposite order would leave 0.5 here.
  EXPECT_EQ(m.get(0, 3), 1.0f);
  // The transform holds clones: changing the original changes nothing.
  Constant(translation, 9.0f, 0.0f, 0.0f);
  EXPECT_EQ(transform.GetMatrix(0).get(0, 3), 1.0f);

  DynamicTransform copy(transform);
  EXPECT_EQ(copy.GetActionCount(), 2);
  EXPECT_NE(&copy.GetAction(0), &transform.GetAction(0));
  EXPECT_EQ(copy.GetMatrix(0).get(0, 3), 1.0f);

  transform.Clear();
  EXPECT_FALSE(transform.HasActions());
  EXPECT_EQ(transform.GetActionCount(), 0);
  EXPECT_EQ(transform.GetMatrix(0), Matrix44f::Identity);
}

TEST(DynamicTransform, AnimatedChannelsFollowTime) {
  DynamicTranslation slide;
  slide[0].InsertKey(0, 0.0f);
  slide[0].InsertKey(1000, 1.0f);
  slide[0].SetRepeatMode(0);
  DynamicTransform transform;
  transform.Append(slide);
  EXPECT_FLOAT_EQ(transform.GetMatrix(250).get(0, 3), 0.25f);
  // 1750 lies past the last key and wraps to 750, hence 0.75.
  EXPECT_FLOAT_EQ(transform.GetMatrix(1750).get(0, 3), 0.75f);
}

}  // namespace
}  // namespace orvix::glrender
