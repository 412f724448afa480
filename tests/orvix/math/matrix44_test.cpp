/*
 * Checks the 4×4 float matrix and the free functions InvertMatrix44 and NormalizedRows against
 * matrices worked out by hand. Points are treated as column vectors, so translation sits in the
 * last column and a product applies its right operand first. Later tests lean on what earlier ones
 * establish: inverses are checked through products, and comparisons through EXPECT_EQ rely on the
 * bit-for-bit equality that has a test of its own. Where a method can refuse its input, both the
 * returned flag and the matrix left behind are checked.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "math_expect.h"
#include "orvix/math/matrix44f.h"
#include "support/matrix_builders.h"

namespace {

using namespace orvix::math;
using orvix::math::testing::ExpectNear;
using orvix::math::testing::kPi;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Element (row, col) holds row * 4 + col + 1, so a swapped index shows up as a wrong value. The
// rows are evenly spaced, which makes the matrix singular and unfit for tests that need an
// inverse.
const Matrix44f kCounting({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
// Invertible, with determinant 6, and not symmetric, so products with it depend on the order of
// the operands.
const Matrix44f kSparse({2, 0, 0, 1, 0, 1, 0, 0, 1, 0, 3, 0, 0, 2, 0, 1});

// Short names for the shared builders. Taking an address with auto works only while the function
// has a single overload.
constexpr auto Translation = &orvix::test::translationMatrix;
constexpr auto Rotation = &orvix::test::rotationMatrix;
constexpr auto Transformed = &orvix::test::pointThrough;

TEST(Matrix44f, DefaultAndIdentityConstant) {
  const Matrix44f m;
  EXPECT_EQ(m, Matrix44f({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(Matrix44f::Identity, m);
  Matrix44f other = kCounting;
  other.identity();
  EXPECT_EQ(other, Matrix44f::Identity);
}

TEST(Matrix44f, ElementsAreStoredRowAfterRow) {
  Matrix44f m;
  m.set(1, 2, 5.0f);
  EXPECT_EQ(m.get(1, 2), 5.0f);
  EXPECT_EQ(m.data()[6], 5.0f) << "(1, 2) is the seventh element in memory";
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_EQ(kCounting.get(row, col), row * 4 + col + 1);
}

TEST(Matrix44f, ZeroLeavesSixteenZeros) {
  Matrix44f m = kCounting;
  m.Zero();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.data()[i], 0.0f) << i;
  EXPECT_EQ(m.get(3, 3), 0.0f) << "not the identity";
}

TEST(Matrix44f, AssignCopies) {
  Matrix44f m;
  m.Assign(kCounting);
  EXPECT_EQ(m, kCounting);
  // Writing to the copy must leave the source alone, since kCounting is shared by the other tests.
  m.set(0, 0, 100.0f);
  EXPECT_EQ(kCounting.get(0, 0), 1.0f);
}

TEST(Matrix44f, OutOfRangeIndicesReadZeroAndWriteNothing) {
  Matrix44f m = kCounting;
  // (0, 4) would map to the flat index 4, which is the valid cell (1, 0), so checking the flat
  // index alone is not enough. (3, 4) would map to 16, the first position past the array.
  const int cells[][2] = {{-1, 0}, {0, -1}, {4, 0},       {0, 4},
                          {3, 4},  {4, 4},  {INT_MIN, 1}, {1, INT_MAX}};
  for (const auto& cell : cells) {
    EXPECT_EQ(m.get(cell[0], cell[1]), 0.0f) << cell[0] << ", " << cell[1];
    m.set(cell[0], cell[1], 42.0f);
  }
  EXPECT_EQ(m, kCounting);
}

TEST(Matrix44f, TranslationAndScale) {
  // The old contents are all nonzero, so any cell that MakeTranslation fails to write shows up in
  // the comparison. The same matrix then goes into MakeScale, which must clear the translation
  // column again.
  Matrix44f m = kCounting;
  m.MakeTranslation(1.5f, -2, 3);
  EXPECT_EQ(m, Matrix44f({1, 0, 0, 1.5f, 0, 1, 0, -2, 0, 0, 1, 3, 0, 0, 0, 1}));
  EXPECT_EQ(Transformed(m, {1, 1, 1}), Vector3f(2.5f, -1, 4));
  m.MakeScale(2, 3, -4);
  EXPECT_EQ(m, Matrix44f({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, -4, 0, 0, 0, 0, 1}));
}

TEST(Matrix44f, RotationBlockWithUnitCorner) {
  const float c = std::cos(0.5f), s = std::sin(0.5f);
  // The counting values, and then the first rotation, must be fully overwritten, including the
  // last row and column that lie outside the 3×3 block.
  Matrix44f m = kCounting;
  m.MakeRotation(0.5f, 0, 0, 2);
  ExpectNear(m, {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  m.MakeRotation(0.5f, 1, 0, 0);
  ExpectNear(m, {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1});
}

TEST(Matrix44f, RotationAboutShortAxisIsIdentity) {
  // The second axis has two nonzero components but a length of only about 7e-6, which still counts
  // as too short.
  const float axes[][3] = {{0, 0, 0}, {5e-6f, 5e-6f, 0}, {0, 0, kNaN}};
  for (const auto& axis : axes) {
    Matrix44f m = kCounting;
    m.MakeRotation(1.0f, axis[0], axis[1], axis[2]);
    EXPECT_EQ(m, Matrix44f::Identity);
  }
}

TEST(Matrix44f, ProductsAgainstWorkedMatrices) {
  struct Case {
    Matrix44f a, b, product;  // product = a · b
  };
  // Element (0, 1) of the first product is row (1, 2, 3, 4) times column (0, 1, 0, 2), so 2 + 8 =
  // 10. The entries are small integers that floats hold exactly, which is why the products can be
  // compared without a tolerance.
  const Case cases[] = {
      {kCounting, kSparse,
       Matrix44f({5, 10, 9, 5, 17, 22, 21, 13, 29, 34, 33, 21, 41, 46, 45, 29})},
      {kSparse, kCounting, Matrix44f({15, 18, 21, 24, 5, 6, 7, 8, 28, 32, 36, 40, 23, 26, 29, 32})},
      {kCounting, kCounting,
       Matrix44f({90, 100, 110, 120, 202, 228, 254, 280, 314, 356, 398, 440, 426, 484, 542, 600})},
      {Matrix44f::Identity, kCounting, kCounting},
      {kCounting, Matrix44f::Identity, kCounting},
  };
  for (const Case& c : cases) {
    Matrix44f out;
    Matrix44f::Multiply(out, c.a, c.b);
    EXPECT_EQ(out, c.product);
    // PostMultiply and multiply put the argument on the right, so they start from a. PreMultiply
    // and multiplyInPlace put it on the left, so they start from b. Exchanging multiply for
    // multiplyInPlace therefore reverses the product.
    Matrix44f post = c.a;
    post.PostMultiply(c.b);
    EXPECT_EQ(post, c.product);
    Matrix44f pre = c.b;
    pre.PreMultiply(c.a);
    EXPECT_EQ(pre, c.product);
    Matrix44f multiplied = c.a;
    multiplied.multiply(c.b);
    EXPECT_EQ(multiplied, c.product);
    Matrix44f inPlace = c.b;
    inPlace.multiplyInPlace(c.a);
    EXPECT_EQ(inPlace, c.product);
  }
}

TEST(Matrix44f, MultiplyIntoEitherOperand) {
  const Matrix44f expected({5, 10, 9, 5, 17, 22, 21, 13, 29, 34, 33, 21, 41, 46, 45, 29});
  Matrix44f a = kCounting, b = kSparse;
  // The output is also an operand, so the product must be complete before it is stored. Writing 5
  // into (0, 0) at once would turn element (0, 3) from 1 * 1 + 4 * 1 = 5 into 5 * 1 + 4 * 1 = 9.
  Matrix44f::Multiply(a, a, b);
  EXPECT_EQ(a, expected);
  a = kCounting;
  Matrix44f::Multiply(b, a, b);
  EXPECT_EQ(b, expected);
  a = kCounting;
  Matrix44f::Multiply(a, a, a);
  EXPECT_EQ(a, Matrix44f({90, 100, 110, 120, 202, 228, 254, 280, 314, 356, 398, 440, 426, 484, 542,
                          600}));
}

TEST(Matrix44f, ProductAppliesTheRightOperandFirst) {
  // T · R turns (1, 0, 0) onto (0, 1, 0) first and then moves it.
  Matrix44f m = Translation(10, 0, 0);
  m.PostMultiply(Rotation(kPi / 2, 0, 0, 1));
  ExpectNear(Transformed(m, {1, 0, 0}), Vector3f(10, 1, 0));
  // R · T moves first and then turns the moved point.
  m = Translation(10, 0, 0);
  m.PreMultiply(Rotation(kPi / 2, 0, 0, 1));
  // The point goes from (1, 0, 0) to (11, 0, 0) and then to (0, 11, 0). Neighbouring floats near
  // 11 are about 1e-6 apart, hence the wider tolerance.
  ExpectNear(Transformed(m, {1, 0, 0}), Vector3f(0, 11, 0), 2e-6f);
}

TEST(Matrix44f, Transpose) {
  Matrix44f m = kCounting;
  m.transpose();
  EXPECT_EQ(m, Matrix44f({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));
  m.transpose();
  EXPECT_EQ(m, kCounting);
}

TEST(Matrix44f, LookAtAlongTheZAxis) {
  Matrix44f m;
  // The arguments are eye, target and up. The result places the camera in the world: its columns
  // are the right, up and backward axes and then the eye, so the 5 appears with a plus sign. A
  // view matrix would be the inverse of this.
  m.MakeLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
  EXPECT_EQ(m, Matrix44f({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 5, 0, 0, 0, 1}));
}

TEST(Matrix44f, LookAtWorkedFrames) {
  const float h = std::sqrt(0.5f);
  struct Case {
    float eye[3], target[3], up[3];
    float expected[16];
  };
  // In the first case the backward axis is (-1, 0, 0), and up × backward gives the right axis (0,
  // 0, 1), which is the first column. In the second, backward is (0, h, h) and backward × right
  // gives the tilted up axis (0, h, -h).
  const Case cases[] = {
      // Looking down +x from the origin.
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
      // Looking down at 45 degrees; the up axis tilts back.
      {{0, 5, 5}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0, 0, 0, h, h, 5, 0, -h, h, 5, 0, 0, 0, 1}},
      // A long up vector and a far target give the same frame as unit ones.
      {{1, 2, 3}, {1, 2, -97}, {0, 7, 0}, {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    Matrix44f m;
    m.MakeLookAt(c.eye[0], c.eye[1], c.eye[2], c.target[0], c.target[1], c.target[2], c.up[0],
                 c.up[1], c.up[2]);
    ExpectNear(m, c.expected);
  }
}

TEST(Matrix44f, LookAtCameraLooksAlongNegatedThirdColumn) {
  Matrix44f m;
  m.MakeLookAt(3, -1, 2, -5, 4, 7, 0, 1, 0);
  Vector3f toTarget(-8, 5, 5);
  toTarget.Normalize();
  Vector3f forward;
  // The lowercase transformPoint leaves out the translation, as a direction needs. TransformPoint
  // with a capital T would add the eye position and divide by the fourth component.
  Matrix44f::transformPoint(forward, m, {0, 0, -1});
  ExpectNear(forward, toTarget);
  // The three axes are unit length and at right angles.
  Vector3f axes[3];
  for (int col = 0; col < 3; ++col) axes[col].Set(m.get(0, col), m.get(1, col), m.get(2, col));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(axes[i].LengthSquared(), 1.0f, 1e-6f);
    // The index wraps round, so the pairs tested are (0, 1), (1, 2) and (2, 0).
    EXPECT_NEAR(axes[i].Dot(axes[(i + 1) % 3]), 0.0f, 1e-6f);
  }
  // Placement of the camera: the camera's own origin is the eye.
  ExpectNear(Transformed(m, {0, 0, 0}), Vector3f(3, -1, 2));
}

TEST(Matrix44f, DegenerateLookAtGivesZeroAxesNotNaNs) {
  struct Case {
    float eye[3], target[3], up[3];
    float expected[16];
  };
  const Case cases[] = {
      // Eye on the target: every axis is zero.
      {{1, 2, 3}, {1, 2, 3}, {0, 1, 0}, {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1}},
      // Up along the view direction: only the backward axis survives.
      {{0, 4, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0, 0, 0, 0, 1, 4, 0, 0, 0, 0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    Matrix44f m;
    m.MakeLookAt(c.eye[0], c.eye[1], c.eye[2], c.target[0], c.target[1], c.target[2], c.up[0],
                 c.up[1], c.up[2]);
    // With a tolerance of 0 the degenerate axes must be plain zeros, not small leftovers of a
    // division by a tiny length. The eye still has to reach the last column.
    ExpectNear(m, c.expected, 0.0f);
  }
}

TEST(Matrix44f, PerspectiveOffCenter) {
  Matrix44f m;
  // The order is left, right, bottom, top, near, far. Here 2n / (r - l) = 2 / 2 = 1, the
  // off-centre terms are (0 + 2) / 2 = 1 and (1 + 3) / 2 = 2, and the depth terms f / (n - f) and
  // nf / (n - f) are both -2.
  ASSERT_TRUE(m.makePerspectiveOffCenter(0, 2, 1, 3, 1, 2));
  ExpectNear(m, {1, 0, 1, 0, 0, 1, 2, 0, 0, 0, -2, -2, 0, 0, -1, 0}, 0.0f);
  // Symmetric frustum: depth runs from 0 at the near plane to 1 at the far.
  ASSERT_TRUE(m.makePerspectiveOffCenter(-1, 1, -1, 1, 1, 3));
  ExpectNear(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.5f, -1.5f, 0, 0, -1, 0}, 0.0f);
  ExpectNear(Transformed(m, {0.5f, -0.25f, -1}), Vector3f(0.5f, -0.25f, 0));
  // At the far plane the depth row gives 4.5 - 1.5 = 3 and the fourth component is also 3, so the
  // division yields 1 for depth and brings x and y from 3 to 1.
  ExpectNear(Transformed(m, {3, 3, -3}), Vector3f(1, 1, 1));
}

TEST(Matrix44f, OrthoOffCenter) {
  Matrix44f m;
  // Same argument order as the perspective version. The width of 4 gives a scale of 2 / 4 and an
  // offset of -(4 + 0) / 4 = -1. Depth uses 1 / (n - f) = -0.25, so z = -1 maps to 0 and z = -5 to
  // 1.
  ASSERT_TRUE(m.makeOrthoOffCenter(0, 4, 1, 3, 1, 5));
  ExpectNear(m, {0.5f, 0, 0, -1, 0, 1, 0, -2, 0, 0, -0.25f, -0.25f, 0, 0, 0, 1}, 0.0f);
  ExpectNear(Transformed(m, {0, 1, -1}), Vector3f(-1, -1, 0));
  ExpectNear(Transformed(m, {4, 3, -5}), Vector3f(1, 1, 1));
}

TEST(Matrix44f, DegenerateProjectionsLeaveTheMatrix) {
  // One row each for zero width, zero height and zero depth, all of which would divide by zero.
  // The extents must be checked before any element is written, because the old matrix has to
  // survive a refusal.
  const float extents[][6] = {{1, 1, -1, 1, 1, 10}, {-1, 1, 2, 2, 1, 10}, {-1, 1, -1, 1, 3, 3}};
  for (const auto& e : extents) {
    Matrix44f m = kCounting;
    EXPECT_FALSE(m.makePerspectiveOffCenter(e[0], e[1], e[2], e[3], e[4], e[5]));
    EXPECT_FALSE(m.makeOrthoOffCenter(e[0], e[1], e[2], e[3], e[4], e[5]));
    EXPECT_EQ(m, kCounting);
  }
}

TEST(Matrix44f, TransformPointDividesByTheFourthRow) {
  struct Case {
    Matrix44f matrix;
    Vector3f point, expected;
  };
  // In the second row the fourth component equals z, so (2, 4, 2) is divided by 2. For the
  // counting matrix and (1, 0, -1) it is 13 - 15 + 16 = 14, and the first row gives 1 - 3 + 4 = 2.
  const Case cases[] = {
      {Matrix44f({2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1}), {1, 1, 1}, {3, 4, 5}},
      {Matrix44f({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}), {2, 4, 2}, {1, 2, 1}},
      {Matrix44f({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 4}), {2, 4, 6}, {0.5f, 1, 1.5f}},
      {kCounting, {1, 0, -1}, {2.0f / 14, 6.0f / 14, 10.0f / 14}},
      // A point at infinity (fourth component 0) is left undivided.
      {Matrix44f({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}), {2, 4, 0}, {2, 4, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Transformed(c.matrix, c.point), c.expected);
    Vector3f same = c.point;
    Matrix44f::TransformPoint(same, c.matrix, same);
    EXPECT_EQ(same, c.expected) << "the output may be the input";
  }
}

TEST(Matrix44f, TransformDirectionIgnoresTranslationAndFourthRow) {
  Matrix44f m = Translation(10, 20, 30);
  m.PostMultiply(Rotation(kPi / 2, 0, 0, 1));
  // The 7 would give a fourth component other than 1. A division by it, or an added translation,
  // would spoil the expected (0, 1, 0).
  m.set(3, 0, 7.0f);
  Vector3f direction(1, 0, 0);
  Matrix44f::transformPoint(direction, m, direction);
  ExpectNear(direction, Vector3f(0, 1, 0));
  Vector3f out;
  Matrix44f::transformPoint(out, kCounting, {1, -1, 2});
  // The first component is 1 - 2 + 6 = 5. The 4 in the translation column is not added and nothing
  // is divided.
  EXPECT_EQ(out, Vector3f(5, 13, 21));
}

// Inverses that every method must find: pure rotation with translation,
// scale, and a row swap that needs pivoting.
struct InverseCase {
  Matrix44f matrix, inverse;
};
// The first inverse is the transposed rotation block with the translation -Rᵀ·t: for t = (5, 6, 7)
// that is (-6, 5, -7). The third matrix has 0 at (0, 0), so elimination must exchange rows before
// it can divide.
const InverseCase kAffineInverses[] = {
    {Matrix44f({0, -1, 0, 5, 1, 0, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1}),
     Matrix44f({0, 1, 0, -6, -1, 0, 0, 5, 0, 0, 1, -7, 0, 0, 0, 1})},
    {Matrix44f({2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1}),
     Matrix44f({0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, 0, 0, 0, 1})},
    {Matrix44f({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
     Matrix44f({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
    {Matrix44f::Identity, Matrix44f::Identity},
};

// Takes three routes to the same result: invert and invertAffine replace the matrix itself, while
// InvertMatrix44 writes to a separate output.
TEST(Matrix44f, InversesOfWorkedMatrices) {
  for (const InverseCase& c : kAffineInverses) {
    Matrix44f general = c.matrix;
    ASSERT_TRUE(general.invert());
    ExpectNear(general, c.inverse);
    Matrix44f affine = c.matrix;
    ASSERT_TRUE(affine.invertAffine());
    ExpectNear(affine, c.inverse);
    Matrix44f byCofactors;
    ASSERT_TRUE(InvertMatrix44(byCofactors, c.matrix));
    ExpectNear(byCofactors, c.inverse);
  }
}

TEST(Matrix44f, GeneralInversesOfWorkedMatrices) {
  struct Case {
    Matrix44f matrix;
    float inverse[16];
  };
  // The first matrix splits into two 2×2 blocks that can be checked by hand: (1, 2, 3, 4) has
  // determinant -2 and so the inverse (-2, 1, 1.5, -0.5). invertAffine is left out because neither
  // matrix is affine.
  const Case cases[] = {
      // Not affine: the last row is not (0, 0, 0, 1).
      {Matrix44f({1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 0, 0, 2, 1}),
       {-2, 1, 0, 0, 1.5f, -0.5f, 0, 0, 0, 0, 1, 0, 0, 0, -2, 1}},
      // No zero element, determinant -4: every cofactor term takes part.
      {Matrix44f({-2, 3, -2, 2, 1, 3, 1, 1, 1, -2, -2, 1, 2, -1, 3, -2}),
       {2.5f, -0.75f, 1.25f, 2.75f, 3, -1, 1, 3, -5, 2, -2, -5, -6.5f, 2.75f, -2.25f, -6.75f}},
  };
  for (const Case& c : cases) {
    Matrix44f general = c.matrix;
    ASSERT_TRUE(general.invert());
    ExpectNear(general, c.inverse, 1e-5f);
    Matrix44f byCofactors;
    ASSERT_TRUE(InvertMatrix44(byCofactors, c.matrix));
    ExpectNear(byCofactors, c.inverse, 1e-5f);
  }
}

TEST(Matrix44f, InverseTimesMatrixIsIdentity) {
  Matrix44f m = Translation(1, -2, 3);
  m.PostMultiply(Rotation(0.3f, 1, 2, -1));
  Matrix44f scale;
  scale.MakeScale(2, 0.5f, 3);
  m.PostMultiply(scale);
  Matrix44f projection;
  projection.makePerspectiveOffCenter(-1, 2, -1, 1, 0.5f, 100);
  // The projection and kSparse cover matrices without an affine last row or without a pure
  // rotation block. Only m, built as translation · rotation · scale, goes on to invertAffine
  // below.
  const Matrix44f invertible[] = {m, projection, kSparse};
  for (const Matrix44f& matrix : invertible) {
    Matrix44f general = matrix;
    ASSERT_TRUE(general.invert());
    Matrix44f check = general;
    check.PostMultiply(matrix);
    ExpectNear(check, Matrix44f::Identity, 1e-5f);
    Matrix44f byCofactors;
    ASSERT_TRUE(InvertMatrix44(byCofactors, matrix));
    ExpectNear(byCofactors, general, 1e-5f);
  }
  Matrix44f affine = m;
  ASSERT_TRUE(affine.invertAffine());
  ExpectNear(
      affine,
      [&] {
        // The general inverse serves as the reference for the affine one, and the loop above has
        // already checked it against the identity.
        Matrix44f general = m;
        general.invert();
        return general;
      }(),
      1e-5f);
}

TEST(Matrix44f, InvertMatrix44MayWriteOverItsInput) {
  // Input and output are the same object, so the cofactors must all be read before the first
  // element is stored.
  Matrix44f m = kAffineInverses[0].matrix;
  ASSERT_TRUE(InvertMatrix44(m, m));
  ExpectNear(m, kAffineInverses[0].inverse);
}

TEST(Matrix44f, SingularMatricesAreRefused) {
  Matrix44f zero;
  zero.Zero();
  // Matrices whose elimination meets an exact zero pivot.
  const Matrix44f singular[] = {
      zero,
      Matrix44f({1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
      Matrix44f({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}),
      Matrix44f({0, 0, 1, 0, 0, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 0}),
  };
  for (const Matrix44f& matrix : singular) {
    Matrix44f general = matrix;
    EXPECT_FALSE(general.invert());
    // The two routes fail differently: invert keeps the original matrix, whereas InvertMatrix44
    // overwrites its output with the identity. Callers that ignore the returned flag get different
    // results from each.
    EXPECT_EQ(general, matrix) << "left as it was";
  }
  // The cofactor route sees an exact zero determinant for these and for the
  // rank-2 counting matrix, whose elimination only rounds near zero.
  for (const Matrix44f& matrix : {singular[0], singular[1], singular[2], singular[3], kCounting}) {
    Matrix44f out = kSparse;
    EXPECT_FALSE(InvertMatrix44(out, matrix));
    EXPECT_EQ(out, Matrix44f::Identity) << "no infinities or NaNs in the result";
  }
  Matrix44f withNaN = kSparse;
  // A NaN determinant compares unequal to zero, so a plain test for zero would let it through. The
  // refusal has to cover this case as well.
  withNaN.set(2, 1, kNaN);
  Matrix44f out;
  EXPECT_FALSE(InvertMatrix44(out, withNaN));
  EXPECT_EQ(out, Matrix44f::Identity);
}

TEST(Matrix44f, AffineInverseRefusesTinyDeterminants) {
  struct Case {
    float scale;  // of the 3×3 block, whose determinant is scale³
    bool invertible;
  };
  // The determinants are 1e-12 for the accepted scale and 1e-15 for the refused one, so the limit
  // lies between them. Raising or lowering it beyond that range breaks this table.
  const Case cases[] = {{1e-4f, true}, {1e-5f, false}, {0.0f, false}, {kNaN, false}};
  for (const Case& c : cases) {
    Matrix44f m;
    m.MakeScale(c.scale, c.scale, c.scale);
    m.set(0, 3, 4.0f);
    const Matrix44f before = m;
    EXPECT_EQ(m.invertAffine(), c.invertible) << c.scale;
    if (c.invertible) {
      // The expected values are 10000 and -40000, so the tolerances of 1 and 4 both amount to one
      // part in ten thousand.
      EXPECT_NEAR(m.get(0, 0), 1.0f / c.scale, 1.0f);
      EXPECT_NEAR(m.get(0, 3), -4.0f / c.scale, 4.0f);
    } else {
      // This also holds for the NaN row, because matrix equality compares bits and not float
      // values.
      EXPECT_EQ(m, before);
    }
  }
}

// Equality here is stricter than float comparison for zeros, since 0 and -0 differ, and looser for
// NaN, since identical NaNs match. Tests that compare matrices with EXPECT_EQ depend on both.
TEST(Matrix44f, ComparisonIsBitForBit) {
  Matrix44f a, b;
  b.set(2, 1, -0.0f);
  EXPECT_NE(a, b);
  a.set(2, 1, kNaN);
  b.set(2, 1, kNaN);
  EXPECT_EQ(a, b);
}

// The first three rows lose their scale and keep their direction; the
// translation column and the last row stay. A zero row stays zero.
TEST(Matrix44f, NormalizedRowsDropTheScaleOfTheRotationBlock) {
  // The first row (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8), while its 7 is not scaled. The
  // third row has length 0 and must not be divided.
  const float in[16] = {3, 0, 4, 7, 0, 0.5f, 0, 8, 0, 0, 0, 9, 1, 2, 3, 4};
  const float want[16] = {0.6f, 0, 0.8f, 7, 0, 1, 0, 8, 0, 0, 0, 9, 1, 2, 3, 4};
  const Matrix44f out = NormalizedRows(Matrix44f(in));
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(out.data()[i], want[i], 1e-6f) << i;
}

}  // namespace
