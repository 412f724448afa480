// The barrier's collision geometry. An unscaled node wraps each of the
// model's collision meshes in a geometry transform placed by the node's
// world matrix; the model keeps owning the meshes, so any number of
// barriers may wrap them and the model destroys them once. A scaled node
// bakes a transformed copy of every mesh, checked before ODE reads it, and
// builds its own triangle meshes from the copies.
#include <ode/ode.h>

#include <cmath>
#include <numeric>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/core_drawable.h"
#include "orvix/engine/geom_handle.h"
#include "orvix/engine/nbarrier.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

// In collide_ray.cpp: rotation, then position, of an engine matrix; false
// when the library refuses the geometry.
bool placeGeometry(dGeomID geometry, const float* matrix);

using orvix::math::Vector3f;

namespace {

static_assert(sizeof(dTriIndex) == sizeof(uint32_t), "ODE built with 16-bit triangle indices");

// A row of the upper 3x3 block whose length is off 1 by more than this
// makes the matrix scaled.
constexpr float kScaleTolerance = 0.05f;

bool isScaled(const Matrix44& m) {
  const float* e = m.data();
  for (int row = 0; row < 3; ++row) {
    const float x = e[row * 4 + 0];
    const float y = e[row * 4 + 1];
    const float z = e[row * 4 + 2];
    if (std::fabs(std::sqrt(x * x + y * y + z * z) - 1.0f) > kScaleTolerance) return true;
  }
  return false;
}

void setGeomTransform(dGeomID geometry, const Matrix44& m) { placeGeometry(geometry, m.data()); }

dGeomID asGeom(void* geometry) { return static_cast<dGeomID>(geometry); }

}  // namespace

void Nbarrier::destroyGeometries() {
  for (void*& entry : geoms_) {
    if (entry == nullptr) continue;
    dGeomID geometry = asGeom(entry);
    if (space_ != nullptr && space_->space != nullptr &&
        dGeomGetSpace(geometry) == static_cast<dSpaceID>(space_->space))
      dSpaceRemove(static_cast<dSpaceID>(space_->space), geometry);
    if (dGeomGetClass(geometry) == dTriMeshClass) {
      dTriMeshDataID data = dGeomTriMeshGetData(geometry);
      dGeomDestroy(geometry);
      if (data != nullptr) dGeomTriMeshDataDestroy(data);
    } else {
      // A transform leaves its inner geometry (the model's) alone.
      dGeomDestroy(geometry);
    }
    entry = nullptr;
  }
  geoms_.clear();
}

void Nbarrier::releaseCollision() {
  destroyGeometries();
  for (CollidePropertyBarrior*& property : collideProps_) {
    delete property;
    property = nullptr;
  }
}

void Nbarrier::rebuildCollision(bool force) {
  CoreDrawable* model = drawable();
  if (model == nullptr || !model->checkLoaded()) return;
  const Matrix44& world = getWorldMatrix();
  const bool scaled = isScaled(world);
  const size_t meshCount = model->renderDataCount();
  if (collideProps_.size() < meshCount) {
    const uint32_t flags = kStartFlags | (airWall_ ? COLLIDE_AIR_WALL : 0u);
    while (collideProps_.size() < meshCount)
      collideProps_.push_back(new CollidePropertyBarrior(flags, this));
  }
  if (force || scaled || bakedLastBuild_) destroyGeometries();
  OdeSpaceRef* space = getCollisionSpace();
  if (scaled) {
    bake(world, meshCount);
    if (space != nullptr && space->space != nullptr) {
      for (void* geometry : geoms_)
        if (geometry != nullptr) dSpaceAdd(static_cast<dSpaceID>(space->space), asGeom(geometry));
    }
  } else {
    wrap(world, meshCount, space);
  }
  bakedLastBuild_ = scaled;
  space_ = space;
}

