// The polygon soup: its attribute table, loading and sharing of the model,
// the collision geometries and their moves, bounds, sort key and drawing.
#include "orvix/engine/environment/npolygonsoup.h"

#include <ode/ode.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "orvix/engine/collide_ray.h"
#include "orvix/engine/geom_handle.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/engine/scene_skin.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine {

using orvix::kernel::PersistentAttribAccessor;

// Leads from a collision geometry back to its soup: buildCollision() stores the property as the
// geometry's user data. The pointer does not own the node; the node owns the property.
Node* CollidePropertyPolygonsoup::getOwnerNode() const { return owner; }

// Replaces the surface bits instead of adding to them, and leaves the other flags alone. A mask of
// 0 changes nothing, but a mask that is not 0 and has no surface bits clears them.
void CollidePropertyPolygonsoup::mergeCollideMask(uint32_t mask) {
  if (mask == 0) return;
  flags = (flags & ~kSurfaceBits) | (mask & kSurfaceBits);
}

Npolygonsoup::Npolygonsoup_ScriptInterface& Npolygonsoup::Npolygonsoup_ScriptInterface::instance() {
  static Npolygonsoup_ScriptInterface table;
  return table;
}

Npolygonsoup::Npolygonsoup_ScriptInterface::Npolygonsoup_ScriptInterface()
    : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
  using N = Npolygonsoup;
  using Text = PersistentAttribAccessor<N, std::string>;
  using Number = PersistentAttribAccessor<N, int32_t>;
  add(std::make_unique<Text>("file", "filter=polygonsoup file|*.polygonsoup||filename",
                             &N::setAttribFile, &N::attribFile));
  // Line n is the material script of sub-mesh n. An empty or absent line leaves that sub-mesh to
  // its plain skin.
  add(std::make_unique<PersistentAttribAccessor<N, std::vector<std::string>>>(
      "Skin2", "multiline", &N::setAttribSkin2, &N::attribSkin2, std::vector<std::string>()));
  add(std::make_unique<Text>("lmori", nullptr, &N::setAttribLmori, &N::attribLmori, std::string()));
  add(std::make_unique<Number>("RenderOrder", nullptr, &N::setAttribRenderOrder,
                               &N::attribRenderOrder, 0));
  add(std::make_unique<Text>("Skins", nullptr, &N::setAttribSkins, &N::attribSkins, std::string()));
  add(std::make_unique<Number>("collision", nullptr, &N::setAttribCollision, &N::attribCollision,
                               static_cast<int32_t>(kCollide)));
  add(std::make_unique<Number>("IsEffect", nullptr, &N::setAttribIsEffect, &N::attribIsEffect, 0));
}

Npolygonsoup::Npolygonsoup() { setSortKeyValue(kSortKey); }

Npolygonsoup::~Npolygonsoup() {
  // Comes first, so that the registry no longer holds this node while the data behind vertexData()
  // is torn down.
  unregisterVertexSource(this);
  // Geometries leave their space as they are destroyed; the model's meshes
  // they wrap stay the model's.
  geoms_.clear();
  // Goes after the geometries, whose user data points at these properties.
  collideProperties_.clear();
  slots_.clear();
  model_ = nullptr;
}

// Only records the name. The next load() drops the old model with its geometries and starts the
// new one; setting the same name again counts as a change too.
void Npolygonsoup::setAttribFile(const std::string& file) {
  file_ = file;
  fileChanged_ = true;
}

void Npolygonsoup::setAttribSkin2(const std::vector<std::string>& lines) {
  skin2Scripts_ = lines;
  skin2Changed_ = true;
}

void Npolygonsoup::setAttribSkins(const std::string& text) {
  skinVariants_ = text;
  skinsChanged_ = true;
}

// Null is a normal answer within the range as well: a sub-mesh without collision keeps an empty
// entry, so that the index stays the sub-mesh's index.
dxGeom* Npolygonsoup::geometry(size_t index) const {
  return index < geoms_.size() && geoms_[index] ? geoms_[index]->geom : nullptr;
}

