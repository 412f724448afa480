// The water node: its attribute table, the report to the water manager, the
// surface and foam batches, loading, bounds, the volume box and the
// collision geometry that wraps the drawable's mesh.
#include "orvix/engine/environment/nwater.h"

#include <ode/ode.h>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/water_manager.h"
#include "orvix/engine/environment/water_render_datas.h"
#include "orvix/engine/geom_handle.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/render_collector.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/kernel_start.h"

namespace orvix::engine {

// In collide_ray.cpp: rotation, then position, of an engine matrix; false
// when the library refuses the geometry.
bool placeGeometry(dGeomID geometry, const float* matrix);

using orvix::kernel::AttribVec4;
using orvix::kernel::NodeMemberAttribAcccessor;
using orvix::kernel::PersistentAttribAccessor;
using orvix::math::Matrix44f;
using orvix::math::Vector4f;

// The function-local static is built once on first use, so every caller gets the same object. Its
// address is stored as the data of the water geometries, so it must stay one instance.
CollidePropertyWater& CollidePropertyWater::instance() {
  static CollidePropertyWater property;
  return property;
}

namespace {

// Built with the program, as the collision geometries may look it up from
// the first load on.
[[maybe_unused]] CollidePropertyWater& g_waterProperty = CollidePropertyWater::instance();

AttribVec4 vec4(float x, float y, float z, float w) { return AttribVec4{{x, y, z, w}}; }

}  // namespace

Nwater::Nwater_ScriptInterface& Nwater::Nwater_ScriptInterface::instance() {
  static Nwater_ScriptInterface table;
  return table;
}

// Chains to Node's table, whose instance() call builds that table first if it does not exist yet.
// Attributes with setters go through them because a change has to mark something stale; waveinfo
// and spindrift bind straight to the member, as nothing else has to react.
Nwater::Nwater_ScriptInterface::Nwater_ScriptInterface()
    : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
  using N = Nwater;
  add(std::make_unique<PersistentAttribAccessor<N, int32_t>>("width", nullptr, &N::setAttribWidth,
                                                             &N::attribWidth, 64));
  add(std::make_unique<PersistentAttribAccessor<N, int32_t>>("height", nullptr, &N::setAttribHeight,
                                                             &N::attribHeight, 64));
  add(std::make_unique<PersistentAttribAccessor<N, AttribVec4>>(
      "color", "color", &N::setAttribColor, &N::attribColor, vec4(0.0f, 0.6f, 0.9f, 0.8f)));
  add(std::make_unique<NodeMemberAttribAcccessor<N, AttribVec4>>(
      "waveinfo", nullptr, &N::waveinfo, vec4(0.01f, 0.01f, 0.005f, 0.005f)));
  add(std::make_unique<PersistentAttribAccessor<N, std::string>>(
      "mesh", "filename filter=water file|*.polygonsoup;*.water||", &N::setAttribMesh,
      &N::attribMesh, std::string()));
  add(std::make_unique<PersistentAttribAccessor<N, float>>("depth", nullptr, &N::setAttribDepth,
                                                           &N::attribDepth, 10.0f));
  add(std::make_unique<NodeMemberAttribAcccessor<N, int32_t>>("spindrift", nullptr, &N::spindrift,
                                                              1));
}

void registerWaterClasses() {
  setEngineClass<Nwater>("Nwater", &Nwater::Nwater_ScriptInterface::instance());
}

// renderDatas_ exists from here until the destructor, so the other methods use it without a null
// test. The back pointer is plain and holds only while this node lives.
Nwater::Nwater() : renderDatas_(std::make_unique<WaterRenderDatas>()) {
  renderDatas_->_pNode = this;
}

Nwater::~Nwater() {
  // The geometry goes first: its transform wraps a mesh that renderDatas_ owns, and the reverse
  // order would leave the transform pointing at a freed mesh. This also takes the node off the
  // water manager's list.
  dropGeometry();
  renderDatas_.reset();
  skin_.reset();
}

void Nwater::setAttribWidth(const int32_t& width) {
  width_ = width;
  // The new size is only noted here. load() later copies it to the drawable and asks for the
  // reload, so several attribute changes in a row cost one request.
  meshChanged_ = true;
  setBoundsDirty(true);
}

void Nwater::setAttribHeight(const int32_t& height) {
  height_ = height;
  meshChanged_ = true;
  setBoundsDirty(true);
}

AttribVec4 Nwater::attribColor() const { return vec4(color_.x, color_.y, color_.z, color_.w); }

void Nwater::setAttribColor(const AttribVec4& color) {
  color_ = Vector4f(color.v[0], color.v[1], color.v[2], color.v[3]);
  // The manager picks the material of the new colour at its next hand-over.
  skin_.reset();
}

