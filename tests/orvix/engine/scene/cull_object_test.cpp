// The clip-plane cull object: which boxes lie wholly on the side of its
// plane that the normal points into.
#include <gtest/gtest.h>

#include <string>

#include "orvix/engine/cull_object.h"
#include "orvix/engine/render_collector.h"
#include "orvix/geometry/aabb.h"
#include "scene_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::CullBase;
using orvix::engine::CullClipPlane;
using orvix::geometry::Aabb;
using orvix::math::Matrix44f;

Aabb<float> cullBox(float cx, float cy, float cz, float ex, float ey, float ez) {
  Aabb<float> box;
  box.center[0] = cx, box.center[1] = cy, box.center[2] = cz;
  box.extent[0] = ex, box.extent[1] = ey, box.extent[2] = ez;
  return box;
}

TEST(CullClipPlane, DefaultsToTheGroundPlaneFacingUp) {
  const CullClipPlane cull;
  EXPECT_EQ(cull.plane[0], 0.0f);
  EXPECT_EQ(cull.plane[1], 1.0f);
  EXPECT_EQ(cull.plane[2], 0.0f);
  EXPECT_EQ(cull.plane[3], 0.0f);
}

TEST(CullClipPlane, BoxesAgainstPlanes) {
  struct Case {
    const char* label;
    float plane[4];
    Aabb<float> box;
    bool culled;
  };
  const Case cases[] = {
      {"above the ground", {0, 1, 0, 0}, cullBox(0, 5, 0, 1, 4, 1), true},
      {"touching the ground", {0, 1, 0, 0}, cullBox(0, 5, 0, 1, 5, 1), false},
      {"below the ground", {0, 1, 0, 0}, cullBox(0, -5, 0, 1, 2, 1), false},
      {"crossing the ground", {0, 1, 0, 0}, cullBox(3, 0, 3, 1, 1, 1), false},
      {"wholly below the water at 2", {0, -1, 0, 2}, cullBox(0, 0, 0, 5, 1.5f, 5), true},
      {"reaching the water at 2", {0, -1, 0, 2}, cullBox(0, 0, 0, 5, 2, 5), false},
      {"above the water at 2", {0, -1, 0, 2}, cullBox(0, 10, 0, 1, 1, 1), false},
      // The zero components of the normal: the box's size on x and z does
      // not matter.
      {"wide box above", {0, 1, 0, 0}, cullBox(0, 5, 0, 1e6f, 4, 1e6f), true},
      {"slanted plane, box beyond", {1, 1, 0, 0}, cullBox(5, 5, 0, 1, 1, 1), true},
      {"slanted plane, box across", {1, 1, 0, 0}, cullBox(1, 0, 0, 1, 1, 1), false},
      {"negative x normal", {-2, 0, 0, 4}, cullBox(0, 0, 0, 1.9f, 9, 9), true},
      {"negative x normal, touching", {-2, 0, 0, 4}, cullBox(0, 0, 0, 2, 9, 9), false},
  };
  for (const Case& c : cases) {
    CullClipPlane cull;
    for (int i = 0; i < 4; ++i) cull.plane[i] = c.plane[i];
    EXPECT_EQ(cull.isWorldBoxCulled(c.box), c.culled) << c.label;
  }
}

// The node's box goes through the collector's world matrix first; the
// collector, the box and the node stay as they were.
class CullClipPlaneNodeTest : public SceneTest {};

TEST_F(CullClipPlaneNodeTest, TakesTheLocalBoxThroughTheWorldMatrix) {
  orvix::engine::RenderCollector collector;
  NodeRef node = make("Node");
  CullClipPlane planeObject;
  CullBase& cull = planeObject;
  const Aabb<float> below = cullBox(0, -3, 0, 1, 1, 1);
  Matrix44f raise;
  raise.MakeTranslation(0, 10, 0);
  Matrix44f turn;  // a half turn about x puts the box above the ground
  turn.MakeRotation(3.14159265f, 1, 0, 0);
  struct Case {
    const char* label;
    Matrix44f world;
    bool culled;
  };
  const Case cases[] = {{"identity", Matrix44f(), false},
                        {"moved above the plane", raise, true},
                        {"turned above the plane", turn, true}};
  for (const Case& c : cases) {
    const Aabb<float> box = below;
    EXPECT_EQ(cull.isCulled(collector, c.world, box, *node), c.culled) << c.label;
    EXPECT_EQ(box.center[1], -3.0f);
  }
}

}  // namespace
}  // namespace orvix::test