void Nbarrier::bake(const Matrix44& world, size_t meshCount) {
  startCollisionLibrary();
  CoreDrawable* model = drawable();
  geoms_.assign(meshCount, nullptr);
  bakedRenderDatas_.clear();
  bakedRenderDatas_.resize(meshCount);
  bakedIndices_.assign(meshCount, {});
  const float* m = world.data();
  for (size_t i = 0; i < meshCount; ++i) {
    RenderDatas* source = model->renderData(i);
    if (source == nullptr) continue;
    RenderDatas& copy = bakedRenderDatas_[i];
    const uint32_t vertexCount = static_cast<uint32_t>(source->_positions.size());
    copy._positions.resize(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v)
      Matrix44::TransformPoint(copy._positions[v], world, source->_positions[v]);
    copy._normals.resize(source->_normals.size());
    for (size_t v = 0; v < source->_normals.size(); ++v) {
      const Vector3f& s = source->_normals[v];
      copy._normals[v] =
          Vector3f(m[0] * s.x + m[1] * s.y + m[2] * s.z, m[4] * s.x + m[5] * s.y + m[6] * s.z,
                   m[8] * s.x + m[9] * s.y + m[10] * s.z);
    }
    std::vector<uint32_t>& indices = bakedIndices_[i];
    if (source->_indices.empty()) {
      indices.resize(vertexCount);
      std::iota(indices.begin(), indices.end(), 0u);
      if (vertexCount <= 65536u) copy._indices.assign(indices.begin(), indices.end());
    } else {
      copy._indices = source->_indices;
      indices.assign(source->_indices.begin(), source->_indices.end());
    }
    copy._positionDirty = copy._normalDirty = copy._indexDirty = true;
    copy._boxStale = true;
    copy._primitiveType = 2;
    copy._primitiveCount = static_cast<uint32_t>(indices.size() / 3);
    // ODE reads every index as a vertex and the list in threes.
    bool fits = indices.size() % 3 == 0 && !indices.empty();
    for (uint32_t index : indices) fits = fits && index < vertexCount;
    if (!fits) {
      orvix::kernel::LogError(
          "[Nbarrier::rebuildCollision] mesh %zu of <%s> has %zu indices over %u vertices that "
          "form no triangle list: no collision for it\n",
          i, file_.c_str(), indices.size(), vertexCount);
      continue;
    }
    // No normals: ODE takes per-triangle normals and derives them itself.
    dTriMeshDataID data = dGeomTriMeshDataCreate();
    dGeomTriMeshDataBuildSingle(data, copy._positions.data(), sizeof(Vector3f),
                                static_cast<int>(vertexCount), indices.data(),
                                static_cast<int>(indices.size()), 3 * sizeof(dTriIndex));
    dGeomID geometry = dCreateTriMesh(nullptr, data, nullptr, nullptr, nullptr);
    dGeomSetData(geometry, collideProps_[i]);
    geoms_[i] = geometry;
  }
}

void Nbarrier::wrap(const Matrix44& world, size_t meshCount, OdeSpaceRef* space) {
  CoreDrawable* model = drawable();
  bool created = false;
  if (geoms_.empty()) {
    geoms_.assign(meshCount, nullptr);
    created = true;
    for (size_t i = 0; i < meshCount; ++i) {
      dGeomID inner = asGeom(model->collisionGeometry(i));
      if (inner == nullptr) continue;
      dGeomID transform = GeomHandle::wrapInTransform(inner, nullptr);
      dGeomSetData(transform, collideProps_[i]);
      geoms_[i] = transform;
    }
  }
  dSpaceID newSpace = space != nullptr ? static_cast<dSpaceID>(space->space) : nullptr;
  dSpaceID oldSpace = space_ != nullptr ? static_cast<dSpaceID>(space_->space) : nullptr;
  for (void* entry : geoms_) {
    if (entry == nullptr) continue;
    dGeomID geometry = asGeom(entry);
    setGeomTransform(geometry, world);
    if (space == space_) {
      if (created && newSpace != nullptr) dSpaceAdd(newSpace, geometry);
    } else {
      if (!created && oldSpace != nullptr && dGeomGetSpace(geometry) == oldSpace)
        dSpaceRemove(oldSpace, geometry);
      if (newSpace != nullptr) dSpaceAdd(newSpace, geometry);
    }
  }
}

}  // namespace orvix::engine
