// The terrain tile's collision: a triangle mesh of its vertices inside a
// geometry transform that carries the terrain's collide property, placed
// by the tile's world matrix, in the terrain's collision space while the
// tile is shown. The transform does not own the mesh: the tile frees both.
#include <ode/ode.h>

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

dxGeom* PatchEx::collisionGeometry() const {
  return collisionObject_ != nullptr ? collisionObject_->geom : nullptr;
}

void PatchEx::buildCollision() {
  const int32_t t = tileSize();
  const uint32_t w = static_cast<uint32_t>(t) + 1;
  if (_positions.size() != static_cast<size_t>(w) * w) return;
  if (!startCollisionLibrary()) return;
  collisionIndices.clear();
  collisionIndices.reserve(static_cast<size_t>(t) * t * 6);
  for (uint32_t r = 0; r < static_cast<uint32_t>(t); ++r) {
    for (uint32_t c = 0; c < static_cast<uint32_t>(t); ++c) {
      const uint32_t i = r * w + c;
      collisionIndices.insert(collisionIndices.end(), {i, i + w, i + 1, i + 1, i + w, i + w + 1});
    }
  }
  if (collisionMesh_ != nullptr) {
    if (collisionObject_ != nullptr) dGeomTransformSetGeom(collisionObject_->geom, nullptr);
    dGeomDestroy(collisionMesh_);
    collisionMesh_ = nullptr;
  }
  if (collisionMeshData_ != nullptr) {
    dGeomTriMeshDataDestroy(collisionMeshData_);
    collisionMeshData_ = nullptr;
  }
  try {
    collisionMeshData_ = dGeomTriMeshDataCreate();
    dGeomTriMeshDataBuildSingle1(collisionMeshData_, _positions.data(), 3 * sizeof(float),
                                 static_cast<int>(_positions.size()), collisionIndices.data(),
                                 static_cast<int>(collisionIndices.size()), 3 * sizeof(dTriIndex),
                                 _normals.data());
    collisionMesh_ = dCreateTriMesh(nullptr, collisionMeshData_, nullptr, nullptr, nullptr);
    if (collisionObject_ == nullptr) {
      OdeSpaceRef* space = hidden ? nullptr : getCollisionSpace();
      collisionObject_ =
          std::make_unique<GeomHandle>(GeomHandle::wrapInTransform(collisionMesh_, spaceOf(space)));
      dGeomSetData(collisionObject_->geom, &CollidePropertyTerrain::instance());
      joinedSpace_ = spaceOf(space) != nullptr ? space : nullptr;
    } else {
      dGeomTransformSetGeom(collisionObject_->geom, collisionMesh_);
    }
    placeCollision();
  } catch (const OdeCheckFailed&) {
    // Logged by the handler; the tile keeps no collision.
    releaseCollision();
  }
}

void PatchEx::releaseCollision() {
  leaveSpace();
  collisionObject_.reset();
  if (collisionMesh_ != nullptr) dGeomDestroy(collisionMesh_);
  collisionMesh_ = nullptr;
  if (collisionMeshData_ != nullptr) dGeomTriMeshDataDestroy(collisionMeshData_);
  collisionMeshData_ = nullptr;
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
