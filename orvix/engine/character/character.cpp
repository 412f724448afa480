// The character node: model creation, the per-frame update with its
// throttling and level of detail, the load and collect steps, the bounding
// box, the colours and the pools.
#include "orvix/engine/character/character.h"

#include <algorithm>
#include <cmath>

#include "cal3d/bone.h"
#include "cal3d/corebone.h"
#include "cal3d/coreskeleton.h"
#include "cal3d/model.h"
#include "cal3d/skeleton.h"
#include "orvix/engine/character/char_render_datas.h"
#include "orvix/engine/character/character_render.h"
#include "orvix/engine/character/core_character.h"
#include "orvix/engine/character/mixer_pose.h"
#include "orvix/engine/character/texture_merger.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

namespace {

// Runs one animated Cal3D character as a scene node, from building its model to handing it to the
// renderer. create builds the model, mixer and renderer from a core; meshes, pose text and bind
// entries that cannot be applied at once wait for loadCharacter or collectCharacter. The frame
// steps feed each other: collectCharacter records the camera distance and whether the character
// was drawn, and updateTime uses both to choose how often to animate and at what detail. Nodes
// fixed to bones live in binds_, so matrices, colour, callbacks and the enabled state are
// forwarded to them.
float g_animationDistance = 10.0f;
// Multiple of the box's largest half-extent at which detail starts to fall: with 10 and a
// half-extent of 1, that is beyond distance 10. Shared by all characters.
float g_detailFactor = 10.0f;

constexpr float kLodLevels[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};

}  // namespace

float GetCharacterAnimationDistance() { return g_animationDistance; }
// Read by each character at its next updateTime. A value of 0.01 or less turns off the slowing
// with distance, so drawn characters stay at the 0.02 interval.
void SetCharacterAnimationDistance(float distance) { g_animationDistance = distance; }
float GetCharacterDetailFactor() { return g_detailFactor; }
void SetCharacterDetailFactor(float factor) { g_detailFactor = factor; }

Character::Character() : playback_(*this), binds_(*this) {
  // Playback gets the address of the counter, not a copy, so it sees the animation time that
  // updateTime has gathered but not yet given to the model.
  playback_.setAccumulatedTime(&accumulatedAnimation_);
}

Character::~Character() {
  destroyModel();
  if (renderer_) renderer_->shutdown();
  renderer_.reset();
  binds_.clear();
}

// Takes the model apart from the outside in: playback is given null pointers and mixer_ is cleared
// before the model they refer to is freed. Calling it with no model is harmless, which create
// relies on the first time.
void Character::destroyModel() {
  playback_.attach(nullptr, nullptr, nullptr);
  mixer_ = nullptr;
  model_.reset();
}

// Hands over a new object that the caller must own; create puts it straight into renderer_.
CharacterRender* Character::createRenderer() { return new CharacterRenderCommon(this); }

// Can be called again to switch to another core: the old model and renderer are taken down first.
// A null core is refused before anything is touched, but a core without a core model fails later,
// leaving core_ and renderer_ set and model_ null.
bool Character::create(CoreCharacter* core) {
  if (core == nullptr) {
    orvix::kernel::LogError("[Character::create]: Invalid params.\r\n");
    return false;
  }
  core_ = nullptr;
  destroyModel();
  if (renderer_) renderer_->shutdown();
  core_ = core;
  renderer_.reset(createRenderer());
  // The remembered level must restart with the new model. If an old 0.5 stayed here,
  // setLodLevel(0.5) would see no change and never tell the new model.
  lodLevel_ = 1.0f;
  CalCoreModel* coreModel = core->getCoreModel();
  if (coreModel == nullptr) return false;
  model_ = std::make_unique<CalModel>(coreModel);
  // The user data is an untyped pointer, so the cast fixes which base address is stored; code
  // reading it back must cast to ICharacter, not to Character.
  model_->setUserData(static_cast<ICharacter*>(this));
  mixer_ = CalMixerPose::Install(model_.get());
  model_->setMaterialSet(0);
  // A zero-length step works out the bones' absolute positions without advancing time;
  // computeBounds reads them just below.
  model_->update(0.0f);
  playback_.attach(model_.get(), mixer_, core);
  computeBounds();
  setBoundsDirty(false);
  updateMaxScale();
  queueUpdateStateChange();
  return true;
}