void Nwater::setAttribMesh(const std::string& mesh) {
  // An unchanged name returns early, which spares the loaded mesh and its collision geometry a
  // needless reload.
  if (mesh == mesh_) return;
  mesh_ = mesh;
  meshChanged_ = true;
  setBoundsDirty(true);
}

void Nwater::setAttribDepth(const float& depth) {
  depth_ = depth;
  // Depth shapes only the volume box, not the mesh, so no reload is asked for.
  updateVolumeBox();
}

Vector4f Nwater::worldPlane() const {
  // Planes go by the inverse transpose: (M⁻¹)ᵀ·p.
  Matrix44f inverse = getWorldMatrix();
  // When the world matrix cannot be inverted, the node's own stored inverse stands in, so the
  // plane is still computed from a defined matrix.
  if (!inverse.invert()) inverse = getInverseWorldMatrix();
  const float* m = inverse.data();
  const float p[4] = {plane_.x, plane_.y, plane_.z, plane_.w};
  float out[4];
  // The sum walks down a column of the inverse, which is the transpose in the formula. A level
  // surface at height 5 comes out as (0, 1, 0, -5).
  for (int row = 0; row < 4; ++row)
    out[row] = m[0 * 4 + row] * p[0] + m[1 * 4 + row] * p[1] + m[2 * 4 + row] * p[2] +
               m[3 * 4 + row] * p[3];
  return Vector4f(out[0], out[1], out[2], out[3]);
}

void Nwater::updateVolumeBox() {
  const Vector4f plane = worldPlane();
  Box world;
  getWorldBox(world, false);
  volumeBox_.center[0] = world.center[0];
  // The surface height is read as -w, which is the height of a plane with normal (0, 1, 0). The
  // box hangs below it: with w = -5 and depth 10 the centre is at 0 and the half extent is 5, so
  // it spans -5 to 5.
  volumeBox_.center[1] = -plane.w - depth_ * 0.5f;
  volumeBox_.center[2] = world.center[2];
  volumeBox_.extent[0] = world.extent[0];
  volumeBox_.extent[1] = depth_ * 0.5f;
  volumeBox_.extent[2] = world.extent[2];
}

void Nwater::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                RenderCollector* collector) {
  if (collector == nullptr) return;
  // The report comes before the readiness test, so the manager hears of this water while its mesh
  // is still loading.
  if (collector->_layerMask == 0) {
    const Vector4f plane = worldPlane();
    const float p[4] = {plane.x, plane.y, plane.z, plane.w};
    WaterManager::getInstance().addWaterEntry(p, this);
  }
  const bool ready = renderDatas_->checkLoaded();
  // Runs after checkLoaded(), which may bring in a new mesh, and before the early return, so a
  // mesh that has gone away is let go even when there is nothing to draw.
  syncCollision();
  if (!ready) return;
  renderDatas_->updateSpindrift(static_cast<float>(q5Kernel_GetFrameInterval()) * 0.001f);
  // The skin is null after a colour change until the manager hands over a new one; until then the
  // surface is left out while the foam can still be drawn.
  if (skin_)
    collector->addSkin2RenderDatas(device, 1, renderDatas_.get(), collector->_world,
                                   *collector->getTransform(), this, skin_.get(), 1);
  if (g_bShowSpindrift && spindrift != 0 && renderDatas_->hasSpindrift())
    collector->addSkin2RenderDatas(device, 1, &renderDatas_->spindriftRenderDatas(),
                                   collector->_world, *collector->getTransform(), this,
                                   renderDatas_->spindriftSkin(), 4);
}

bool Nwater::load(orvix::glrender::IRenderDevice*, const char*) {
  // Two stages: a change is handed to the drawable once, then waitingForMesh_ stays set over later
  // calls until checkLoaded() succeeds. The result is true even while the mesh is pending.
  if (meshChanged_) {
    meshChanged_ = false;
    renderDatas_->fileName = mesh_;
    renderDatas_->gridWidth = width_;
    renderDatas_->gridHeight = height_;
    renderDatas_->reloadRequested = true;
    waitingForMesh_ = true;
  }
  if (waitingForMesh_) {
    const bool done = renderDatas_->checkLoaded();
    if (done) {
      waitingForMesh_ = false;
      orvix::math::Vector3f centre, half;
      renderDatas_->getBoundingBox(centre, half);
      Box& bounds = box();
      const float c[3] = {centre.x, centre.y, centre.z};
      const float h[3] = {half.x, half.y, half.z};
      for (int axis = 0; axis < 3; ++axis) {
        bounds.center[axis] = c[axis];
        bounds.extent[axis] = h[axis];
      }
      setBoundsDirty(false);  // the ancestors' boxes are marked stale
      updateMaxScale();
      // Comes after the new box is written and marked, as the volume box takes its x and z from
      // the node's world box.
      updateVolumeBox();
    }
  }
  syncCollision();
  return true;
}

