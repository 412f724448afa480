// GeomHandle: the ray it makes hits what lies along it, its direction is
// normalised, and every way out of the holder's scope frees the geometry
// (the collision library's memory count returns to where it was).
#include <gtest/gtest.h>
#include <ode/ode.h>

#include <stdexcept>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/geom_handle.h"

namespace {

using orvix::engine::g_CollisionMemoryUse;
using orvix::engine::GeomHandle;

TEST(GeomHandleTest, TheRayHitsAlongItsNormalisedDirection) {
  orvix::engine::startCollisionLibrary();
  dSpaceID space = dSimpleSpaceCreate(nullptr);
  dGeomID box = dCreateBox(space, 2, 2, 2);
  dGeomSetPosition(box, 0, -5, 0);
  {
    GeomHandle ray(GeomHandle::Ray{10.0f});
    ASSERT_NE(ray.geom, nullptr);
    ray.setRay(0, 5, 0, 0, -7, 0);
    dVector3 start, direction;
    dGeomRayGet(ray.geom, start, direction);
    EXPECT_NEAR(direction[1], -1.0, 1e-6);
    dContactGeom contact;
    ASSERT_EQ(dCollide(ray.geom, box, 1, &contact, sizeof contact), 1);
    EXPECT_NEAR(contact.pos[1], -4.0, 1e-5);
    ray.setRay(0, 5, 0, 0, 1, 0);
    EXPECT_EQ(dCollide(ray.geom, box, 1, &contact, sizeof contact), 0);
  }
  GeomHandle empty;
  empty.setRay(0, 0, 0, 1, 0, 0);  // nothing held: nothing happens
  dSpaceDestroy(space);
}

TEST(GeomHandleTest, EveryWayOutFreesTheGeometry) {
  orvix::engine::startCollisionLibrary();
  const int64_t before = g_CollisionMemoryUse.load();
  { GeomHandle ray(GeomHandle::Ray{1.0f}); }
  EXPECT_EQ(g_CollisionMemoryUse.load(), before);
  try {
    GeomHandle transform(GeomHandle::Transform{nullptr});
    ASSERT_NE(transform.geom, nullptr);
    throw std::runtime_error("leave");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(g_CollisionMemoryUse.load(), before);
}

}  // namespace