bool Character::imDoCycle(Action* action, float weight, float delay) {
  return playback_.doCycle(action, weight, delay);
}
bool Character::imClearCycle(Action* action, float delay) {
  return playback_.clearCycle(action, delay);
}
bool Character::imClearAllCycle(float delay) { return playback_.clearAllCycle(delay); }
bool Character::imDoAction(Action* action, float delayIn, float delayOut, bool autoLock) {
  return playback_.doAction(action, delayIn, delayOut, autoLock);
}
bool Character::imRemoveAction(Action* action) { return playback_.removeAction(action); }
bool Character::imRemoveAllAction() { return playback_.removeAllAction(); }

// True means accepted, not necessarily attached: a mesh that is not loaded yet is queued, and
// loadCharacter tries it again. The renderer is told only after the model has taken the mesh.
bool Character::attachMesh(const std::string& mesh, int32_t part) {
  if (core_ == nullptr) return false;
  const int32_t id = core_->loadMesh(mesh, part);
  if (id == kLoadNotYet) {
    pendingMeshes_.push_back(PendingMesh{part, mesh});
    return true;
  }
  if (id < 0 || !model_) return false;
  if (!model_->attachMesh(id)) return false;
  if (renderer_) renderer_->onMeshAttached(id);
  return true;
}

// A waiting mesh is simply taken off the queue, one entry per call, so a name queued twice needs
// two calls. For an attached mesh the renderer is told first, while the model still has it, the
// reverse of attachMesh.
bool Character::detachMesh(const std::string& mesh) {
  if (mesh.empty() || core_ == nullptr) return false;
  for (auto it = pendingMeshes_.begin(); it != pendingMeshes_.end(); ++it) {
    if (it->name != mesh) continue;
    pendingMeshes_.erase(it);
    return true;
  }
  const int32_t id = core_->loadMesh(mesh, -1);
  if (id < 0 || !model_) return false;
  if (renderer_) renderer_->onMeshDetached(id);
  return model_->detachMesh(id);
}

bool Character::setLodLevel(float level) {
  if (!model_) return false;
  const float clamped = std::clamp(level, 0.0f, 1.0f);
  // Rounds to the nearest quarter: 0.6 gives 0.6 * 4 + 0.5 = 2.9, cut to index 2, so the level is
  // 0.5.
  const auto index = std::clamp(static_cast<int>(clamped * 4.0f + 0.5f), 0, 4);
  const float step = kLodLevels[index];
  // Steps lie 0.25 apart, so 0.1 separates a real change from float noise and spares the renderer
  // needless invalidation.
  if (std::fabs(step - lodLevel_) > 0.1f) {
    lodLevel_ = step;
    model_->setLodLevel(step);
    if (renderer_) renderer_->invalidateAll();
  }
  return true;
}

// Two clocks run here: the unscaled dt decides when the model is updated, while the time scaled by
// the update speed decides how far the animation moves. A slowed character is thus refreshed as
// often as others, and time skipped between refreshes is added up, not lost.
void Character::updateTime(uint32_t, float dt) {
  if (!model_) return;
  const float scaled = dt * getUpdateSpeed();
  updateActions(scaled);
  const Box& box = getBoundingBox(false);
  const float size = std::max({box.extent[0], box.extent[1], box.extent[2]});
  if (drawnSinceUpdate_) {
    const float d = g_animationDistance;
    // With d = 10, distance 15 gives 0.02 + 0.18 * 0.5 = 0.11, and from distance 20 on the cap of
    // 0.2 holds.
    if (d > 0.01f && cameraDistance_ > d)
      updateInterval_ = std::min(0.2f, 0.02f + 0.18f * (cameraDistance_ - d) / d);
    else
      updateInterval_ = 0.02f;
  } else {
    // Not collected since the last update, so the slowest rate is enough.
    updateInterval_ = 0.2f;
  }
  const float l = g_detailFactor * size;
  float lod = 1.0f;
  if (l > 0.01f && cameraDistance_ > l) {
    const float beyond = (cameraDistance_ - l) / l;
    // Detail falls with the square of the excess: with l = 10, distance 15 gives 1 - 0.25 = 0.75
    // and distance 20 gives 0. Farther away it turns negative, which setLodLevel clamps.
    lod = 1.0f - beyond * beyond;
  }
  setLodLevel(lod);
  accumulatedFrame_ += dt;
  accumulatedAnimation_ += scaled;
  if (accumulatedFrame_ >= updateInterval_) {
    model_->update(accumulatedAnimation_);
    accumulatedAnimation_ = 0.0f;
    accumulatedFrame_ = 0.0f;
    setBoundsDirty(true);
    // Must follow the model update, since the bound nodes take their place from the bones just
    // moved.
    binds_.update(model_.get());
  }
  // Cleared at each update, so collectCharacter has to set it again before the next one to keep
  // the faster rate.
  drawnSinceUpdate_ = false;
}

