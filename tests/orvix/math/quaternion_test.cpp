/*
 * Checks quaternion construction and products, then confirms that quaternions, both matrix types
 * and Vector3f::Rotate describe the same rotations. Components are stored as x, y, z, w with the
 * real part last. The helper that turns a vector uses nothing but PostMultiply, so the product
 * tests support the agreement tests that follow. Products are also compared with matrix products
 * to fix the order in which two rotations apply.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math_expect.h"
#include "orvix/math/matrix33f.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/quaternionf.h"

namespace {

using namespace orvix::math;
using orvix::math::testing::ExpectNear;
using orvix::math::testing::kPi;

// v turned by q as q · (v, 0) · q*, built only from Hamilton products.
Vector3f RotateByQuaternion(const Quaternionf& q, const Vector3f& v) {
  // The conjugate stands in for the inverse, which is right only for a unit quaternion; any other
  // q would also scale v by its squared length. The order of the two products matters, and the
  // real part of the result is dropped.
  Quaternionf result = q;
  result.PostMultiply(Quaternionf(v.x, v.y, v.z, 0));
  result.PostMultiply(Quaternionf(-q.x, -q.y, -q.z, q.w));
  return {result.x, result.y, result.z};
}

TEST(Quaternionf, ConstructorsAndComponents) {
  const Quaternionf identity;
  EXPECT_EQ(identity, Quaternionf(0, 0, 0, 1));
  Quaternionf q(1, 2, 3, 4);
  const float expected[] = {1, 2, 3, 4};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(q.get(i), expected[i]);
  q.set(3, -5.0f);
  EXPECT_EQ(q.w, -5.0f);
  q.Set(5, 6, 7, 8);
  EXPECT_EQ(q, Quaternionf(5, 6, 7, 8));
  Quaternionf copy(q);
  Quaternionf assigned;
  assigned.Assign(q);
  // Changing the source after both copies were made shows that neither shares its components.
  q.x = 0;
  EXPECT_EQ(copy, Quaternionf(5, 6, 7, 8));
  EXPECT_EQ(assigned, Quaternionf(5, 6, 7, 8));
}

TEST(Quaternionf, SetAxisAngle) {
  struct Case {
    Vector3f axis;
    float angle;
    Quaternionf expected;
  };
  const float half = std::sqrt(0.5f);
  // The expected value is (axis · sin(angle / 2), cos(angle / 2)). For (3, 0, 4) and a half turn
  // the sine is 1, leaving the unit axis (0.6, 0, 0.8). A full turn ends at w = -1, the same
  // rotation as the identity but with the opposite sign.
  const Case cases[] = {
      // The axis is normalised here.
      {{0, 0, 2}, kPi, {0, 0, 1, 0}},
      {{1, 0, 0}, kPi / 2, {half, 0, 0, half}},
      {{0, -3, 0}, kPi / 2, {0, -half, 0, half}},
      {{3, 0, 4}, kPi, {0.6f, 0, 0.8f, 0}},
      {{0, 1, 0}, 0.0f, {0, 0, 0, 1}},
      {{0, 0, 1}, 2 * kPi, {0, 0, 0, -1}},
  };
  for (const Case& c : cases) {
    Quaternionf q(9, 9, 9, 9);
    q.SetAxisAngle(c.axis, c.angle);
    ExpectNear(q, c.expected);
    ExpectNear(Quaternionf(c.axis, c.angle), c.expected);
  }
}

TEST(Quaternionf, ShortAxisGivesIdentity) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Vector3f axes[] = {{0, 0, 0}, {9e-6f, 0, 0}, {0, nan, 1}};
  for (const Vector3f& axis : axes) {
    // The old components must be replaced by the identity. Vector3f::Rotate, in contrast, keeps
    // its vector when the axis is too short.
    Quaternionf q(1, 2, 3, 4);
    q.SetAxisAngle(axis, 1.0f);
    EXPECT_EQ(q, Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(Quaternionf(axis, 2.0f), Quaternionf(0, 0, 0, 1));
  }
}

TEST(Quaternionf, HamiltonProducts) {
  struct Case {
    Quaternionf a, b, product;  // product = a · b
  };
  const Quaternionf i(1, 0, 0, 0), j(0, 1, 0, 0), k(0, 0, 1, 0), one(0, 0, 0, 1);
  // For (1, 2, 3, 4) · (5, 6, 7, 8) the real part is 32 - 5 - 12 - 21 = -6 and x is 4 * 5 + 8 * 1
  // + 2 * 7 - 3 * 6 = 24. Reversing the operands changes the vector part but not the real part.
  const Case cases[] = {
      {i, j, k},
      {j, i, {0, 0, -1, 0}},
      {j, k, i},
      {k, i, j},
      {i, i, {0, 0, 0, -1}},
      {k, k, {0, 0, 0, -1}},
      {one, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {{1, 2, 3, 4}, {5, 6, 7, 8}, {24, 48, 48, -6}},
      {{5, 6, 7, 8}, {1, 2, 3, 4}, {32, 32, 56, -6}},
  };
  for (const Case& c : cases) {
    Quaternionf post = c.a;
    post.PostMultiply(c.b);
    EXPECT_EQ(post, c.product);
    Quaternionf pre = c.b;
    pre.PreMultiply(c.a);
    EXPECT_EQ(pre, c.product);
  }
}

TEST(Quaternionf, ProductWithItself) {
  // The product is built aside, so a quaternion may multiply itself.
  Quaternionf q(1, 2, 3, 4);
  q.PostMultiply(q);
  EXPECT_EQ(q, Quaternionf(8, 16, 24, 2));
}

struct AxisAngle {
  Vector3f axis;
  float angle;
};

// Includes axes that are not unit length and a negative angle, so the quaternion, matrix and
// vector code must agree on normalising and on the direction of turning.
const AxisAngle kRotations[] = {
    {{0, 0, 1}, kPi / 2}, {{1, 0, 0}, 0.7f},      {{0, 1, 0}, -1.2f},
    {{1, 1, 1}, 2.0f},    {{-2, 0.5f, 3}, 0.35f}, {{0, 0, 4}, kPi},
};
const Vector3f kVectors[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, -2, 3}};

TEST(Quaternionf, AgreesWithRotationMatrices) {
  for (const AxisAngle& r : kRotations) {
    const Quaternionf q(r.axis, r.angle);
    Matrix33f m33;
    m33.MakeRotation(r.angle, r.axis.x, r.axis.y, r.axis.z);
    Matrix44f m44;
    m44.MakeRotation(r.angle, r.axis.x, r.axis.y, r.axis.z);
    for (const Vector3f& v : kVectors) {
      const Vector3f byQuaternion = RotateByQuaternion(q, v);
      Vector3f byVector = v;
      byVector.Rotate(r.axis, r.angle);
      ExpectNear(byVector, byQuaternion, 1e-5f);
      Vector3f byMatrix;
      Matrix44f::transformPoint(byMatrix, m44, v);
      ExpectNear(byMatrix, byQuaternion, 1e-5f);
      // Multiplies the 3×3 matrix by v row by row and compares with the matching component of the
      // turned vector.
      for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(m33.get(row, 0) * v.x + m33.get(row, 1) * v.y + m33.get(row, 2) * v.z,
                    byQuaternion.get(row), 1e-5f);
    }
  }
}

TEST(Quaternionf, ProductOrderMatchesMatrixProductOrder) {
  // q1 · q2 turns by q2 first, as R1 · R2 does for column vectors.
  for (const AxisAngle& first : kRotations) {
    // Runs through all 36 ordered pairs, so both orders of two different rotations are covered, as
    // is a rotation combined with itself.
    for (const AxisAngle& second : kRotations) {
      Quaternionf q = Quaternionf(first.axis, first.angle);
      q.PostMultiply(Quaternionf(second.axis, second.angle));
      Matrix44f m;
      m.MakeRotation(first.angle, first.axis.x, first.axis.y, first.axis.z);
      Matrix44f r2;
      r2.MakeRotation(second.angle, second.axis.x, second.axis.y, second.axis.z);
      m.PostMultiply(r2);
      for (const Vector3f& v : kVectors) {
        Vector3f byMatrix;
        Matrix44f::transformPoint(byMatrix, m, v);
        ExpectNear(byMatrix, RotateByQuaternion(q, v), 2e-5f);
      }
    }
  }
}

}  // namespace