CollidePropertyPolygonsoup* Npolygonsoup::collideProperty(size_t index) const {
  return index < collideProperties_.size() ? collideProperties_[index].get() : nullptr;
}

bool Npolygonsoup::modelReady() const {
  return model_ && model_->getState() == orvix::kernel::RES_STATE_ON_DEVICE;
}

// The count is 0 until the model is on the device, which lets vertexData() use it as its only
// check before touching model_.
size_t Npolygonsoup::vertexDataCount() { return modelReady() ? model_->renderDataCount() : 0; }

RenderDatas* Npolygonsoup::vertexData(size_t index) {
  return index < vertexDataCount() ? model_->renderData(index) : nullptr;
}

// ODE places a geometry by position and rotation alone, so a scaled node can't be matched. The
// limits bound the squared row length, which saves the root: a row of length 1.1 gives 1.21. The
// negated test also rejects NaN.
bool Npolygonsoup::hasUnitScale(const Matrix44& world) {
  const float* e = world.data();
  for (int row = 0; row < 3; ++row) {
    const float x = e[row * 4 + 0];
    const float y = e[row * 4 + 1];
    const float z = e[row * 4 + 2];
    const float squared = x * x + y * y + z * z;
    if (!(squared > kUnitScaleLow && squared < kUnitScaleHigh)) return false;
  }
  return true;
}

// The lower-case name is the sharing key, so "Rock.polygonsoup" and "rock.polygonsoup" meet in one
// model.
void Npolygonsoup::startModelLoad() {
  std::string key = file_;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Soups of one file share its model, whatever its state.
  orvix::kernel::AutorefObject found = q5Kernel_FindObject(key.c_str());
  model_ = dynamic_cast<CoreDrawableModel*>(found.get());
  if (model_) return;
  if (key.size() > orvix::kernel::kMaxResourcePath) {
    orvix::kernel::LogError("[Npolygonsoup::load]path too long: %s\r\n", key.c_str());
    return;
  }
  // With model_ still null, this can only work on "Skin2" lines, with the folder taken from file_.
  // Plain skins wait for the model.
  updateMaterials(nullptr);
  bool existed = false;
  orvix::kernel::AutorefObject created =
      q5Kernel_CreateObject("CoreDrawable", key.c_str(), &existed);
  model_ = dynamic_cast<CoreDrawableModel*>(created.get());
  // An object that existed already has been set up by its creator, so options, file name and state
  // are left as they are.
  if (!model_ || existed) return;
  model_->setOptions((static_cast<uint32_t>(collision_) & kCollide) != 0
                         ? CoreDrawableModel::kCollisionOption
                         : 0u);
  model_->setFileName(key.c_str());
  model_->setRawRead(true);
  model_->setPriority(getSortKey());
  model_->setState(orvix::kernel::RES_STATE_NONE);
  // Must be asked before the load is handed over, so that the request is in place when the loader
  // takes the model.
  if (needsExtraVertexData_) model_->requestTangents();
  orvix::kernel::ResLoader::instance().load(model_.get(), false);
}

// Meant to be called again until it returns true. False means that the model is still loading;
// true means that there is nothing left to wait for, which includes a failed load and a node
// without a model.
bool Npolygonsoup::load(orvix::glrender::IRenderDevice* device, const char*) {
  if (fileChanged_) {
    fileChanged_ = false;
    // The geometries wrap the old model's meshes, which go with it.
    geoms_.clear();
    collideProperties_.clear();
    collisionSpace_ = nullptr;
    model_ = nullptr;
    modelHandled_ = false;
    if (!file_.empty()) startModelLoad();
  }
  if (!modelHandled_ && model_) {
    if (model_->checkLoaded()) {
      setLoadedFlag(true);
      modelHandled_ = true;
      // Comes before the materials: it sizes the slots to the sub-meshes and creates the
      // properties into which settleSlot() merges the collide masks.
      buildCollision();
      updateMaterials(device);
      registerVertexSource(this, this);
      return true;
    }
    if (model_->getState() == orvix::kernel::RES_STATE_FAILED) {
      // A failure counts as loaded to end the polling. modelReady() stays false, so the soup has
      // no bounds and draws nothing.
      setLoadedFlag(true);
      modelHandled_ = true;
      return true;
    }
    return false;
  }
  return true;
}

