// The collide property behind an ODE geometry's user data.
#include <ode/ode.h>

#include <map>
#include <mutex>

#include "orvix/engine/collide_property.h"

namespace orvix::engine {

namespace {

// Looks up what a geometry carries for collision: the property stored as its ODE user data, the
// mask that property gives at a point, and the triangle mesh behind it. Meshes of classes other
// than ODE's own come from functions registered per class number, in a map shared by all threads
// under this lock.
std::mutex g_meshClassesLock;
std::map<int, CollisionTrianglesFn>& meshClasses() {
  static std::map<int, CollisionTrianglesFn> classes;
  return classes;
}

}  // namespace

void registerCollisionTriangles(int geometryClass, CollisionTrianglesFn meshOf) {
  std::lock_guard<std::mutex> guard(g_meshClassesLock);
  meshClasses()[geometryClass] = meshOf;
}

void* collisionTrianglesOf(void* geometry) {
  if (geometry == nullptr) return nullptr;
  const auto g = static_cast<dGeomID>(geometry);
  const int geometryClass = dGeomGetClass(g);
  // A plain trimesh is its own answer, so it needs neither the lock nor a registered function.
  if (geometryClass == dTriMeshClass) return geometry;
  CollisionTrianglesFn meshOf = nullptr;
  {
    // The lock ends with this block, so meshOf runs unlocked and may itself call
    // registerCollisionTriangles().
    std::lock_guard<std::mutex> guard(g_meshClassesLock);
    const auto found = meshClasses().find(geometryClass);
    if (found != meshClasses().end()) meshOf = found->second;
  }
  return meshOf != nullptr ? meshOf(geometry) : nullptr;
}

CollideProperty* collidePropertyOf(void* geometry) {
  if (geometry == nullptr) return nullptr;
  return static_cast<CollideProperty*>(dGeomGetData(static_cast<dGeomID>(geometry)));
}

uint32_t collidePropertyMask(void* geometry, const orvix::math::Vector3f& point) {
  const CollideProperty* property = collidePropertyOf(geometry);
  return property != nullptr ? property->getCollideMask(point) : 0u;
}

}  // namespace orvix::engine
