/*
 * Checks the 3×3 float matrix against results worked out by hand. Each test builds its own
 * matrices, so no state passes between tests. Elements that must come out exactly are compared
 * with EXPECT_EQ, while rotations built from sines and cosines go through ExpectNear, which allows
 * for rounding.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "math_expect.h"
#include "orvix/math/matrix33f.h"

namespace {

using namespace orvix::math;
using orvix::math::testing::ExpectNear;
using orvix::math::testing::kPi;

constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST(Matrix33f, DefaultIsIdentityAndElementsAreRowAfterRow) {
  Matrix33f m;
  EXPECT_EQ(m, Matrix33f(kIdentity));
  m.set(1, 2, 5.0f);
  EXPECT_EQ(m.get(1, 2), 5.0f);
  EXPECT_EQ(m.data()[5], 5.0f) << "(1, 2) is the sixth element in memory";
  m.set(2, 0, -3.0f);
  EXPECT_EQ(m.data()[6], -3.0f);
  const Matrix33f rows({1, 2, 3, 4, 5, 6, 7, 8, 9});
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) EXPECT_EQ(rows.get(row, col), row * 3 + col + 1);
}

TEST(Matrix33f, ZeroAssignScaleAndIdentity) {
  Matrix33f m({1, 2, 3, 4, 5, 6, 7, 8, 9});
  Matrix33f copy;
  copy.Assign(m);
  m.Zero();
  for (int i = 0; i < 9; ++i) EXPECT_EQ(m.data()[i], 0.0f) << i;
  EXPECT_EQ(copy, Matrix33f({1, 2, 3, 4, 5, 6, 7, 8, 9}));
  copy.MakeScale(2, -3, 0.5f);
  EXPECT_EQ(copy, Matrix33f({2, 0, 0, 0, -3, 0, 0, 0, 0.5f}));
  copy.identity();
  EXPECT_EQ(copy, Matrix33f(kIdentity));
}

TEST(Matrix33f, RotationsAboutTheMainAxes) {
  const float c = std::cos(0.5f), s = std::sin(0.5f);
  struct Case {
    float x, y, z;
    float expected[9];
  };
  // A turn about the opposite axis is a turn by the negated angle, so the last row, about -y, is
  // the +y row with the signs of s exchanged.
  const Case cases[] = {
      {0, 0, 1, {c, -s, 0, s, c, 0, 0, 0, 1}},
      {1, 0, 0, {1, 0, 0, 0, c, -s, 0, s, c}},
      {0, 1, 0, {c, 0, s, 0, 1, 0, -s, 0, c}},
      // The length of the axis does not matter.
      {0, 0, 3, {c, -s, 0, s, c, 0, 0, 0, 1}},
      {0, -0.25f, 0, {c, 0, -s, 0, 1, 0, s, 0, c}},
  };
  for (const Case& r : cases) {
    Matrix33f m;
    m.MakeRotation(0.5f, r.x, r.y, r.z);
    ExpectNear(m, r.expected);
  }
}

TEST(Matrix33f, QuarterTurnAboutZMovesXOntoY) {
  Matrix33f m;
  m.MakeRotation(kPi / 2, 0, 0, 1);
  const Vector3f turned(m.get(0, 0), m.get(1, 0), m.get(2, 0));  // M·(1, 0, 0)
  ExpectNear(turned, Vector3f(0, 1, 0));
}

TEST(Matrix33f, RotationAboutDiagonalAxis) {
  // Two thirds of pi about (1, 1, 1) is the cyclic permutation x→y→z→x.
  Matrix33f m;
  m.MakeRotation(2 * kPi / 3, 1, 1, 1);
  ExpectNear(m, {0, 0, 1, 1, 0, 0, 0, 1, 0});
}

TEST(Matrix33f, ShortAxisGivesIdentity) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float axes[][3] = {{0, 0, 0}, {0, 9e-6f, 0}, {nan, 0, 1}};
  for (const auto& axis : axes) {
    // Starting from nine nonzero values shows that the identity is really written, not left over
    // from the default constructor.
    Matrix33f m({1, 2, 3, 4, 5, 6, 7, 8, 9});
    m.MakeRotation(1.0f, axis[0], axis[1], axis[2]);
    EXPECT_EQ(m, Matrix33f(kIdentity));
  }
}

TEST(Matrix33f, OutOfRangeIndicesReadZeroAndWriteNothing) {
  const Matrix33f before({1, 2, 3, 4, 5, 6, 7, 8, 9});
  Matrix33f m = before;
  // Row and column need separate range checks. (1, 3) would give the flat index 1 * 3 + 3 = 6,
  // which lies inside the array but belongs to (2, 0). INT_MAX * 3 would overflow, so the check
  // has to come before the multiplication.
  const int cells[][2] = {{-1, 0}, {0, -1}, {3, 0},       {0, 3},
                          {1, 3},  {3, 3},  {INT_MAX, 0}, {0, INT_MIN}};
  for (const auto& cell : cells) {
    EXPECT_EQ(m.get(cell[0], cell[1]), 0.0f) << cell[0] << ", " << cell[1];
    m.set(cell[0], cell[1], 42.0f);
  }
  EXPECT_EQ(m, before);
}

}  // namespace
