// The widest shadow cascade's caster culler and the routing of its
// casters: classifyRect by a table of rectangles against a region; the
// stretched light-space box against the viewer's frustum; the portal
// frustum, its corners (also carried into a transform's space), made once
// per stamp, and parallel portal planes that give no corners; caster
// rectangles routed to the cascades; the union box of a frame whose
// casters are all flat in x.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "orvix/engine/camera.h"
#include "orvix/engine/cull_shadow_caster.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/engine/render_queue.h"

namespace orvix::test {
namespace {

using orvix::engine::Camera;
using orvix::engine::CullShadowCaster;
using orvix::engine::Frustum;
using orvix::engine::FrustumPlane;
using orvix::engine::RenderCollector;
using orvix::engine::ShadowCasterBox;
using orvix::math::Matrix44f;
using Box = orvix::geometry::Aabb<float>;

FrustumPlane plane(float a, float b, float c, float d) {
  FrustumPlane p;
  p.a = a;
  p.b = b;
  p.c = c;
  p.d = d;
  return p;
}

// x and y within ±10, z from -50 to -10 (normals inward).
Frustum boxFrustum() {
  Frustum f;
  f.planes[Frustum::RIGHT] = plane(-1, 0, 0, 10);
  f.planes[Frustum::LEFT] = plane(1, 0, 0, 10);
  f.planes[Frustum::BOTTOM] = plane(0, 1, 0, 10);
  f.planes[Frustum::TOP] = plane(0, -1, 0, 10);
  f.planes[Frustum::FAR] = plane(0, 0, 1, 50);
  f.planes[Frustum::NEAR] = plane(0, 0, -1, -10);
  return f;
}

// A pyramid down -z from the origin, a quarter turn wide, from z -1 to -21.
Frustum pyramid() {
  Frustum f;
  f.planes[Frustum::RIGHT] = plane(-1, 0, -1, 0);
  f.planes[Frustum::LEFT] = plane(1, 0, -1, 0);
  f.planes[Frustum::BOTTOM] = plane(0, 1, -1, 0);
  f.planes[Frustum::TOP] = plane(0, -1, -1, 0);
  f.planes[Frustum::FAR] = plane(0, 0, 1, 21);
  f.planes[Frustum::NEAR] = plane(0, 0, -1, -1);
  return f;
}

// The world-space frustum in the space of a transform placed by
// localToWorld.
Frustum inLocalSpace(const Frustum& world, const Matrix44f& localToWorld) {
  Matrix44f worldToLocal = localToWorld;
  EXPECT_TRUE(worldToLocal.invert());
  Frustum out;
  EXPECT_TRUE(orvix::engine::frustumInSpace(world, worldToLocal, out));
  return out;
}

Box boxAt(float x, float y, float z, float half = 1.0f) {
  Box box;
  box.center[0] = x;
  box.center[1] = y;
  box.center[2] = z;
  for (float& e : box.extent) e = half;
  return box;
}

const float kFirst[4] = {-16, 16, -16, 16};
const float kSecond[4] = {-64, 64, -64, 64};

class CullShadowCasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cull.unionBox = &unionBox;
    cull.casterBox = &casterBox;
    cull.beginFrame(Matrix44f(), boxFrustum(), kFirst, kSecond);
  }
  bool culled(const Box& box, const Matrix44f& world = Matrix44f()) {
    collector._world = world;
    return cull.isCulled(collector, world, box, node);
  }

  CullShadowCaster cull;
  ShadowCasterBox unionBox, casterBox;
  RenderCollector collector;
  orvix::engine::Node node;
};

TEST(ClassifyRect, RectanglesAgainstARegion) {
  const float region[4] = {0, 10, 0, 10};
  struct Case {
    float rect[4];
    int place;
  };
  const Case cases[] = {
      {{2, 8, 2, 8}, orvix::engine::kRectInside},
      {{0, 10, 0, 10}, orvix::engine::kRectInside},
      {{-5, 5, 2, 8}, orvix::engine::kRectCrossing},
      {{5, 15, 2, 8}, orvix::engine::kRectCrossing},
      {{2, 8, -5, 5}, orvix::engine::kRectCrossing},
      {{2, 8, 9, 12}, orvix::engine::kRectCrossing},
      {{-5, 15, -5, 15}, orvix::engine::kRectCrossing},
      {{10, 12, 2, 8}, orvix::engine::kRectOutside},  // touching edges
      {{-2, 0, 2, 8}, orvix::engine::kRectOutside},
      {{2, 8, 10, 12}, orvix::engine::kRectOutside},
      {{2, 8, -3, 0}, orvix::engine::kRectOutside},
      {{20, 30, 2, 8}, orvix::engine::kRectOutside},
      {{-5, 5, 20, 30}, orvix::engine::kRectOutside},
      {{NAN, 8, 2, 8}, orvix::engine::kRectOutside},
  };
  for (const Case& c : cases)
    EXPECT_EQ(orvix::engine::classifyRect(region, c.rect), c.place)
        << c.rect[0] << " " << c.rect[1] << " " << c.rect[2] << " " << c.rect[3];
}

