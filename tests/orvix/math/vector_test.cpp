/*
 * Checks the float and integer vector types: component access, arithmetic in place, normalising
 * and rotation. Most tests run a table of worked inputs through one method. Methods such as Cross,
 * Mul, Add and Normalize change the vector they are called on, so table rows are copied before
 * use. The last test puts the vector types and Quaternionf through one shared template that tries
 * indices outside their components.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "math_expect.h"
#include "orvix/math/quaternionf.h"
#include "orvix/math/vector2f.h"
#include "orvix/math/vector3f.h"
#include "orvix/math/vector3i.h"
#include "orvix/math/vector4f.h"
#include "orvix/math/vector4i.h"

namespace {

using namespace orvix::math;
using orvix::math::testing::ExpectNear;
using orvix::math::testing::kPi;

constexpr float kNaNComponent = std::numeric_limits<float>::quiet_NaN();
// Holds indices that are invalid for any vector size. The first index past the end differs between
// types, so the template below tests it separately.
constexpr int kOutOfRange[] = {-1, INT_MIN, INT_MAX};

TEST(Vector3f, DefaultIsZeroAndSetWritesInOrder) {
  Vector3f v;
  EXPECT_EQ(v, Vector3f(0, 0, 0));
  v.Set(1.5f, -2.0f, 3.25f);
  EXPECT_EQ(v.x, 1.5f);
  EXPECT_EQ(v.y, -2.0f);
  EXPECT_EQ(v.z, 3.25f);
  const float expected[] = {1.5f, -2.0f, 3.25f};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v.get(i), expected[i]) << i;
}

TEST(Vector3f, ZeroAssignAndIndexWrites) {
  Vector3f v(1, 2, 3);
  v.set(0, 7.0f);
  v.set(2, -9.0f);
  EXPECT_EQ(v, Vector3f(7, 2, -9));
  Vector3f copy;
  copy.Assign(v);
  EXPECT_EQ(copy, v);
  v.Zero();
  EXPECT_EQ(v, Vector3f(0, 0, 0));
  EXPECT_EQ(copy, Vector3f(7, 2, -9)) << "Assign copies, it does not share";
}

TEST(Vector3f, CrossProducts) {
  struct Case {
    Vector3f a, b, expected;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}}, {{2, -1, 0.5f}, {2, -1, 0.5f}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Cross replaces v with v × b, so the left operand is a copy. For (1, 2, 3) × (4, 5, 6) the x
    // component is 2 * 6 - 3 * 5 = -3.
    Vector3f v = c.a;
    v.Cross(c.b);
    // Comparing floats one by one accepts -0 for 0, so the sign of a zero component is not tested
    // here.
    EXPECT_EQ(v.x, c.expected.x);
    EXPECT_EQ(v.y, c.expected.y);
    EXPECT_EQ(v.z, c.expected.z);
  }
}

TEST(Vector3f, CrossWithItselfReadsOldComponents) {
  // Every component is computed from the old ones: a cross product with the
  // vector itself is zero, not a mix of old and new values.
  Vector3f v(1, 2, 3);
  v.Cross(v);
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.y, 0.0f);
  EXPECT_EQ(v.z, 0.0f);
}

TEST(Vector3f, DotLengthAndScaling) {
  const Vector3f a(1, 2, 3), b(4, -5, 6);
  EXPECT_EQ(a.Dot(b), 12.0f);
  EXPECT_EQ(a.LengthSquared(), 14.0f);
  EXPECT_EQ(Vector3f(2, 3, 6).length(), 7.0f);

  // The steps build on each other: (-2, -4, -6) plus (4, -5, 6) gives (2, -9, 0), which is then
  // divided by 4. The inputs were chosen so that no step rounds.
  Vector3f v = a;
  v.Mul(-2.0f);
  EXPECT_EQ(v, Vector3f(-2, -4, -6));
  v.Add(b);
  EXPECT_EQ(v, Vector3f(2, -9, 0));
  v /= 4.0f;
  EXPECT_EQ(v, Vector3f(0.5f, -2.25f, 0));
  EXPECT_EQ(a * 0.5f, Vector3f(0.5f, 1.0f, 1.5f));
  EXPECT_EQ(a, Vector3f(1, 2, 3)) << "operator* gives a new vector";
}

TEST(Vector3f, Normalize) {
  struct Case {
    Vector3f input;
    float expectedLength;
    Vector3f expected;
  };
  const Case cases[] = {
      {{3, 4, 0}, 5.0f, {0.6f, 0.8f, 0}},
      {{0, 0, -2}, 2.0f, {0, 0, -1}},
      {{2, 3, 6}, 7.0f, {2.0f / 7, 3.0f / 7, 6.0f / 7}},
      {{1, 0, 0}, 1.0f, {1, 0, 0}},
      // Just above the threshold the vector is still normalised.
      {{2e-5f, 0, 0}, 2e-5f, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    Vector3f v = c.input;
    // Normalize returns the length from before the change, so it has to be measured before the
    // components are divided.
    EXPECT_FLOAT_EQ(v.Normalize(), c.expectedLength);
    ExpectNear(v, c.expected);
  }
}

TEST(Vector3f, NormalizeLeavesShortAndNaNVectors) {
  // The longest of these, 9e-6, is refused while 2e-5 in the test above is accepted, so the
  // threshold lies between them. A NaN length fails ordinary comparisons and must still end up on
  // the side that changes nothing. The returned 0 tells the caller that no unit vector was made.
  const Vector3f unchanged[] = {
      {0, 0, 0}, {-0.0f, 0, 0}, {1e-6f, -1e-6f, 1e-6f}, {9e-6f, 0, 0}, {kNaNComponent, 1, 0}};
  for (const Vector3f& input : unchanged) {
    Vector3f v = input;
    EXPECT_EQ(v.Normalize(), 0.0f);
    EXPECT_EQ(v, input) << "stays bit for bit as it was";
  }
}

TEST(Vector3f, RotateTurnsCounterClockwiseAboutTheAxis) {
  struct Case {
    Vector3f axis;
    float angle;
    Vector3f input, expected;
  };
  // The part of the input along the axis is kept: turning (2, 0, 7) about z moves the 2 from x to
  // y and leaves the 7. A negative angle turns the other way, taking x to -y.
  const Case cases[] = {
      {{0, 0, 1}, kPi / 2, {1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, kPi / 2, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, kPi / 2, {0, 0, 1}, {1, 0, 0}},
      {{0, 0, 1}, kPi, {1, 2, 3}, {-1, -2, 3}},
      {{0, 0, 1}, -kPi / 2, {1, 0, 0}, {0, -1, 0}},
      // A third of a turn about the diagonal cycles the axes.
      {{1, 1, 1}, 2 * kPi / 3, {1, 0, 0}, {0, 1, 0}},
      // The axis is normalised, so its length does not scale the result.
      {{0, 0, 5}, kPi / 2, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 0.5f}, kPi / 2, {2, 0, 7}, {0, 2, 7}},
  };
  for (const Case& c : cases) {
    Vector3f v = c.input;
    v.Rotate(c.axis, c.angle);
    ExpectNear(v, c.expected);
  }
}

TEST(Vector3f, RotateAboutShortAxisLeavesVector) {
  // The NaN axis also has a z component of 1, so the NaN has to be noticed through the length, not
  // by looking for zeros.
  const Vector3f axes[] = {{0, 0, 0}, {0, 0, 9e-6f}, {kNaNComponent, 0, 1}};
  for (const Vector3f& axis : axes) {
    Vector3f v(1, 2, 3);
    v.Rotate(axis, 1.0f);
    EXPECT_EQ(v, Vector3f(1, 2, 3));
  }
}

TEST(Vector2f, SetZeroAssignLengthAndDivide) {
  Vector2f v;
  EXPECT_EQ(v, Vector2f(0, 0));
  v.Set(3, -4);
  EXPECT_EQ(v.get(0), 3.0f);
  EXPECT_EQ(v.get(1), -4.0f);
  EXPECT_EQ(v.LengthSquared(), 25.0f);
  EXPECT_EQ(v / 2.0f, Vector2f(1.5f, -2.0f));
  Vector2f copy;
  copy.Assign(v);
  // The write comes after the copy, so the copy must still read -4.
  v.set(1, 8.0f);
  EXPECT_EQ(v, Vector2f(3, 8));
  EXPECT_EQ(copy, Vector2f(3, -4));
  v.Zero();
  EXPECT_EQ(v, Vector2f(0, 0));
}

TEST(Vector2f, Normalize) {
  struct Case {
    Vector2f input;
    float expectedLength;
    Vector2f expected;
  };
  const Case cases[] = {
      {{3, 4}, 5.0f, {0.6f, 0.8f}},
      {{0, -0.5f}, 0.5f, {0, -1}},
      {{0, 0}, 0.0f, {0, 0}},
      {{1e-6f, 1e-6f}, 0.0f, {1e-6f, 1e-6f}},
      {{kNaNComponent, 1}, 0.0f, {kNaNComponent, 1}},
  };
  for (const Case& c : cases) {
    Vector2f v = c.input;
    EXPECT_FLOAT_EQ(v.normalize(), c.expectedLength);
    // A returned 0 means the input was left alone, and the whole vector is compared. The NaN row
    // depends on this branch, since a comparison within a tolerance fails for NaN.
    if (c.expectedLength == 0.0f) {
      EXPECT_EQ(v, c.input);
    } else {
      EXPECT_NEAR(v.x, c.expected.x, 1e-6f);
      EXPECT_NEAR(v.y, c.expected.y, 1e-6f);
    }
  }
}

TEST(Vector4f, MulAddSetZeroAssign) {
  Vector4f v(1, -2, 3.5f, 0.25f);
  v.Mul(2.0f);
  EXPECT_EQ(v, Vector4f(2, -4, 7, 0.5f));
  v.Add(Vector4f(1, 1, 1, 1));
  EXPECT_EQ(v, Vector4f(3, -3, 8, 1.5f));
  v.Set(9, 8, 7, 6);
  // The components 9, 8, 7, 6 fall by one per index, so a swapped index shows up.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(v.get(i), 9.0f - i);
  v.set(3, -1.0f);
  EXPECT_EQ(v.w, -1.0f);
  Vector4f copy;
  copy.Assign(v);
  v.Zero();
  EXPECT_EQ(v, Vector4f(0, 0, 0, 0));
  EXPECT_EQ(copy, Vector4f(9, 8, 7, -1));
}

TEST(Vector4f, ComparisonIsBitForBit) {
  EXPECT_NE(Vector4f(0, 0, 0, 0), Vector4f(-0.0f, 0, 0, 0));
  // 4.0000005f rounds to the next float above 4, so even the smallest possible difference must
  // count.
  EXPECT_NE(Vector4f(1, 2, 3, 4), Vector4f(1, 2, 3, 4.0000005f));
  EXPECT_EQ(Vector4f(kNaNComponent, 0, 0, 0), Vector4f(kNaNComponent, 0, 0, 0));
  EXPECT_FALSE(Vector4f(1, 2, 3, 4) != Vector4f(1, 2, 3, 4));
}

TEST(IntegerVectors, SetZeroAssignAndIndexAccess) {
  Vector4i rect;
  EXPECT_EQ(rect, Vector4i(0, 0, 0, 0));
  // The extreme values must come back unchanged. A detour through float would turn INT32_MAX into
  // 2147483648.
  rect.Set(10, -20, INT32_MAX, INT32_MIN);
  EXPECT_EQ(rect.get(0), 10);
  EXPECT_EQ(rect.get(1), -20);
  EXPECT_EQ(rect.get(2), INT32_MAX);
  EXPECT_EQ(rect.get(3), INT32_MIN);
  rect.set(1, 5);
  Vector4i copy;
  copy.Assign(rect);
  rect.Zero();
  EXPECT_EQ(rect, Vector4i(0, 0, 0, 0));
  EXPECT_EQ(copy, Vector4i(10, 5, INT32_MAX, INT32_MIN));

  Vector3i cell;
  cell.Set(-1, 2, -3);
  EXPECT_EQ(cell.get(2), -3);
  cell.set(0, 4);
  EXPECT_EQ(cell, Vector3i(4, 2, -3));
  Vector3i other;
  other.Assign(cell);
  cell.Zero();
  EXPECT_EQ(cell, Vector3i(0, 0, 0));
  EXPECT_EQ(other, Vector3i(4, 2, -3));
}

// An index outside the components reads 0 and writes nothing, for every
// vector type.
template <typename Vector, typename Component>
void ExpectOutOfRangeIsHarmless(Vector value, int count, Component written) {
  // The vector arrives by value, so the caller's object is not involved. Component is deduced from
  // the written value, which is why the integer vectors are called with 9 and the float ones with
  // 9.0f.
  const Vector before = value;
  for (int index : kOutOfRange) {
    EXPECT_EQ(value.get(index), Component{}) << index;
    value.set(index, written);
  }
  // The index equal to count is the nearest invalid one and catches a range check that allows one
  // too many.
  EXPECT_EQ(value.get(count), Component{});
  value.set(count, written);
  EXPECT_EQ(value, before);
}

TEST(VectorIndices, OutOfRangeReadsZeroAndWritesNothing) {
  // The second argument must be the number of components. A smaller one would name a valid index,
  // and the read would return that component instead of 0.
  ExpectOutOfRangeIsHarmless(Vector2f(1, 2), 2, 9.0f);
  ExpectOutOfRangeIsHarmless(Vector3f(1, 2, 3), 3, 9.0f);
  ExpectOutOfRangeIsHarmless(Vector4f(1, 2, 3, 4), 4, 9.0f);
  ExpectOutOfRangeIsHarmless(Vector3i(1, 2, 3), 3, 9);
  ExpectOutOfRangeIsHarmless(Vector4i(1, 2, 3, 4), 4, 9);
  ExpectOutOfRangeIsHarmless(Quaternionf(1, 2, 3, 4), 4, 9.0f);
}

}  // namespace
