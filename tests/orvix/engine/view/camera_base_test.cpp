// The camera base: projections and frustum planes against values computed
// here from their formulas, the lazy flags, copies, degenerate projections
// and the box test.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "orvix/engine/camera_base.h"
#include "orvix/engine/frustum.h"

namespace orvix::test {
namespace {

using orvix::engine::CameraBase;
using orvix::engine::Frustum;
using orvix::engine::FrustumPlane;
using orvix::engine::testBoxAgainstFrustum;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

using Matrix = std::array<double, 16>;
using Plane = std::array<double, 4>;

const double kPi = 3.14159265358979323846;

// The edges l, r, b, t lie on the near plane for a perspective projection and bound the whole box
// for an orthographic one. Tests fill this by position, so the member order matters.
struct Projection {
  bool perspective;
  double l, r, b, t, n, f;
};

// The projection from the formulas of the two forms, right-handed with
// depth mapped to 0..1.
Matrix expectedProjection(const Projection& p) {
  // Starts with sixteen zeros; the branches below write only the entries that can differ from
  // zero. Element m[row * 4 + column] is laid out by rows, and points are column vectors on the
  // right.
  Matrix m{};
  if (p.perspective) {
    // For edges -1 and 1 with near 0.5 this is 2 * 0.5 / 2 = 0.5. The third-column terms below
    // vanish whenever the rectangle is centred.
    m[0] = 2 * p.n / (p.r - p.l);
    m[2] = (p.r + p.l) / (p.r - p.l);
    m[5] = 2 * p.n / (p.t - p.b);
    m[6] = (p.t + p.b) / (p.t - p.b);
    // With w = -z, a point at z = -n gives (fn - fn) / (f - n) = 0, and one at z = -f gives (f * f
    // - fn) / (f - n) = f, which divided by w = f is 1.
    m[10] = -p.f / (p.f - p.n);
    m[11] = -(p.f * p.n) / (p.f - p.n);
    m[14] = -1;
  } else {
    m[0] = 2 / (p.r - p.l);
    m[3] = (p.l + p.r) / (p.l - p.r);
    m[5] = 2 / (p.t - p.b);
    m[7] = (p.b + p.t) / (p.b - p.t);
    // Here w stays 1, so the depth is linear: z = -n gives 0 and z = -f gives (n - f) / (n - f) =
    // 1.
    m[10] = 1 / (p.n - p.f);
    m[11] = p.n / (p.n - p.f);
    m[15] = 1;
  }
  return m;
}

// The six planes of projection × world-to-camera: right R3 - R0, left
// R3 + R0, bottom R3 + R1, top R3 - R1, far R3 - R2, near R3 + R2, each
// scaled to a unit normal.
std::array<Plane, 6> expectedPlanes(const Matrix& projection, const float* worldToCamera) {
  // Sums the matrix product in double, so that rounding in the expected planes stays far below the
  // float tolerance used to compare them.
  Matrix c{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) c[i * 4 + j] += projection[i * 4 + k] * worldToCamera[k * 4 + j];
  // Plane p is row 3 plus signs[p] times row rows[p]. The order of these tables is the order of
  // the planes in the frustum: entry 0 is R3 - R0, the right plane.
  const int rows[6] = {0, 0, 1, 1, 2, 2};
  const double signs[6] = {-1, 1, 1, -1, -1, 1};
  std::array<Plane, 6> planes{};
  for (int p = 0; p < 6; ++p) {
    for (int i = 0; i < 4; ++i) planes[p][i] = c[12 + i] + signs[p] * c[rows[p] * 4 + i];
    // Only the three normal components enter the length, but all four are divided by it, so d
    // becomes a distance in world units. A projection without extent has no finite result here;
    // the only caller uses projections that have one.
    const double length = std::sqrt(planes[p][0] * planes[p][0] + planes[p][1] * planes[p][1] +
                                    planes[p][2] * planes[p][2]);
    for (double& v : planes[p]) v /= length;
  }
  return planes;
}

// The absolute part of the tolerance covers entries expected to be 0, the relative part large
// ones. Elements are compared by index, so this also fixes the row layout of the camera's matrix.
void expectMatrix(const Matrix44f& actual, const Matrix& expected, const std::string& label) {
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(actual.data()[i], expected[i], 1e-6 + std::fabs(expected[i]) * 1e-6)
        << label << " element " << i;
}

// Looser than the matrix check, because a plane passes through a product and a normalisation: a
// distance of 500 may be off by about 0.05. It also demands the dirty mark on each plane, so it
// has to run before a box test, which clears that mark.
void expectPlanes(const Frustum& frustum, const std::array<Plane, 6>& expected,
                  const std::string& label) {
  for (int p = 0; p < 6; ++p) {
    const FrustumPlane& plane = frustum.planes[p];
    const float actual[4] = {plane.a, plane.b, plane.c, plane.d};
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(actual[i], expected[p][i], 1e-4 + std::fabs(expected[p][i]) * 1e-4)
          << label << " plane " << p << " component " << i;
    EXPECT_TRUE(plane.signsDirty) << label << " plane " << p;
  }
}

// Zero or more means the point is on the inner side of the plane. For a unit normal the result is
// the signed distance.
float planeValue(const FrustumPlane& plane, float x, float y, float z) {
  return plane.a * x + plane.b * y + plane.c * z + plane.d;
}

TEST(CameraBase, StartsWithTheDocumentedValues) {
  CameraBase camera;
  EXPECT_EQ(camera.viewport[0], 1);
  EXPECT_EQ(camera.nearPlane, 0.5f);
  EXPECT_EQ(camera.farPlane, 500.0f);
  EXPECT_FLOAT_EQ(camera.fovY, static_cast<float>(kPi / 3));
  EXPECT_EQ(camera.aspect, 1.0f);
  EXPECT_TRUE(camera.perspective);
  EXPECT_TRUE(camera.projectionDirty);
  EXPECT_TRUE(camera.frustumDirty);
  // Reads the stored field and not the getter, which would build the projection and clear the
  // flag.
  EXPECT_EQ(camera.projectionMatrix, Matrix44f());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(camera.getViewMatrix()[i], Matrix44f().data()[i]) << i;
  // The stored rectangle, not the 60 degrees, makes the first projection.
  const Matrix44f& projection = camera.getProjectionMatrix();
  EXPECT_FALSE(camera.projectionDirty);
  // 2 * 0.5 / (1 - -1) = 0.5. A 60 degree field of view would give 1 / tan(30 degrees), about
  // 1.73, so this entry tells the two sources apart.
  EXPECT_EQ(projection.get(0, 0), 0.5f);
  expectMatrix(projection, expectedProjection({true, -1, 1, -1, 1, 0.5, 500}), "new camera");
}

TEST(CameraBase, ProjectionsFollowTheirFormulas) {
  struct Case {
    const char* label;
    bool perspective;
    float args[6];  // fovY, aspect, near, far (perspective) or l, r, b, t, n, f
  };
  const Case cases[] = {
      {"perspective square", true, {float(kPi / 2), 1, 0.5f, 500}},
      {"perspective wide", true, {1.2f, 16.0f / 9.0f, 0.1f, 3000}},
      {"perspective narrow far", true, {0.3f, 0.75f, 5, 100000}},
      {"ortho centred", false, {-10, 10, -5, 5, 1, 100}},
      {"ortho off centre", false, {2, 50, -7, 33, -20, 20}},
  };
  for (const Case& c : cases) {
    CameraBase camera;
    Projection expected;
    if (c.perspective) {
      EXPECT_TRUE(camera.setPerspective(c.args[0], c.args[1], c.args[2], c.args[3]));
      // The tangent and the product are computed in double and rounded to float once, because the
      // edges are compared exactly. For the square case tan(pi / 4) * 0.5 gives 0.5 for top and
      // for right.
      const float t = static_cast<float>(std::tan(c.args[0] * 0.5) * c.args[2]);
      EXPECT_EQ(camera.top, t) << c.label;
      EXPECT_EQ(camera.bottom, -t) << c.label;
      EXPECT_EQ(camera.right, t * c.args[1]) << c.label;
      EXPECT_EQ(camera.left, -t * c.args[1]) << c.label;
      // Takes the rounded float edges, so the expected matrix starts from the same rectangle as
      // the camera's.
      expected = {true, -t * c.args[1], t * c.args[1], -t, t, c.args[2], c.args[3]};
    } else {
      camera.setOrtho(c.args[0], c.args[1], c.args[2], c.args[3], c.args[4], c.args[5]);
      expected = {false, c.args[0], c.args[1], c.args[2], c.args[3], c.args[4], c.args[5]};
    }
    EXPECT_EQ(camera.perspective, c.perspective) << c.label;
    // The flags must be read before the getter on the next line, which clears the projection's
    // flag.
    EXPECT_TRUE(camera.projectionDirty && camera.frustumDirty) << c.label;
    expectMatrix(camera.getProjectionMatrix(), expectedProjection(expected), c.label);
  }
}

TEST(CameraBase, OrthoKeepsTheFieldOfViewAndPerspectiveSwitchesBack) {
  CameraBase camera;
  camera.setPerspective(1.0f, 2.0f, 1, 10);
  // Builds the perspective matrix now, so that the later checks fail if setOrtho does not mark the
  // projection dirty again.
  camera.getProjectionMatrix();
  camera.setOrtho(-1, 1, -1, 1, 1, 10);
  EXPECT_EQ(camera.fovY, 1.0f);
  EXPECT_EQ(camera.aspect, 2.0f);
  // The last row tells the two forms apart: (0, 0, -1, 0) for perspective, (0, 0, 0, 1) for
  // orthographic.
  EXPECT_EQ(camera.getProjectionMatrix().get(3, 3), 1.0f);
  EXPECT_EQ(camera.getProjectionMatrix().get(3, 2), 0.0f);
  camera.setPerspective(1.0f, 2.0f, 1, 10);
  EXPECT_EQ(camera.getProjectionMatrix().get(3, 2), -1.0f);
  EXPECT_EQ(camera.getProjectionMatrix().get(3, 3), 0.0f);
}

TEST(CameraBase, PlanesFollowTheClipMatrix) {
  struct Case {
    const char* label;
    Vector3f eye, target, up;
    bool perspective;
    float args[6];
  };
  const Case cases[] = {
      {"at the origin looking down -z",
       {0, 0, 0},
       {0, 0, -1},
       {0, 1, 0},
       true,
       {float(kPi / 2), 1, 0.5f, 500}},
      {"moved and turned", {10, 5, -3}, {-4, 2, 8}, {0, 1, 0}, true, {1.1f, 1.5f, 1, 800}},
      {"looking down with a tilted up",
       {0, 50, 0},
       {1, 0, 1},
       {0.3f, 0, 1},
       true,
       {0.9f, 0.8f, 2, 300}},
      {"orthographic", {3, 3, 3}, {0, 0, 0}, {0, 1, 0}, false, {-8, 4, -2, 6, 1, 50}},
  };
  for (const Case& c : cases) {
    CameraBase camera;
    camera.setLookAt(c.eye, c.target, c.up);
    if (c.perspective)
      camera.setPerspective(c.args[0], c.args[1], c.args[2], c.args[3]);
    else
      camera.setOrtho(c.args[0], c.args[1], c.args[2], c.args[3], c.args[4], c.args[5]);
    // The rectangle is read back from the camera, since its own formula is checked in the test
    // above. A failure here then points at the planes or the world-to-camera matrix.
    const Projection p{c.perspective, camera.left,      camera.right,   camera.bottom,
                       camera.top,    camera.nearPlane, camera.farPlane};
    const auto expected =
        expectedPlanes(expectedProjection(p), camera.transform.getInverseMatrix());
    // getFrustum builds the projection on the way if needed; the test never asks for it first.
    expectPlanes(camera.getFrustum(), expected, c.label);
    EXPECT_FALSE(camera.frustumDirty) << c.label;
  }
}

TEST(CameraBase, PlanesOfTheCameraAtTheOrigin) {
  CameraBase camera;
  camera.setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  camera.setPerspective(float(kPi / 2), 1, 0.5f, 500);
  const Frustum& frustum = camera.getFrustum();
  // Planes 0 to 3 are the sides, which all pass through the eye. With the eye at the origin their
  // distance is 0.
  for (int p = 0; p < 4; ++p) EXPECT_NEAR(frustum.planes[p].d, 0, 1e-6) << p;
  const FrustumPlane& far = frustum.planes[Frustum::FAR];
  // R3 - R2 is (0, 0, 0.001001, 0.5005) before scaling, so dividing by the length gives c = 1 and
  // d = 500. The small c is the difference of two numbers near 1, which leaves fewer exact digits
  // and explains the wider tolerance on d.
  EXPECT_NEAR(far.c, 1, 1e-6);
  EXPECT_NEAR(far.d, 500, 0.01);
  const FrustumPlane& near = frustum.planes[Frustum::NEAR];
  // R3 + R2 is (0, 0, -2.001, -0.5005), which scales to c = -1 and d = -0.2501.
  EXPECT_NEAR(near.c, -1, 1e-6);
  EXPECT_NEAR(near.d, -0.2501, 1e-4);
  // The point one unit ahead is inside all six: the near plane gives 1 - 0.2501 and the far plane
  // -1 + 500. At z = -600 the far plane gives -100.
  for (const FrustumPlane& plane : frustum.planes) EXPECT_GE(planeValue(plane, 0, 0, -1), 0);
  EXPECT_LT(planeValue(far, 0, 0, -600), 0);
}

TEST(CameraBase, FlagsRebuildOnlyWhatChanged) {
  CameraBase camera;
  // Clears both flags of the new camera, so that only a change made below can cause a rebuild.
  camera.getFrustum();
  // A marker in a stored plane shows whether the planes were rebuilt.
  auto mark = [&] { camera.frustum.planes[0].a = 42.0f; };
  // Asking for the frustum is what triggers a pending rebuild. Rebuilt normals have unit length,
  // so no rebuilt component can be 42 by chance.
  auto rebuilt = [&] { return camera.getFrustum().planes[0].a != 42.0f; };
  struct Case {
    const char* label;
    void (*change)(CameraBase&);
    bool rebuilds;
  };
  const Case cases[] = {
      {"nothing", [](CameraBase&) {}, false},
      {"viewport", [](CameraBase& c) { c.setViewport(0, 0, 640, 480); }, false},
      {"transform changed directly",
       [](CameraBase& c) {
         // Writing to the transform goes round the camera's setters and sets no flag, so the
         // planes stay as they were until a setter marks them.
         c.transform.translate({1, 2, 3});
       },
       false},
      {"view matrix", [](CameraBase& c) { c.setViewMatrix(Matrix44f().data()); }, true},
      {"look-at",
       [](CameraBase& c) {
         c.setLookAt({1, 1, 1}, {0, 0, 0}, {0, 1, 0});
       },
       true},
      {"perspective", [](CameraBase& c) { c.setPerspective(1, 1, 1, 10); }, true},
      {"ortho", [](CameraBase& c) { c.setOrtho(-1, 1, -1, 1, 1, 10); }, true},
  };
  for (const Case& c : cases) {
    // The camera is shared by all cases. A change left pending must be worked off before the
    // marker is set, or the rebuild would wipe the marker and count against the next case.
    camera.getFrustum();
    mark();
    c.change(camera);
    EXPECT_EQ(rebuilt(), c.rebuilds) << c.label;
  }
  int32_t x, y, w, h;
  // The viewport set by the second case must have survived the matrix and projection setters that
  // ran after it.
  camera.getViewport(x, y, w, h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

// A projection without extent: the matrix functions refuse it, and the
// camera keeps neither the previous projection nor its planes. Every plane
// becomes (0, 0, 0, 0), which culls nothing.
TEST(CameraBase, ProjectionWithoutExtentGivesZeroPlanes) {
  struct Case {
    const char* label;
    void (*set)(CameraBase&);
  };
  const Case cases[] = {
      {"perspective with near = far", [](CameraBase& c) { c.setPerspective(1, 1, 5, 5); }},
      {"perspective without field of view", [](CameraBase& c) { c.setPerspective(0, 1, 1, 9); }},
      {"perspective without width", [](CameraBase& c) { c.setPerspective(1, 0, 1, 9); }},
      {"ortho without width", [](CameraBase& c) { c.setOrtho(2, 2, -1, 1, 1, 9); }},
      {"ortho without height", [](CameraBase& c) { c.setOrtho(-1, 1, 3, 3, 1, 9); }},
      {"ortho with near = far", [](CameraBase& c) { c.setOrtho(-1, 1, -1, 1, 4, 4); }},
  };
  for (const Case& c : cases) {
    CameraBase camera;
    camera.setLookAt({1, 2, 3}, {0, 0, 0}, {0, 1, 0});
    // A valid projection and its planes are built first, so that anything left over from them
    // would show in the checks below.
    camera.setPerspective(1, 1, 1, 100);
    camera.getFrustum();
    c.set(camera);
    Matrix44f zero;
    zero.Zero();
    EXPECT_EQ(camera.getProjectionMatrix(), zero) << c.label;
    // A zero plane gives 0 for every point, which is not below 0, so it can never put a box
    // outside.
    for (const FrustumPlane& plane : camera.getFrustum().planes) {
      EXPECT_EQ(plane.a, 0.0f) << c.label;
      EXPECT_EQ(plane.b, 0.0f) << c.label;
      EXPECT_EQ(plane.c, 0.0f) << c.label;
      EXPECT_EQ(plane.d, 0.0f) << c.label;
    }
    // This box lies far behind the camera, and the planes of the earlier projection would have
    // rejected it. INSIDE, not INTERSECT, is expected because no plane finds a corner on its outer
    // side.
    const float low[3] = {1e6f, 1e6f, 1e6f}, high[3] = {2e6f, 2e6f, 2e6f};
    EXPECT_EQ(testBoxAgainstFrustum(low, high, camera.getFrustum()), orvix::engine::FRUSTUM_INSIDE)
        << c.label;
  }
}

TEST(CameraBase, CopyAnswersAsItsSource) {
  // With computed set, the source has a built matrix and planes to hand over; without it the copy
  // must take over the pending flags and build its own.
  for (bool computed : {true, false}) {
    CameraBase source;
    source.setLookAt({4, 5, 6}, {0, 1, 0}, {0, 1, 0});
    source.setOrtho(-3, 5, -2, 2, 1, 70);
    source.setViewport(10, 20, 300, 200);
    if (computed) source.getFrustum();
    CameraBase copy;
    copy = source;
    // Compared before any getter runs on the copy, since a getter would clear the flags.
    EXPECT_EQ(copy.frustumDirty, !computed);
    EXPECT_EQ(copy.projectionDirty, !computed);
    EXPECT_FALSE(copy.perspective);
    EXPECT_EQ(copy.viewport[2], 300);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(copy.getViewMatrix()[i], source.getViewMatrix()[i]);
      EXPECT_EQ(copy.transform.getInverseMatrix()[i], source.transform.getInverseMatrix()[i]);
    }
    if (computed) source.frustum.planes[3].d = 77.0f;  // copied planes are not rebuilt
    // A second copy is needed because the first was taken before the marker was written.
    CameraBase again;
    again = source;
    // In the uncomputed pass both cameras build their matrix here, separately but from the same
    // rectangle, so the results must be identical.
    EXPECT_EQ(again.getProjectionMatrix(), source.getProjectionMatrix());
    for (int p = 0; p < 6; ++p) {
      EXPECT_EQ(again.getFrustum().planes[p].a, source.getFrustum().planes[p].a);
      EXPECT_EQ(again.getFrustum().planes[p].d, source.getFrustum().planes[p].d);
    }
    if (computed) EXPECT_EQ(again.getFrustum().planes[3].d, 77.0f);
    EXPECT_EQ(copy.getProjectionMatrix(), source.getProjectionMatrix());
  }
}

TEST(FrustumBoxTest, BoxesAgainstTheCameraAtTheOrigin) {
  CameraBase camera;
  camera.setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  camera.setPerspective(float(kPi / 2), 1, 0.5f, 500);
  // The result is 0 for a box wholly inside, 1 for one wholly beyond some plane and 2 for one that
  // crosses a plane. With a 90 degree view and aspect 1, a point is between the side planes when
  // |x| and |y| are at most -z: x = 30 at z = -20 is outside, x = 5 is not.
  struct Case {
    const char* label;
    float low[3], high[3];
    int result;
  };
  const Case cases[] = {
      {"well inside", {-1, -1, -20}, {1, 1, -10}, 0},
      {"behind the camera", {-1, -1, 5}, {1, 1, 10}, 1},
      {"beyond the far plane", {-1, -1, -700}, {1, 1, -600}, 1},
      {"across the far plane", {-1, -1, -600}, {1, 1, -400}, 2},
      {"right of the right plane", {30, -1, -20}, {40, 1, -10}, 1},
      {"across the right plane", {5, -1, -20}, {40, 1, -10}, 2},
      {"above the top plane", {-1, 30, -20}, {1, 40, -10}, 1},
      {"round the camera", {-5, -5, -5}, {5, 5, 5}, 2},
  };
  for (const Case& c : cases) {
    // The reference is not const because the box test writes the sign caches into the planes. The
    // camera does not change, so later cases use the signs cached by the first.
    Frustum& frustum = camera.getFrustum();
    EXPECT_EQ(testBoxAgainstFrustum(c.low, c.high, frustum), c.result) << c.label;
  }
}

// The box test fills the sign caches of planes marked dirty and leaves
// clean ones alone.
TEST(FrustumBoxTest, SignCachesFollowTheDirtyMark) {
  Frustum frustum;
  frustum.planes[0] = {};
  // A unit normal with one positive, one zero and one negative component, so that each kind of
  // sign is covered.
  frustum.planes[0].a = 0.6f;
  frustum.planes[0].b = 0.0f;
  frustum.planes[0].c = -0.8f;
  frustum.planes[0].d = 10.0f;
  const float low[3] = {0, 0, 0}, high[3] = {1, 1, 1};
  testBoxAgainstFrustum(low, high, frustum);
  const FrustumPlane& plane = frustum.planes[0];
  EXPECT_FALSE(plane.signsDirty);
  EXPECT_EQ(plane.posSigns[0], 1);
  // A zero component counts with the negative ones: posSigns is 1 only above zero, and negSigns is
  // its opposite.
  EXPECT_EQ(plane.posSigns[1], -1);
  EXPECT_EQ(plane.posSigns[2], -1);
  EXPECT_EQ(plane.negSigns[0], -1);
  EXPECT_EQ(plane.negSigns[1], 1);
  EXPECT_EQ(plane.negSigns[2], 1);
  // A plane written without the mark keeps its old signs, which pick the
  // wrong corner; once the writer sets the mark the test sees the new plane.
  frustum.planes[0].a = -1.0f;
  frustum.planes[0].c = 0.0f;
  frustum.planes[0].d = 0.5f;
  // The plane is now -x + 0.5 and the box runs from x = -0.4 to 0.6. The true values are 0.9 and
  // -0.1, so the box crosses. The old sign picks x = 0.6 as the innermost corner, finds -0.1 and
  // reports the box outside.
  const float left[3] = {-0.4f, 0, 0}, right[3] = {0.6f, 1, 1};
  EXPECT_EQ(testBoxAgainstFrustum(left, right, frustum), orvix::engine::FRUSTUM_OUTSIDE);
  frustum.planes[0].signsDirty = true;
  EXPECT_EQ(testBoxAgainstFrustum(left, right, frustum), orvix::engine::FRUSTUM_INTERSECT);
  EXPECT_EQ(frustum.planes[0].posSigns[0], -1);
}

}  // namespace
}  // namespace orvix::test