bool Character::loadCharacter(orvix::glrender::IRenderDevice*) {
  if (core_ == nullptr || !model_) return false;
  // The iterator moves on by hand only for meshes still loading; the others leave the queue
  // through erase, which returns the next entry. The result is true even if some still wait, and a
  // later call retries them.
  for (auto it = pendingMeshes_.begin(); it != pendingMeshes_.end();) {
    const int32_t id = core_->loadMesh(it->name, it->part);
    if (id == kLoadNotYet) {
      ++it;
      continue;
    }
    if (id >= 0) {
      if (model_->attachMesh(id) && renderer_) renderer_->onMeshAttached(id);
    } else if (id != kLoadMeshRefused) {
      // A refused mesh had its line from the core.
      orvix::kernel::LogError("[Character::load]: mesh %s cannot be loaded (%d).\r\n",
                              it->name.c_str(), id);
    }
    // Attached, or failed for good: a broken file must not keep the
    // character undrawn.
    it = pendingMeshes_.erase(it);
  }
  playback_.resolvePending();
  // The flag stays up until a mixer exists, so pose text set before create is not lost.
  if (poseChanged_ && mixer_ != nullptr) {
    mixer_->pose().readText(poseText_);
    poseChanged_ = false;
  }
  return true;
}

bool Character::load(orvix::glrender::IRenderDevice* device, const char*) {
  return loadCharacter(device);
}

void Character::applyBindAttribute(orvix::glrender::IRenderDevice* device) {
  bindChanged_ = false;
  const std::string directory = core_ != nullptr ? core_->baseDirectory() : std::string();
  binds_.applyBindAttribute(device, bindAttribute_, directory.c_str());
}

void Character::collectCharacter(orvix::glrender::IRenderDevice* device,
                                 RenderCollector* collector) {
  if (!model_ || collector == nullptr) return;
  // Measured before the early return below, so updateTime has a fresh distance even when nothing
  // is drawn.
  if (PassCamera* camera = collector->getCamera()) {
    const float* view = camera->getViewMatrix();
    const float* world = getWorldMatrix().data();
    const float dx = view[3] - world[3], dy = view[7] - world[7], dz = view[11] - world[11];
    cameraDistance_ = std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  // One missing mesh is tolerated, two or more hold back the character and its bound nodes. The
  // change flags stay set, so the waiting work is done once drawing resumes.
  if (pendingMeshes_.size() >= 2) return;
  if (bindChanged_) applyBindAttribute(device);
  for (auto& [bone, bind] : binds_.binds()) bind->cullAndCollect(device, collector);
  if (renderer_) {
    if (hairChanged_) renderer_->refreshSlotColour(9);
    if (eyeChanged_) renderer_->refreshSlotColour(10);
    if (skinChanged_) renderer_->refreshSlotColour(8);
  }
  hairChanged_ = eyeChanged_ = skinChanged_ = false;
  // Passes without frustum culling take the character even when its colour is almost fully
  // transparent; other passes skip it below 0.01. Bound nodes were collected above regardless.
  if ((collector->_cullFlags & RenderCollector::kCullNoFrustum) != 0 ||
      getEffectiveColor().w >= 0.01f) {
    if (renderer_) renderer_->collect(device, collector);
    drawnSinceUpdate_ = true;
  }
}

void Character::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                   RenderCollector* collector) {
  collectCharacter(device, collector);
}