void Nwater::syncCollision() {
  dGeomID mesh = renderDatas_->collisionGeometry();
  // wrapped_ remembers which mesh the transform was built around, so the pointer comparison alone
  // detects a first load, a replacement and a drop. With no change this call is cheap and may be
  // repeated freely.
  if (mesh != wrapped_) {
    // A replaced or dropped mesh: nothing may reach the old one.
    dropGeometry();
    if (mesh != nullptr) {
      // The drawable owns the mesh: the transform leaves it alone.
      collisionGeom_ = GeomHandle::wrapInTransform(mesh, nullptr);
      placeGeometry(collisionGeom_, getWorldMatrix().data());
      dGeomSetData(collisionGeom_, &CollidePropertyWater::instance());
    }
    wrapped_ = mesh;
  }
  // Tried on every call, not just after a rebuild: the collision space may not have existed when
  // the geometry was made, and this is where it enters later.
  if (collisionGeom_ != nullptr && dGeomGetSpace(collisionGeom_) == nullptr)
    enterSpace(getCollisionSpace());
}

void Nwater::dropGeometry() {
  if (collisionGeom_ == nullptr) return;
  // Must precede the destruction, since leaveSpace() still asks the geometry for its space. The
  // early return above skips nothing, as the node is listed with the manager only while it has a
  // geometry.
  leaveSpace();
  dGeomDestroy(collisionGeom_);
  collisionGeom_ = nullptr;
  wrapped_ = nullptr;
}

void Nwater::leaveSpace() {
  // The library requires that a geometry is removed only from the space that holds it, hence the
  // comparison with its actual space.
  if (collisionGeom_ != nullptr && collisionSpace_ != nullptr &&
      collisionSpace_->space != nullptr &&
      dGeomGetSpace(collisionGeom_) == static_cast<dSpaceID>(collisionSpace_->space))
    dSpaceRemove(static_cast<dSpaceID>(collisionSpace_->space), collisionGeom_);
  if (listed_) {
    listed_ = false;
    WaterManager::getInstance().removeWaterNode(this);
  }
  collisionSpace_ = nullptr;
}

void Nwater::enterSpace(OdeSpaceRef* space) {
  // The space is remembered even when the geometry cannot enter it yet. listed_ keeps the manager
  // to one entry per node however often this runs.
  collisionSpace_ = space;
  if (collisionGeom_ == nullptr || space == nullptr || space->space == nullptr) return;
  if (dGeomGetSpace(collisionGeom_) == nullptr)
    dSpaceAdd(static_cast<dSpaceID>(space->space), collisionGeom_);
  if (!listed_) {
    listed_ = true;
    WaterManager::getInstance().addWaterNode(this);
  }
}

bool Nwater::updateBounds() {
  if (!loadedOnce_) {
    // Set before the call, so that a nested updateBounds() would not start a second load.
    loadedOnce_ = true;
    setLoadedFlag(load(nullptr, nullptr));
  }
  Box& bounds = box();
  if (renderDatas_->checkLoaded()) {
    syncCollision();
    orvix::math::Vector3f centre, half;
    renderDatas_->getBoundingBox(centre, half);
    const float c[3] = {centre.x, centre.y, centre.z};
    const float h[3] = {half.x, half.y, half.z};
    for (int axis = 0; axis < 3; ++axis) {
      bounds.center[axis] = c[axis];
      bounds.extent[axis] = h[axis];
    }
    updateVolumeBox();
    return true;
  }
  syncCollision();
  // Until the mesh is there a flat box stands in, sized by the attributes: 64 by 64 gives half
  // extents 32, 0.01 and 32. The false result tells the caller that the box is provisional.
  if (width_ != 0 && height_ != 0) {
    bounds.extent[0] = static_cast<float>(width_) * 0.5f;
    bounds.extent[1] = 0.01f;
    bounds.extent[2] = static_cast<float>(height_) * 0.5f;
    updateVolumeBox();
  }
  return false;
}

void Nwater::setMatrices(const Matrix44& world, const Matrix44& inverseWorld, bool notify) {
  // The base class stores the matrices first, because onTransformChanged() reads the world matrix
  // back from the node.
  Node::setMatrices(world, inverseWorld, notify);
  if (notify) onTransformChanged();
}

void Nwater::onTransformChanged() {
  OdeSpaceRef* space = getCollisionSpace();
  if (collisionGeom_ != nullptr) {
    placeGeometry(collisionGeom_, getWorldMatrix().data());
    updateVolumeBox();
    if (space != collisionSpace_) {
      // Leaving comes first, while collisionSpace_ still names the old space; enterSpace()
      // overwrites it and adds only a geometry that is in no space.
      leaveSpace();
      enterSpace(space);
    }
  }
  collisionSpace_ = space;
}

}  // namespace orvix::engine
