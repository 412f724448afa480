// The large-format patch's collision: the triangle mesh's data built with
// the vertices (on a loader thread in the background), the mesh and its
// geometry transform made on the main thread, placed by the patch node's
// matrix in the landscape node's collision space while the patch is shown.
#include <ode/ode.h>

#include "orvix/engine/collide_ray.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/geom_handle.h"
#include "orvix/engine/landscape/nlandscape.h"
#include "orvix/engine/landscape/patch_ex.h"
#include "orvix/engine/large_terrain/patch_lg.h"
#include "orvix/engine/large_terrain/terrain_lg.h"
#include "orvix/kernel/logger.h"

#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace orvix::engine::landscape {

namespace {

// Gives a shown patch a triangle mesh in the landscape node's collision space. The mesh data comes
// from the loaded vertices, loadToDevice makes the mesh from that data, and updateODEGeom wraps
// the mesh in a transform, places it and adds it to the space. collisionSpace records the space
// joined, so that the geometry can leave it again.
static_assert(sizeof(dTriIndex) == sizeof(uint32_t), "ODE built with 16-bit triangle indices");

dSpaceID spaceOf(OdeSpaceRef* space) {
  return space != nullptr ? static_cast<dSpaceID>(space->space) : nullptr;
}

}  // namespace

void PatchLg::buildCollisionMeshData() {
  releaseCollision();
  prepareCollisionThread();
  const std::vector<uint32_t>& triangles = cellTriangles(32);
  try {
    meshData_ = dGeomTriMeshDataCreate();
    // ODE keeps pointers to the vertices, indices and normals instead of copying them, so the
    // three arrays must stay in place while the data is in use.
    dGeomTriMeshDataBuildSingle1(meshData_, _positions.data(), 3 * sizeof(float),
                                 static_cast<int>(_positions.size()), triangles.data(),
                                 static_cast<int>(triangles.size()), 3 * sizeof(dTriIndex),
                                 _normals.data());
  } catch (const OdeCheckFailed&) {
    // Logged by the handler; the patch keeps no collision.
    if (meshData_ != nullptr) dGeomTriMeshDataDestroy(meshData_);
    // With null data loadToDevice makes no mesh.
    meshData_ = nullptr;
  }
}

OdeSpaceRef* PatchLg::getCollisionSpace() {
  Nlandscape* node = terrain != nullptr ? terrain->getLandscapeNode() : nullptr;
  return node != nullptr ? node->getCollisionSpace() : nullptr;
}

dxGeom* PatchLg::collisionGeometry() const {
  return collisionObject_ ? collisionObject_->geom : nullptr;
}

void PatchLg::updateODEGeom() {
  if (terrain == nullptr || terrain->getLandscapeNode() == nullptr) return;
  if (getState() != orvix::kernel::RES_STATE_ON_DEVICE || hidden) return;
  OdeSpaceRef* space = getCollisionSpace();
  if (!collisionObject_) {
    collisionObject_ = std::make_unique<GeomHandle>(GeomHandle::wrapInTransform(nullptr, nullptr));
    // The geometry holds a bare pointer to the property; buildCollideGrid leaves an existing
    // property alone, so a reload does not change it.
    dGeomSetData(collisionObject_->geom, collideProperty.get());
    if (collisionMesh_ != nullptr)
      dGeomTransformSetGeom(collisionObject_->geom, collisionMesh_);
    else
      orvix::kernel::LogInfo("[PatchLg::updateODEGeom] %d,%d patchres.getODEGeom() = NULL.\r\n",
                             column, row);
  }
  SetGeomTransform(collisionObject_.get(), getWorldMatrix().data());
  // getCollideMask takes world points, so the grid's origin is vertex 0 moved by the world matrix:
  // vertex x 320 under a shift of 10 gives originX 330.
  if (collideProperty && !_positions.empty()) {
    orvix::math::Vector3f origin;
    orvix::math::Matrix44f::TransformPoint(origin, getWorldMatrix(), _positions[0]);
    collideProperty->originX = origin.x;
    collideProperty->originZ = origin.z;
  }
  if (space != collisionSpace) {
    leaveSpace();
    if (spaceOf(space) != nullptr) dSpaceAdd(spaceOf(space), collisionObject_->geom);
    collisionSpace = space;
  }
}

void PatchLg::leaveSpace() {
  // dSpaceRemove needs a geometry that is really in the given space, hence the check against ODE's
  // own record.
  if (collisionObject_ && spaceOf(collisionSpace) != nullptr &&
      dGeomGetSpace(collisionObject_->geom) == spaceOf(collisionSpace))
    dSpaceRemove(spaceOf(collisionSpace), collisionObject_->geom);
  collisionSpace = nullptr;
}

void PatchLg::releaseCollision() {
  // Taken down from the outside in: out of the space, then the transform, then the mesh, and last
  // the data the mesh refers to.
  leaveSpace();
  collisionObject_.reset();
  if (collisionMesh_ != nullptr) dGeomDestroy(collisionMesh_);
  collisionMesh_ = nullptr;
  if (meshData_ != nullptr) dGeomTriMeshDataDestroy(meshData_);
  meshData_ = nullptr;
}

}  // namespace orvix::engine::landscape
