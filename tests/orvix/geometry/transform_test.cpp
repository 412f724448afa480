/*
 * Checks that Transform keeps its matrix and inverse matrix in step, and pins down the calls that
 * leave them apart. Each test changes a fresh Transform through its methods, then reads back the
 * matrices or the points they map. Computed values are compared within a tolerance, while slots
 * that must change nothing are compared exactly. The last test counts which virtual methods the
 * pose calls go through.
 */
#include "orvix/geometry/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace orvix::geometry {
namespace {

void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// matrix × inverse is the identity.
void ExpectTrueInverse(const Transform& t, const char* what) {
  Matrix44f product;
  Matrix44f::Multiply(product, Matrix44f(*reinterpret_cast<const float(*)[16]>(t.getMatrix())),
                      Matrix44f(*reinterpret_cast<const float(*)[16]>(t.getInverseMatrix())));
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(product.get(r, c), r == c ? 1.0f : 0.0f, 1e-4f) << what << " " << r << c;
}

TEST(Transform, EverySlotButSetTranslationKeepsATrueInverse) {
  // A quarter turn about z scaled by 2, with translation (1, 2, 3). The scale matters: an inverse
  // made by merely transposing the 3 x 3 part would give (-2) * (-2) = 4 on the product's diagonal
  // instead of 1.
  const float placed[16] = {0, -2, 0, 1, 2, 0, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1};
  struct Case {
    const char* what;
    std::function<void(Transform&)> change;
  };
  const Case cases[] = {
      {"setMatrix", [&](Transform& t) { t.setMatrix(placed); }},
      {"setInverseMatrix", [&](Transform& t) { t.setInverseMatrix(placed); }},
      {"translate",
       [](Transform& t) {
         t.translate({1, 2, 3});
       }},
      {"rotate",
       [](Transform& t) {
         t.rotate({0, 1, 1}, 0.7f);
       }},
      {"rotateByInversePost",
       [](Transform& t) {
         t.rotateByInversePost({1, 0, 0}, 0.3f);
       }},
      {"rotateByInversePre",
       [](Transform& t) {
         t.rotateByInversePre({0, 0, 1}, -1.2f);
       }},
      {"lookAt", [](Transform& t) { t.lookAt(1, 2, 3, 0, 0, 0, 0, 1, 0); }},
      {"setPose",
       [](Transform& t) {
         t.setPose({4, 5, 6}, {0, 0, 1}, 0.5f);
       }},
  };
  // Each case starts from a transform already turned and moved, so a method that gets the inverse
  // right only from the identity fails here.
  for (const Case& c : cases) {
    Transform t;
    t.rotate({1, 1, 0}, 0.4f);
    t.translate({-1, 0, 2});
    c.change(t);
    ExpectTrueInverse(t, c.what);
  }
}

TEST(Transform, TranslateAndRotate) {
  Transform t;
  t.translate({1, 2, 3});
  ExpectNear(t.getTranslation(), {1, 2, 3});
  ExpectNear(t.inverseTransformPoint({1, 2, 3}), {0, 0, 0});

  Transform r;
  r.translate({1, 0, 0});
  const Transform start = r;
  r.rotate({0, 0, 1}, 0.9f);
  r.rotate({0, 0, 1}, -0.9f);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(r.getMatrix()[i], start.getMatrix()[i], 1e-6f);

  // rotate turns about the parent's axis, rotateByInversePre about its own.
  Transform parent;
  parent.translate({1, 0, 0});
  parent.rotate({0, 0, 1}, std::acos(-1.0f) / 2);
  ExpectNear(parent.getTranslation(), {0, 1, 0});
  Transform own;
  own.translate({1, 0, 0});
  own.rotateByInversePre({0, 0, 1}, std::acos(-1.0f) / 2);
  ExpectNear(own.getTranslation(), {1, 0, 0});
  // The turn takes local (1, 0, 0) to (0, 1, 0), and the unchanged translation then adds (1, 0,
  // 0).
  ExpectNear(own.transformPoint({1, 0, 0}), {1, 1, 0});
}

TEST(Transform, SetTranslationLeavesTheInverse) {
  Transform t;
  t.rotate({0, 0, 1}, 0.5f);
  const Vector3f before = t.inverseTransformPoint({1, 1, 1});
  const Vector3f moved = t.transformPoint({0, 0, 0});
  // Only the matrix is written: the local origin now maps to x = 5 instead of 0, while the inverse
  // still answers for the old position.
  t.setTranslation({5, 0, 0});
  ExpectNear(t.inverseTransformPoint({1, 1, 1}), before);
  EXPECT_NE(t.transformPoint({0, 0, 0}).x, moved.x);
}

TEST(Transform, SetPoseKeepsTheOldRotationUnderTheNew) {
  Transform t;
  t.rotate({1, 0, 0}, 0.3f);
  Matrix44f old(*reinterpret_cast<const float(*)[16]>(t.getMatrix()));
  t.setPose({1, 2, 3}, {0, 0, 1}, 0.6f);
  // The new translation goes in before the turn, so the turn swings the position too: (1, 2, 3)
  // ends near (-0.30, 2.22, 3).
  old.set(0, 3, 1);
  old.set(1, 3, 2);
  old.set(2, 3, 3);
  Matrix44f expected;
  expected.MakeRotation(0.6f, 0, 0, 1);
  expected.PostMultiply(old);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(t.getMatrix()[i], expected.data()[i], 1e-6f) << i;
}

TEST(Transform, SetPoseExAndReservedSlots) {
  Transform t;
  t.rotate({0, 1, 0}, 0.2f);
  const Transform before = t;
  t.reserved10(1, 2, 3);
  t.reserved12(1, 2, 3);
  t.reserved14(1, 2, 3);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(t.getMatrix()[i], before.getMatrix()[i]);
  t.setPoseEx({7, 8, 9}, 1, 2, 3);
  ExpectNear(t.getTranslation(), {7, 8, 9});
  // setPoseEx sets the inverse to exactly the identity, whatever rotation came before, so it does
  // not match the new translation. That keeps it out of the true-inverse table above.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(t.getInverseMatrix()[i], Matrix44f::Identity.data()[i]);
}

TEST(Transform, SingularMatrixLeavesAFiniteInverse) {
  // The zero z row makes the determinant 0, so no inverse exists. The values left are not fixed
  // here, only that no infinity or NaN from a division by zero gets into either matrix.
  const float flat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  Transform t;
  t.setMatrix(flat);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(t.getInverseMatrix()[i]));
  t.setInverseMatrix(flat);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(t.getMatrix()[i]));
}

// setPose reaches a derived class's slots through the virtual table.
TEST(Transform, SetPoseCallsThroughTheVirtualTable) {
  // The overrides count and then forward to the base, so the pose is still applied. reserved12 has
  // nothing to forward.
  struct Recording : Transform {
    int translations = 0;
    int rotations = 0;
    int reserved = 0;
    void setTranslation(const Vector3f& p) override {
      ++translations;
      Transform::setTranslation(p);
    }
    void rotate(const Vector3f& axis, float angle) override {
      ++rotations;
      Transform::rotate(axis, angle);
    }
    void reserved12(int32_t, int32_t, int32_t) override { ++reserved; }
  } t;
  t.setPose({1, 0, 0}, {0, 0, 1}, 0.1f);
  t.setPoseEx({1, 0, 0}, 0, 0, 0);
  EXPECT_EQ(t.translations, 2);
  EXPECT_EQ(t.rotations, 1);
  EXPECT_EQ(t.reserved, 1);
}

}  // namespace
}  // namespace orvix::geometry