void Npolygonsoup::dropCollisionEntry(size_t index) {
  if (index < geoms_.size()) geoms_[index].reset();
  if (index < collideProperties_.size()) collideProperties_[index].reset();
}

void Npolygonsoup::resizeCollision(size_t count) {
  geoms_.resize(count);
  collideProperties_.resize(count);
}

void Npolygonsoup::buildCollision() {
  const size_t meshes = model_ ? model_->renderDataCount() : 0;
  // The slots follow the model's sub-meshes, each asking for its skin.
  slots_.resize(meshes);
  for (MaterialSlot& slot : slots_) slot.needsSkin = true;
  if (!slots_.empty()) materialsDone_ = false;
  setBoundsDirty(true);
  // A soup with a render order gets no collision, whatever its "collision" value. The slots above
  // are set up in either case, as drawing needs them.
  if (collision_ == 0 || renderOrder_ != 0) return;
  if (!hasUnitScale(getWorldMatrix())) return;
  resizeCollision(meshes);
  OdeSpaceRef* space = getCollisionSpace();
  dSpaceID spaceId = space != nullptr ? static_cast<dSpaceID>(space->space) : nullptr;
  for (size_t i = 0; i < meshes; ++i) {
    auto* inner = static_cast<dGeomID>(model_->collisionGeometry(i));
    if (inner == nullptr || (static_cast<uint32_t>(collision_) & kCollide) == 0) {
      dropCollisionEntry(i);
      continue;
    }
    // A new transform around the mesh of the model as it is now, in the
    // node's space (the old one leaves its space as it goes).
    geoms_[i] = std::make_unique<GeomHandle>(GeomHandle::wrapInTransform(inner, spaceId));
    collisionSpace_ = space;
    SetGeomTransform(geoms_[i].get(), getWorldMatrix().data());
    if (!collideProperties_[i])
      collideProperties_[i] = std::make_unique<CollidePropertyPolygonsoup>(0, this);
    CollidePropertyPolygonsoup& property = *collideProperties_[i];
    // Resets the flags of a property that may be reused, so the material's mask has to be merged
    // after this line.
    property.flags = static_cast<uint32_t>(collision_) + kPropertyBase;
    dGeomSetData(geoms_[i]->geom, &property);
    if (slots_[i].skin2) property.mergeCollideMask(slots_[i].skin2->_nCollideMask);
  }
}

// Follows the node's transform and its change of space. While the node is scaled it returns before
// collisionSpace_ is updated, so a change of space in that time is still noticed once the scale is
// 1 again.
void Npolygonsoup::syncPhysics() {
  if (collision_ == 0 || geoms_.empty()) return;
  OdeSpaceRef* space = getCollisionSpace();
  if (!hasUnitScale(getWorldMatrix())) return;
  const bool moved = space != collisionSpace_;
  dSpaceID oldId =
      collisionSpace_ != nullptr ? static_cast<dSpaceID>(collisionSpace_->space) : nullptr;
  dSpaceID newId = space != nullptr ? static_cast<dSpaceID>(space->space) : nullptr;
  for (const std::unique_ptr<GeomHandle>& handle : geoms_) {
    if (!handle) continue;
    SetGeomTransform(handle.get(), getWorldMatrix().data());
    if (!moved) continue;
    // ODE wants a geometry out of its old space before it is added to another, and removal is only
    // valid from the space that holds it, hence the check.
    if (oldId != nullptr && dGeomGetSpace(handle->geom) == oldId) dSpaceRemove(oldId, handle->geom);
    if (newId != nullptr) dSpaceAdd(newId, handle->geom);
  }
  collisionSpace_ = space;
}

