// The special-effect node base: its play state on the node's clock, its
// reset, its lazy material, the effect-density test, its fixed box and its
// attribute table.
#include "orvix/engine/effects/nsebase.h"

#include <atomic>
#include <memory>

#include "orvix/engine/material/skin2_config.h"
#include "orvix/kernel/attrib_accessor.h"

namespace orvix::engine {

using orvix::kernel::AttribVec3;

namespace {

// Plain skins of effect nodes are made with only this creation flag.
constexpr uint32_t kEffectSkinFlags = 1u << 21;

// Effect files are built on the loader threads too.
std::atomic<uint32_t> g_effectSerial{0};

// Consecutive serials land far apart in the top byte (Fibonacci hashing).
uint8_t spreadSerial(uint32_t serial) { return static_cast<uint8_t>((serial * 0x9E3779B1u) >> 24); }

// 255 − t for t = density × 255 truncated; scripts may set any float, so t
// is held within 0 to 255 (not a number counts as full density).
int32_t densityThreshold() {
  // Density 0.5 gives 127.5, cut to 127, and so a threshold of 128. Not-a-number fails both
  // comparisons and leaves t at 255. Testing the range first keeps the cast defined for huge
  // values.
  const float scaled = g_fEffectDensity * 255.0f;
  int32_t t = 255;
  if (scaled < 0.0f)
    t = 0;
  else if (scaled < 255.0f)
    t = static_cast<int32_t>(scaled);
  return 255 - t;
}

}  // namespace

// The atomic increment gives nodes built at the same time on different threads different serials.
// Serials 1, 2 and 3 give the bytes 158, 60 and 218.
Nsebase::Nsebase() : densityByte_(spreadSerial(g_effectSerial.fetch_add(1) + 1)) {}

// Derives the play state from the node's clock. With start 2 and duration 3 the node waits before
// 2, plays from 2 up to and including 5, and is finished after that. Finished is final here:
// setting the clock back alone does not revive the node, reset does. Subclasses call this before
// their own animation and then test the state.
void Nsebase::updateTime(uint32_t, float) {
  if (playState_ == kFinished) return;
  const float now = getNodeTime();
  uint8_t next = playState_;
  if (startTime_ > now)
    next = kWaiting;
  else if (duration_ > kEndlessDuration && now - startTime_ > duration_)
    next = kFinished;
  else
    next = kPlaying;
  // The work below is done on a change of state, not on each tick.
  if (next == playState_) return;
  playState_ = next;
  queueUpdateStateChange();
  // The children run on their own clocks; they only take the switch again.
  const bool updating = isUpdateEnabledFlag();
  // Loops over a copy of the child list, so a change to the list during setUpdateEnabled cannot
  // invalidate the iteration. The references in the copy are taken before the first call.
  for (const NodeRef& child : std::vector<NodeRef>(children())) child->setUpdateEnabled(updating);
}

// Creates the skins named by the setters. The flag is cleared before the creation, so repeated
// calls return at once until setSkin or setSkin2 raises it again. True is returned whatever the
// creation gave; callers check the skins themselves.
bool Nsebase::load(orvix::glrender::IRenderDevice* device, const char* directory) {
  if (!needsLoad_) return true;
  queueUpdateStateChange();
  needsLoad_ = false;
  if (!skinFile_.empty())
    skin_ = Skin::createSkin(device, directory, skinFile_.c_str(), 0, kEffectSkinFlags, 0);
  if (!skin2Script_.empty())
    Skin2::CreateSkin2FromData(skin2_, skin2Script_.c_str(), 0, nullptr, nullptr);
  return true;
}

// A rank above 1 replaces the node's own byte; 0 and 1 leave the choice to the byte. At density
// 0.5 the threshold is 128, so a node with byte 158 is drawn and one with byte 60 is not. The byte
// stays the same, so a node does not flicker in and out at a steady density.
bool Nsebase::passesEffectDensity(const Nsebase& node, int32_t rank) {
  const int32_t value = rank > 1 ? rank : node.densityByte_;
  return value > densityThreshold();
}

// The box comes from the AABB attributes and not from the geometry, so a subclass that keeps this
// version must have them set large enough for what it draws.
bool Nsebase::updateBounds() {
  Box& bounds = box();
  for (int axis = 0; axis < 3; ++axis) {
    bounds.center[axis] = aabbCentre_[axis];
    bounds.extent[axis] = aabbHalfSize_[axis];
  }
  return true;
}

// A finished node stops asking for updates; reset puts it back to waiting, and it asks again.
bool Nsebase::needsUpdate() { return isUpdateEnabledFlag() && playState_ != kFinished; }

void Nsebase::reset(int32_t) {
  setNodeTime(0.0f);
  playState_ = kWaiting;
  queueUpdateStateChange();
}

// A new start time rewinds the clock and returns the node to waiting, so a finished effect can run
// again.
void Nsebase::setStartTime(const float& seconds) {
  startTime_ = seconds;
  reset(1);
}

// Leaves the clock and the state alone: a playing node is judged by the new duration at its next
// update, while a finished one stays finished until a reset.
void Nsebase::setDuration(const float& seconds) {
  duration_ = seconds;
  queueUpdateStateChange();
}

// Records the name and leaves the creation to load, so the setter needs no device.
void Nsebase::setSkin(const std::string& file) {
  skinFile_ = file;
  needsLoad_ = true;
}

void Nsebase::setSkin2(const std::string& script) {
  skin2Script_ = script;
  needsLoad_ = true;
}

AttribVec3 Nsebase::getAABBCenter() const {
  AttribVec3 out;
  for (int axis = 0; axis < 3; ++axis) out.v[axis] = aabbCentre_[axis];
  return out;
}

void Nsebase::setAABBCenter(const AttribVec3& centre) {
  for (int axis = 0; axis < 3; ++axis) aabbCentre_[axis] = centre.v[axis];
  setBoundsDirty(true);
}

AttribVec3 Nsebase::getAABBWidth() const {
  AttribVec3 out;
  for (int axis = 0; axis < 3; ++axis) out.v[axis] = 2.0f * aabbHalfSize_[axis];
  return out;
}

// Full widths are halved for storage and doubled again by the getter: 3 is kept as 1.5 and read
// back as 3. The box must be marked dirty, since updateBounds copies these values.
void Nsebase::setAABBWidth(const AttribVec3& width) {
  for (int axis = 0; axis < 3; ++axis) aabbHalfSize_[axis] = width.v[axis] * 0.5f;
  setBoundsDirty(true);
}

Nsebase::Nsebase_ScriptInterface& Nsebase::Nsebase_ScriptInterface::instance() {
  static Nsebase_ScriptInterface table;
  return table;
}

Nsebase::Nsebase_ScriptInterface::Nsebase_ScriptInterface()
    : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
  using orvix::kernel::AttribAccessor;
  using orvix::kernel::PersistentAttribAccessor;
  AttribVec3 origin, unit;
  for (int axis = 0; axis < 3; ++axis) {
    origin.v[axis] = 0.0f;
    unit.v[axis] = 1.0f;
  }
  // Reset and Pause use the plain accessor and carry no default, unlike the persistent settings
  // that follow.
  add(std::make_unique<AttribAccessor<Nsebase, int32_t>>("Reset", nullptr, &Nsebase::setAttribReset,
                                                         &Nsebase::attribReset));
  add(std::make_unique<AttribAccessor<Nsebase, int32_t>>("Pause", nullptr, &Nsebase::setAttribPause,
                                                         &Nsebase::attribPause));
  add(std::make_unique<PersistentAttribAccessor<Nsebase, float>>(
      "StartTime", nullptr, &Nsebase::setStartTime, &Nsebase::getStartTime, 0.0f));
  add(std::make_unique<PersistentAttribAccessor<Nsebase, float>>(
      "Duration", nullptr, &Nsebase::setDuration, &Nsebase::getDuration, 0.0f));
  add(std::make_unique<PersistentAttribAccessor<Nsebase, std::string>>(
      "Skin", "filename filter=skin file|*.skin;*.skinb", &Nsebase::setSkin, &Nsebase::getSkin,
      std::string()));
  add(std::make_unique<PersistentAttribAccessor<Nsebase, std::string>>(
      "Skin2", "multiline", &Nsebase::setSkin2, &Nsebase::getSkin2, std::string()));
  add(std::make_unique<PersistentAttribAccessor<Nsebase, AttribVec3>>(
      "AABBCenter", nullptr, &Nsebase::setAABBCenter, &Nsebase::getAABBCenter, origin));
  add(std::make_unique<PersistentAttribAccessor<Nsebase, AttribVec3>>(
      "AABBWidth", nullptr, &Nsebase::setAABBWidth, &Nsebase::getAABBWidth, unit));
  add(std::make_unique<PersistentAttribAccessor<Nsebase, int32_t>>(
      "IsEffect", nullptr, &Nsebase::setIsEffect, &Nsebase::getIsEffect, 0));
}

}  // namespace orvix::engine
