// The terrain tile's collision: a geometry of its own class, placed by the
// tile's world matrix and carrying the terrain's collide property, in the
// terrain's collision space while the tile is shown. Its box is the box of
// the tile's vertices; the triangle mesh of the vertices is built only when
// a query first reaches that box (building the search trees of every tile
// of a large terrain at load took most of its load time), and every
// collision with the tile is the mesh's, reported as the tile's.
#include <ode/ode.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "orvix/engine/collide_property.h"
#include "orvix/engine/collide_ray.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/geom_handle.h"
#include "orvix/engine/landscape/patch_ex.h"

#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace orvix::engine::landscape {

namespace {

static_assert(sizeof(orvix::math::Vector3f) == 3 * sizeof(float));
static_assert(sizeof(dTriIndex) == sizeof(uint32_t), "ODE built with 16-bit triangle indices");

dSpaceID spaceOf(OdeSpaceRef* space) {
  return space != nullptr ? static_cast<dSpaceID>(space->space) : nullptr;
}

}  // namespace

const std::vector<uint32_t>& cellTriangles(uint32_t t) {
  static std::mutex lock;
  static std::map<uint32_t, std::vector<uint32_t>> lists;
  std::lock_guard<std::mutex> guard(lock);
  std::vector<uint32_t>& list = lists[t];
  if (list.empty()) {
    const uint32_t w = t + 1;
    list.reserve(static_cast<size_t>(t) * t * 6);
    for (uint32_t r = 0; r < t; ++r)
      for (uint32_t c = 0; c < t; ++c) {
        const uint32_t i = r * w + c;
        list.insert(list.end(), {i, i + w, i + 1, i + 1, i + w, i + w + 1});
      }
  }
  return list;
}

// The tile geometry's class: its data names the tile.
struct TileCollision {
  PatchEx* tile;

  static int classNumber() {
    static const int number = [] {
      dGeomClass geomClass{};
      geomClass.bytes = sizeof(TileCollision);
      geomClass.collider = [](int) -> dColliderFn* { return &collide; };
      geomClass.aabb = &box;
      const int created = dCreateGeomClass(&geomClass);
      // A contact with the tile names a triangle of its mesh.
      registerCollisionTriangles(created, [](void* geometry) -> void* {
        return tileOf(static_cast<dGeomID>(geometry))->collisionMesh();
      });
      return created;
    }();
    return number;
  }

  static PatchEx* tileOf(dGeomID geometry) {
    return static_cast<TileCollision*>(dGeomGetClassData(geometry))->tile;
  }

  // The box of the tile's vertices turned and moved by the placement.
  static void box(dGeomID geometry, dReal aabb[6]) {
    const PatchEx* tile = tileOf(geometry);
    const dReal* p = dGeomGetPosition(geometry);
    const dReal* r = dGeomGetRotation(geometry);
    for (int axis = 0; axis < 3; ++axis) {
      dReal centre = p[axis], reach = 0;
      for (int k = 0; k < 3; ++k) {
        const dReal half = (tile->collisionHigh_[k] - tile->collisionLow_[k]) / 2;
        const dReal middle = (tile->collisionHigh_[k] + tile->collisionLow_[k]) / 2;
        centre += r[axis * 4 + k] * middle;
        reach += std::abs(r[axis * 4 + k]) * half;
      }
      aabb[axis * 2] = centre - reach;
      aabb[axis * 2 + 1] = centre + reach;
    }
  }

  // The mesh, placed as the tile, collides in its place; the contacts name
  // the tile.
  // Tiles never collide with one another.
  static int collide(dGeomID self, dGeomID other, int flags, dContactGeom* contacts, int skip) {
    if (dGeomGetClass(other) == classNumber()) return 0;
    dGeomID mesh = tileOf(self)->collisionMesh();
    if (mesh == nullptr) return 0;
    dGeomSetPosition(mesh, dGeomGetPosition(self)[0], dGeomGetPosition(self)[1],
                     dGeomGetPosition(self)[2]);
    dGeomSetRotation(mesh, dGeomGetRotation(self));
    const int count = dCollide(mesh, other, flags, contacts, skip);
    for (int i = 0; i < count; ++i) {
      auto* contact = reinterpret_cast<dContactGeom*>(reinterpret_cast<char*>(contacts) + i * skip);
      contact->g1 = self;
    }
    return count;
  }
};

dxGeom* PatchEx::collisionGeometry() const {
  return collisionObject_ != nullptr ? collisionObject_->geom : nullptr;
}