void Character::computeBounds() {
  if (!model_) return;
  CalSkeleton* skeleton = model_->getSkeleton();
  bool any = false;
  float low[3] = {0, 0, 0};
  float high[3] = {0, 0, 0};
  for (CalBone* bone : skeleton->getVectorBone()) {
    const std::string& name = bone->getCoreBone()->getName();
    // Bones whose name starts with the character 0 do not count towards the box.
    if (!name.empty() && name[0] == '0') continue;
    const CalVector& t = bone->getTranslationAbsolute();
    // Turns the skeleton's axes into the node's: a bone at (1, 2, 3) becomes (1, 3, -2).
    const float p[3] = {t.x, t.z, -t.y};
    for (int axis = 0; axis < 3; ++axis) {
      // The first counted bone seeds both corners; otherwise the zeros would pull the origin into
      // the box. With no counted bone the box stays a point at the origin.
      low[axis] = any ? std::min(low[axis], p[axis]) : p[axis];
      high[axis] = any ? std::max(high[axis], p[axis]) : p[axis];
    }
    any = true;
  }
  Box& out = box();
  for (int axis = 0; axis < 3; ++axis) {
    out.center[axis] = (low[axis] + high[axis]) * 0.5f;
    out.extent[axis] = std::fabs(high[axis] - out.center[axis]);
    // Stored before bound nodes are merged, so skeletonBox_ covers the bones alone.
    skeletonBox_[static_cast<size_t>(axis)] = out.center[axis];
    skeletonBox_[static_cast<size_t>(axis) + 3] = out.extent[axis];
  }
  if (includeBound_ != 0 && !binds_.binds().empty()) {
    for (auto& [bone, bind] : binds_.binds()) {
      const Box& other = bind->getParentSpaceBox(true);
      for (int axis = 0; axis < 3; ++axis) {
        // Both ends are read before the centre is overwritten. Merging -1..1 with 0..3 gives
        // -1..3, so centre 1 and extent 2.
        const float lo = std::min(out.minimum(axis), other.minimum(axis));
        const float hi = std::max(out.maximum(axis), other.maximum(axis));
        out.center[axis] = (lo + hi) * 0.5f;
        out.extent[axis] = (hi - lo) * 0.5f;
      }
    }
  }
}

bool Character::updateBounds() {
  if (!isLoaded()) {
    // The autoref must outlive the loadSelf call, as the device is passed on as a plain pointer.
    // The cast gives null if the object is not a render device.
    orvix::kernel::AutorefObject object = q5Kernel_FindObject("$RenderDevice");
    loadSelf(dynamic_cast<orvix::glrender::IRenderDevice*>(object.get()));
  }
  if (!model_) return false;
  computeBounds();
  setBoundsDirty(false);
  return true;
}

void Character::setMatrices(const Matrix44& world, const Matrix44& inverseWorld, bool notify) {
  Node::setMatrices(world, inverseWorld, notify);
  binds_.setMatrices(world, inverseWorld, notify);
}

void Character::addRenderCallback(RenderCallback* callback) {
  Node::addRenderCallback(callback);
  for (auto& [bone, bind] : binds_.binds()) bind->addRenderCallback(callback);
}

void Character::removeRenderCallback(RenderCallback* callback) {
  Node::removeRenderCallback(callback);
  for (auto& [bone, bind] : binds_.binds()) bind->removeRenderCallback(callback);
}

void Character::clearRenderCallbacks() {
  Node::clearRenderCallbacks();
  for (auto& [bone, bind] : binds_.binds()) bind->clearRenderCallbacks();
}

void Character::removeRenderCallbackByName(const char* name) {
  Node::removeRenderCallbackByName(name);
  for (auto& [bone, bind] : binds_.binds()) bind->removeRenderCallbackByName(name);
}

void Character::updateColor() {
  Node::updateColor();
  // The effective colour is passed on, not the node's own, so it must be read after the base class
  // has updated it.
  for (auto& [bone, bind] : binds_.binds()) bind->setColor(getEffectiveColor());
}