bool Npolygonsoup::updateBounds() {
  if (!isLoaded()) {
    orvix::kernel::AutorefObject object = q5Kernel_FindObject("$RenderDevice");
    setLoadedFlag(load(dynamic_cast<orvix::glrender::IRenderDevice*>(object.get()), nullptr));
  }
  if (!isLoaded() || !modelReady()) return false;
  orvix::math::Vector3f centre;
  orvix::math::Vector3f size;
  model_->getBox(centre, size);
  // The model gives a centre and full size, the box takes half extents: a size of 10 becomes 5.
  box() = Box{{centre.x, centre.y, centre.z}, {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f}};
  return true;
}

void Npolygonsoup::updateSortKey() {
  // A priority set on the node wins; the ordered key is used only where that priority is 0.
  if (renderOrder_ != 0 && attribPriority() == 0) setSortKeyValue(kOrderedSortKey);
}

// Thins out effects as the density falls. At 0.5, 127.5 is cut to 127 and the threshold is 128, so
// an "IsEffect" of 200 is drawn and one of 100 is not. The threshold never exceeds 255, so larger
// values pass at any density. A value of 1 takes its score from the object's address, which is
// constant for its lifetime but may differ between runs.
bool Npolygonsoup::passesEffectDensity() const {
  if (isEffect_ == 0) return true;
  const float scaled = g_fEffectDensity * 255.0f;
  const int32_t whole = scaled >= 255.0f ? 255 : (scaled > 0.0f ? static_cast<int32_t>(scaled) : 0);
  const int32_t threshold = 255 - whole;
  const int32_t score =
      isEffect_ > 1 ? isEffect_ : static_cast<int32_t>(reinterpret_cast<uintptr_t>(this) & 0xff);
  return score > threshold;
}

void Npolygonsoup::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                      RenderCollector* collector) {
  if (!modelReady() || (static_cast<uint32_t>(collision_) & kHidden) != 0) return;
  // Runs before the density and fade tests, so the materials of a soup that is thinned out or
  // faded still make progress.
  updateMaterials(device);
  if (collector == nullptr || !passesEffectDensity()) return;
  if ((collector->_cullFlags & RenderCollector::kCullNoFrustum) == 0 && getFadeFactor() < 0.01f)
    return;
  const int bucket = renderOrder_ == 0 ? 1 : 0;
  // Plain soups are submitted without waiting for their material; ordered ones and effects are
  // held back until it is ready.
  const bool atOnce = renderOrder_ == 0 && isEffect_ == 0;
  // The slots may have been sized from the "Skin2" lines, so neither count alone is a valid limit.
  const size_t count = std::min(slots_.size(), model_->renderDataCount());
  for (size_t i = 0; i < count; ++i) {
    RenderDatas* data = model_->renderData(i);
    if (data == nullptr || data->_primitiveCount == 0) continue;
    MaterialSlot& slot = slots_[i];
    // The Skin2 material wins. The plain skin is drawn only while there is none, as before its
    // conversion or after a failed one.
    if (slot.skin2) {
      if (atOnce || slot.skin2->isReady(this))
        collector->addSkin2RenderDatas(device, bucket, data, collector->_world,
                                       *collector->getTransform(), this, slot.skin2.get(), 1);
    } else if (slot.skin) {
      if (atOnce || slot.skin->updateLoadState() == orvix::kernel::RES_STATE_ON_DEVICE)
        collector->addRenderDatas(device, bucket, data, collector->_world,
                                  *collector->getTransform(), this, renderSkinOf(slot.skin.get()),
                                  1);
    }
  }
}

}  // namespace orvix::engine