void PatchEx::buildCollision(const orvix::math::Vector3f& low, const orvix::math::Vector3f& high) {
  const int32_t t = tileSize();
  const uint32_t w = static_cast<uint32_t>(t) + 1;
  if (_positions.size() != static_cast<size_t>(w) * w) return;
  if (!startCollisionLibrary()) return;
  // New vertices: the mesh of the old ones goes; the next query that
  // reaches the tile builds it again.
  releaseCollisionMesh();
  collisionLow_[0] = low.x, collisionLow_[1] = low.y, collisionLow_[2] = low.z;
  collisionHigh_[0] = high.x, collisionHigh_[1] = high.y, collisionHigh_[2] = high.z;
  try {
    if (collisionObject_ == nullptr) {
      dGeomID geometry = dCreateGeom(TileCollision::classNumber());
      static_cast<TileCollision*>(dGeomGetClassData(geometry))->tile = this;
      collisionObject_ = std::make_unique<GeomHandle>(geometry);
      dGeomSetData(geometry, &CollidePropertyTerrain::instance());
      OdeSpaceRef* space = hidden ? nullptr : getCollisionSpace();
      joinSpace(space);
    }
    placeCollision();
  } catch (const OdeCheckFailed&) {
    // Logged by the handler; the tile keeps no collision.
    releaseCollision();
  }
}

dxGeom* PatchEx::collisionMesh() {
  if (collisionMesh_ != nullptr || collisionRefused_) return collisionMesh_;
  const int32_t t = tileSize();
  const uint32_t w = static_cast<uint32_t>(t) + 1;
  if (_positions.size() != static_cast<size_t>(w) * w) return nullptr;
  const std::vector<uint32_t>& triangles = cellTriangles(static_cast<uint32_t>(t));
  try {
    collisionMeshData_ = dGeomTriMeshDataCreate();
    dGeomTriMeshDataBuildSingle1(collisionMeshData_, _positions.data(), 3 * sizeof(float),
                                 static_cast<int>(_positions.size()), triangles.data(),
                                 static_cast<int>(triangles.size()), 3 * sizeof(dTriIndex),
                                 _normals.data());
    collisionMesh_ = dCreateTriMesh(nullptr, collisionMeshData_, nullptr, nullptr, nullptr);
  } catch (const OdeCheckFailed&) {
    // Logged by the handler; the tile answers no collision until its
    // vertices change.
    releaseCollisionMesh();
    collisionRefused_ = true;
  }
  return collisionMesh_;
}

void PatchEx::releaseCollisionMesh() {
  if (collisionMesh_ != nullptr) dGeomDestroy(collisionMesh_);
  collisionMesh_ = nullptr;
  if (collisionMeshData_ != nullptr) dGeomTriMeshDataDestroy(collisionMeshData_);
  collisionMeshData_ = nullptr;
  collisionRefused_ = false;
}

void PatchEx::releaseCollision() {
  leaveSpace();
  collisionObject_.reset();
  releaseCollisionMesh();
}

void PatchEx::leaveSpace() {
  if (collisionObject_ == nullptr || joinedSpace_ == nullptr) return;
  dGeomID geometry = collisionObject_->geom;
  dSpaceID space = dGeomGetSpace(geometry);
  if (space != nullptr) dSpaceRemove(space, geometry);
  joinedSpace_ = nullptr;
}

void PatchEx::joinSpace(OdeSpaceRef* space) {
  if (collisionObject_ == nullptr || spaceOf(space) == nullptr) return;
  dSpaceAdd(spaceOf(space), collisionObject_->geom);
  joinedSpace_ = space;
}

void PatchEx::placeCollision() {
  if (collisionObject_ != nullptr)
    SetGeomTransform(collisionObject_.get(), getWorldMatrix().data());
}

void PatchEx::syncPhysics() { placeCollision(); }

void PatchEx::setCollisionSpace(OdeSpaceRef* space) {
  if (!hidden && spaceOf(space) != spaceOf(joinedSpace_)) {
    leaveSpace();
    joinSpace(space);
  }
  collisionSpace = space;
  placeCollision();
}

void PatchEx::setHidden(bool hide, OdeSpaceRef* space) {
  if (hide == hidden) return;
  hidden = hide;
  if (hide) {
    leaveSpace();
    collisionSpace = nullptr;
  } else {
    setCollisionSpace(space);
  }
}

}  // namespace orvix::engine::landscape