// Light space is world space here; the viewer sees x and y within ±10 and
// z from -50 to -10. Casters reach 25 units toward -z.
TEST_F(CullShadowCasterTest, TheStretchedBoxDecidesAgainstTheViewersFrustum) {
  Matrix44f moved;
  moved.MakeTranslation(20, 0, 0);
  struct Case {
    const char* what;
    Box box;
    Matrix44f world;
    bool culled;
  };
  const Case cases[] = {
      {"inside", boxAt(0, 0, -30), Matrix44f(), false},
      {"beside in x", boxAt(20, 0, -30), Matrix44f(), true},
      {"beside in y", boxAt(0, -20, -30), Matrix44f(), true},
      {"moved beside by its transform", boxAt(0, 0, -30), moved, true},
      {"moved back by its transform", boxAt(-20, 0, -30), moved, false},
      {"above, reaching down into it", boxAt(0, 0, 5), Matrix44f(), false},
      {"above, too far to reach", boxAt(0, 0, 50), Matrix44f(), true},
      {"below it", boxAt(0, 0, -70), Matrix44f(), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(culled(c.box, c.world), c.culled) << c.what;
    // The caster box is the light-space box before the stretch.
    const float* t = c.world.data();
    EXPECT_FLOAT_EQ(casterBox.centre.x, c.box.center[0] + t[3]) << c.what;
    EXPECT_FLOAT_EQ(casterBox.centre.z, c.box.center[2]) << c.what;
    EXPECT_FLOAT_EQ(casterBox.halfExtent.z, 1.0f) << c.what;
  }
  // A turned light, with the viewer's frustum given in world space.
  Matrix44f light;
  light.MakeRotation(1.5707964f, 0, 1, 0);
  Matrix44f back = light;
  ASSERT_TRUE(back.invert());
  Frustum viewer;
  ASSERT_TRUE(orvix::engine::frustumInSpace(boxFrustum(), back, viewer));
  cull.beginFrame(light, viewer, kFirst, kSecond);
  orvix::math::Vector3f world;
  Matrix44f::TransformPoint(world, back, {0, 0, -30});
  EXPECT_FALSE(culled(boxAt(world.x, world.y, world.z)));
  Matrix44f::TransformPoint(world, back, {20, 0, -30});
  EXPECT_TRUE(culled(boxAt(world.x, world.y, world.z)));
}

// Through a portal the portal's frustum decides, and its corners cull a box
// that no single plane leaves out: beside the pyramid's far corners.
TEST_F(CullShadowCasterTest, ThroughAPortalItsFrustumAndCornersDecide) {
  cull.extension = 5.0f;
  cull.beginFrame(Matrix44f(), pyramid(), kFirst, kSecond);
  const Box besideTheCorners = boxAt(23, 0, -22);
  EXPECT_FALSE(culled(besideTheCorners));  // the planes alone keep it
  EXPECT_FALSE(cull.hasPortalCorners());

  Matrix44f place;
  place.MakeTranslation(100, 0, 0);
  struct Case {
    const char* what;
    uint32_t flags;
    Matrix44f world;
    Frustum portal;
  };
  const Case cases[] = {
      {"world space", 0, Matrix44f(), pyramid()},
      {"carried into a transform's space", RenderCollector::kCullOwnFrustum, place,
       inLocalSpace(pyramid(), place)},
  };
  uint32_t stamp = 10;
  for (const Case& c : cases) {
    cull.beginFrame(Matrix44f(), boxFrustum(), kFirst, kSecond);
    collector._cullFlags = c.flags;
    collector._frustum = c.portal;
    collector._portalStamp = ++stamp;
    Box local = besideTheCorners;
    local.center[0] -= c.world.data()[3];
    EXPECT_TRUE(culled(local, c.world)) << c.what;
    EXPECT_TRUE(cull.hasPortalCorners()) << c.what;
    // Corner 0 is where far, top and left meet.
    EXPECT_NEAR(cull.portalCorners()[0][0], -21.0f, 1e-3f) << c.what;
    EXPECT_NEAR(cull.portalCorners()[0][1], 21.0f, 1e-3f) << c.what;
    EXPECT_NEAR(cull.portalCorners()[0][2], -21.0f, 1e-3f) << c.what;
    Box inside = boxAt(0, 0, -10);
    inside.center[0] -= c.world.data()[3];
    EXPECT_FALSE(culled(inside, c.world)) << c.what;
    // The viewer's frustum (x within ±10) would cull this one; the
    // portal's, wider there, keeps it.
    Box wide = boxAt(15, 0, -19);
    wide.center[0] -= c.world.data()[3];
    EXPECT_FALSE(culled(wide, c.world)) << c.what;
  }
  collector._cullFlags = 0;
  collector._portalStamp = 0;
  EXPECT_TRUE(culled(boxAt(15, 0, -19)));
}

TEST_F(CullShadowCasterTest, ThePortalFrustumIsMadeOncePerStamp) {
  collector._frustum = pyramid();
  const uint32_t before = cull.portalRebuilds();
  const uint32_t stamps[] = {5, 5, 5, 6, 6, 5};
  const uint32_t rebuilds[] = {1, 1, 1, 2, 2, 3};
  for (size_t i = 0; i < std::size(stamps); ++i) {
    collector._portalStamp = stamps[i];
    culled(boxAt(0, 0, -5));
    EXPECT_EQ(cull.portalRebuilds() - before, rebuilds[i]) << i;
    EXPECT_EQ(cull.portalStamp(), stamps[i]);
  }
  // The frame's data set the stamp back: the same stamp makes it again.
  cull.beginFrame(Matrix44f(), boxFrustum(), kFirst, kSecond);
  EXPECT_EQ(cull.portalStamp(), 0u);
  culled(boxAt(0, 0, -5));
  EXPECT_EQ(cull.portalRebuilds() - before, 4u);
}

// A portal frustum whose top plane runs parallel to its far plane (or
// nearly so) has corners that are no points: the corner test is left out
// and the planes alone decide, for every box.
TEST_F(CullShadowCasterTest, ParallelPortalPlanesGiveNoCornersAndThePlanesDecide) {
  cull.extension = 0.0f;
  for (const float lean : {0.0f, 1e-7f}) {
    Frustum portal = boxFrustum();
    portal.planes[Frustum::TOP] = plane(0, -lean, 1, 45);  // z ≥ -45, as far as the far plane
    collector._frustum = portal;
    collector._portalStamp = lean == 0.0f ? 21u : 22u;
    struct Case {
      Box box;
      bool culled;
    };
    const Case cases[] = {
        {boxAt(0, 0, -30), false},
        {boxAt(0, 0, -48), true},    // beyond z -45
        {boxAt(30, 0, -30), true},   // beside in x
        {boxAt(0, 30, -30), false},  // nothing bounds y now
    };
    for (const Case& c : cases) {
      EXPECT_EQ(culled(c.box), c.culled) << lean << " " << c.box.center[0] << c.box.center[2];
      EXPECT_FALSE(cull.hasPortalCorners()) << lean;
    }
  }
  float point[3];
  EXPECT_FALSE(
      orvix::engine::meetingPoint(plane(0, 0, 1, 1), plane(0, 0, 2, 5), plane(1, 0, 0, 0), point));
  EXPECT_FALSE(
      orvix::engine::meetingPoint(plane(0, 0, 0, 1), plane(0, 1, 0, 0), plane(1, 0, 0, 0), point));
  ASSERT_TRUE(orvix::engine::meetingPoint(plane(1, 0, 0, -1), plane(0, 1, 0, -2),
                                          plane(0, 0, 1, -3), point));
  EXPECT_FLOAT_EQ(point[0], 1.0f);
  EXPECT_FLOAT_EQ(point[1], 2.0f);
  EXPECT_FLOAT_EQ(point[2], 3.0f);
}

// ---- routing ----------------------------------------------------------------

class RouteShadowCasterTest : public CullShadowCasterTest {
 protected:
  void SetUp() override {
    CullShadowCasterTest::SetUp();
    cull.firstCamera = &cameras[0];
    cull.secondCamera = &cameras[1];
    cameras[2].cullObject = &cull;
    third = cameras[2].getRenderCollector();
    third->_mainCamera = &cameras[2];
    third->_filter = &orvix::engine::routeShadowCaster;
    record.renderDatas = &data;
  }
  // The queued entries go back to the pool, and the render data leaves the
  // process-wide upload list, before it goes.
  void TearDown() override {
    for (Camera& camera : cameras) {
      camera.getRenderCollector()->reset();
      camera.getDrawCollector()->reset();
    }
    orvix::engine::RenderQueue::pendingUpdates().clear();
  }
  // Routes one caster of the light-space rectangle: whether the widest
  // cascade keeps it.
  bool route(const float rect[4]) {
    casterBox.centre = {(rect[0] + rect[1]) / 2, (rect[2] + rect[3]) / 2, -300};
    casterBox.halfExtent = {(rect[1] - rect[0]) / 2, (rect[3] - rect[2]) / 2, 1};
    return orvix::engine::routeShadowCaster(*third, 1, 3, record);
  }
  size_t queuedIn(int cascade) {
    return cameras[cascade].getRenderCollector()->bucket(1)._byState.size();
  }

  Camera cameras[3];
  RenderCollector* third = nullptr;
  orvix::engine::RenderDatas data;
  orvix::engine::RenderQueueEntry record;
};

TEST_F(RouteShadowCasterTest, ACastersRectangleChoosesTheCascadesThatDrawIt) {
  struct Case {
    const char* what;
    float rect[4];
    bool first, second, third;
  };
  const Case cases[] = {
      {"inside both regions", {-1, 1, -1, 1}, true, false, false},
      {"inside the second, across the first's border", {10, 20, -1, 1}, true, true, false},
      {"inside the second, beside the first", {30, 40, -1, 1}, false, true, false},
      {"across the second's border, beside the first", {50, 70, -1, 1}, false, true, true},
      {"across both borders", {-20, 70, -1, 1}, true, true, true},
      {"outside the second", {100, 110, 0, 1}, false, false, true},
      {"touching the second from outside", {64, 70, 0, 1}, false, false, true},
  };
  for (const Case& c : cases) {
    for (Camera& camera : cameras) camera.getRenderCollector()->reset();
    const bool kept = route(c.rect);
    EXPECT_EQ(kept, c.third) << c.what;
    EXPECT_EQ(queuedIn(0), c.first ? 1u : 0u) << c.what;
    EXPECT_EQ(queuedIn(1), c.second ? 1u : 0u) << c.what;
    if (queuedIn(0) == 1u)
      EXPECT_EQ(cameras[0].getRenderCollector()->bucket(1)._byState[0].second->renderDatas, &data);
  }
  // A collector whose camera has no caster culler keeps everything.
  Camera plain;
  RenderCollector* other = plain.getRenderCollector();
  other->_mainCamera = &plain;
  EXPECT_TRUE(orvix::engine::routeShadowCaster(*other, 1, 3, record));
}

// Every caster routed since the frame's data were written widens the union
// box, the first one replaces it; a frame whose casters are all flat in x
// keeps them all.
TEST_F(RouteShadowCasterTest, TheUnionHoldsEveryCasterOfTheFrameAlsoWhenAllAreFlatInX) {
  unionBox = {{500, 500, 500}, {100, 100, 100}};  // last frame's
  const float flat[3][4] = {{1, 1, -2, 2}, {3, 3, 0, 1}, {2, 2, -5, -4}};
  for (const auto& rect : flat) route(rect);
  EXPECT_FALSE(cull.unionEmpty());
  EXPECT_FLOAT_EQ(unionBox.centre.x, 2.0f);
  EXPECT_FLOAT_EQ(unionBox.halfExtent.x, 1.0f);
  EXPECT_FLOAT_EQ(unionBox.centre.y, -1.5f);
  EXPECT_FLOAT_EQ(unionBox.halfExtent.y, 3.5f);
  // The next frame starts empty again.
  cull.beginFrame(Matrix44f(), boxFrustum(), kFirst, kSecond);
  EXPECT_TRUE(cull.unionEmpty());
  const float one[4] = {7, 9, 0, 2};
  route(one);
  EXPECT_FLOAT_EQ(unionBox.centre.x, 8.0f);
  EXPECT_FLOAT_EQ(unionBox.halfExtent.x, 1.0f);
  EXPECT_FLOAT_EQ(unionBox.centre.z, -300.0f);
}

}  // namespace
}  // namespace orvix::test