void Character::setUpdateEnabled(bool enabled) {
  // An unchanged value returns early, so the bound nodes are not touched either.
  if (enabled == isUpdateEnabledFlag()) return;
  Node::setUpdateEnabled(enabled);
  for (auto& [bone, bind] : binds_.binds()) bind->setUpdateEnabled(enabled);
}

bool Character::getBoneTransform(const std::string& bone, BoneMatrix& out) const {
  return model_ && GetBoneTransform(model_.get(), bone, out);
}

Ntransform* Character::getEquipment(const std::string& bone) const {
  return model_ ? binds_.getEquipment(model_.get(), bone) : nullptr;
}

bool Character::setBoneRotation(const std::string& bone, float x, float y, float z) {
  return mixer_ != nullptr && mixer_->pose().setRotation(bone, x, y, z);
}

bool Character::setBoneTranslation(const std::string& bone, float x, float y, float z) {
  return mixer_ != nullptr && mixer_->pose().setTranslation(bone, CalVector(x, y, z));
}

bool Character::setBoneScale(const std::string& bone, float x, float y, float z) {
  return mixer_ != nullptr && mixer_->pose().setScale(bone, CalVector(x, y, z));
}

bool Character::getBoneRotation(const std::string& bone, float& x, float& y, float& z) const {
  return mixer_ != nullptr && mixer_->pose().getRotation(bone, x, y, z);
}

namespace {

// Writes the outputs only on success, so callers keep their old values for an unknown bone. The
// vector comes in by reference and is read after all arguments are evaluated, so the lookup in the
// same call has already filled it.
bool spread(bool found, const CalVector& v, float& x, float& y, float& z) {
  if (!found) return false;
  x = v.x;
  y = v.y;
  z = v.z;
  return true;
}

}  // namespace

bool Character::getBoneTranslation(const std::string& bone, float& x, float& y, float& z) const {
  CalVector v;
  return spread(mixer_ != nullptr && mixer_->pose().getTranslation(bone, v), v, x, y, z);
}

bool Character::getBoneScale(const std::string& bone, float& x, float& y, float& z) const {
  CalVector v;
  return spread(mixer_ != nullptr && mixer_->pose().getScale(bone, v), v, x, y, z);
}

// Empties pools shared by all characters, not just what this one uses.
void Character::releasePools() {
  CharRenderDatasPool::instance().clear();
  TextureMerger::getInstance().stop();
  CharacterTexturePool::instance().clear();
}

void Character::reportPools() {
  CharRenderDatasPool::instance().dump();
  CharacterTexturePool::instance().dump();
}

orvix::kernel::AttribVec4 Character::colourOf(const std::array<float, 4>& c) {
  orvix::kernel::AttribVec4 out;
  std::copy(c.begin(), c.end(), out.v);
  return out;
}

// Only records the entries, since binding needs a render device; the next collectCharacter that
// gets past its checks applies them. Several calls before that leave just the last list.
void Character::setAttribBind(const std::vector<std::string>& entries) {
  bindAttribute_ = entries;
  bindChanged_ = true;
}

// With a mixer the text is rewritten from the live pose, so changes made through setBoneRotation
// and its siblings show up. Without one, the stored text is returned.
std::string Character::attribBone() {
  if (mixer_ != nullptr) mixer_->pose().writeText(poseText_);
  return poseText_;
}

void Character::setAttribBone(const std::string& text) {
  poseText_ = text;
  poseChanged_ = true;
}

// The flag defers the work: collectCharacter refreshes the matching colour slot once, however
// often the colour was set in between.
void Character::setAttribHairColor(const orvix::kernel::AttribVec4& c) {
  std::copy(c.v, c.v + 4, hairColour_.begin());
  hairChanged_ = true;
}

void Character::setAttribEyeColor(const orvix::kernel::AttribVec4& c) {
  std::copy(c.v, c.v + 4, eyeColour_.begin());
  eyeChanged_ = true;
}

void Character::setAttribSkinColor(const orvix::kernel::AttribVec4& c) {
  std::copy(c.v, c.v + 4, skinColour_.begin());
  skinChanged_ = true;
}

}  // namespace orvix::engine
