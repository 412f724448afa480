#pragma once
// The base of the special-effect nodes: a group that is also its own
// drawable batch (left empty here; effect nodes fill it), with a start time
// and a duration on the node's clock from which a play state follows every
// frame (waiting, playing, finished), a pause flag that effect nodes read,
// its skin and its Skin2 material made lazily on the device, its rank in
// the effect-density test, and a fixed box given by a centre and a width
// instead of its children's.
//
// Nsebase is not created by class name; the effect nodes are.
//
// Threads: all on the main thread (update pass, visibility pass, scripts).
#include <cstdint>
#include <string>

#include "orvix/engine/group.h"
#include "orvix/engine/material/skin.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::engine {

class Nsebase : public Group, public RenderDatas {
 public:
  class Nsebase_ScriptInterface;
  static constexpr uint8_t kWaiting = 0;
  static constexpr uint8_t kPlaying = 1;
  static constexpr uint8_t kFinished = 2;
  // A duration at or below this plays without end.
  static constexpr float kEndlessDuration = 0.01f;

  // Draws the node's serial, from which its density byte follows.
  Nsebase();
  ~Nsebase() override = default;

  // Both bases name these; the overloads differ by their parameters.
  using Node::getBoundingBox;
  using Node::update;
  using RenderDatas::getBoundingBox;
  using RenderDatas::update;

  // The play state from the node's clock: waiting before the start time,
  // playing from it until the duration has run out (strictly past it),
  // then finished until reset. A change queues the node's update-set
  // check and hands the node's updating switch to its children.
  void updateTime(uint32_t tick, float dt) override;
  // The node's own visibility pass (its box, its lazy load), not the
  // group's; collecting is the group's (the children's passes).
  void cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override {
    Node::cullAndCollect(device, collector);
  }
  // Makes the material when "Skin" or "Skin2" changed: the plain skin of
  // the directory (replaced even by a null one) and the Skin2 material of
  // the creation text, run as data in the restricted environment. Always
  // true; a material that cannot be made stays null or not ready.
  bool load(orvix::glrender::IRenderDevice* device, const char* directory) override;
  // The fixed box (centre, half the width); the children do not widen it.
  bool updateBounds() override;
  // While updating is on and the effect has not finished.
  bool needsUpdate() override;
  // Back to the start: clock 0, waiting, the update set checked again.
  // Effect nodes extend it; the value is theirs.
  virtual void reset(int32_t value);

  // The effect-density test before an effect node queues its render data:
  // with t = the render configuration's effect density × 255 (truncated,
  // within 0 to 255), the node passes when its value exceeds 255 − t; the
  // value is the rank when above 1, else the node's density byte.
  static bool passesEffectDensity(const Nsebase& node, int32_t rank);
  // Fixed for the node's life and spread over 0 to 255: the node's serial
  // through a multiplicative hash (aligned addresses would give few values).
  uint8_t densityByte() const { return densityByte_; }

  uint8_t playState() const { return playState_; }
  bool isPaused() const { return paused_; }

  // The attributes.
  int32_t attribReset() const { return 1; }
  void setAttribReset(const int32_t& value) { reset(value); }
  int32_t attribPause() const { return paused_ ? 1 : 0; }
  void setAttribPause(const int32_t& value) { paused_ = value != 0; }
  float getStartTime() const { return startTime_; }
  void setStartTime(const float& seconds);
  float getDuration() const { return duration_; }
  void setDuration(const float& seconds);
  std::string getSkin() const { return skinFile_; }
  void setSkin(const std::string& file);
  std::string getSkin2() const { return skin2Script_; }
  void setSkin2(const std::string& script);
  orvix::kernel::AttribVec3 getAABBCenter() const;
  void setAABBCenter(const orvix::kernel::AttribVec3& centre);
  orvix::kernel::AttribVec3 getAABBWidth() const;
  void setAABBWidth(const orvix::kernel::AttribVec3& width);
  int32_t getIsEffect() const { return isEffect_; }
  void setIsEffect(const int32_t& rank) { isEffect_ = rank; }
  // The skin or Skin2 text changed since the material was last made.
  bool materialChanged() const { return needsLoad_; }
  // The materials of the last load (null when none was made).
  const Skin::Ref& skin() const { return skin_; }
  const Skin2::Ref& skin2() const { return skin2_; }

 protected:
  // Set by an effect node once it has set up its render data; never read
  // here.
  bool isBuilt() const { return built_; }
  void setBuilt(bool built) { built_ = built; }

 private:
  bool built_ = false;
  uint8_t playState_ = kWaiting;
  bool paused_ = false;
  float startTime_ = 0.0f;
  float duration_ = 0.0f;
  bool needsLoad_ = true;
  std::string skinFile_;
  std::string skin2Script_;
  Skin::Ref skin_;
  Skin2::Ref skin2_;
  int32_t isEffect_ = 0;
  uint8_t densityByte_ = 0;
  float aabbCentre_[3] = {0.0f, 0.0f, 0.0f};
  float aabbHalfSize_[3] = {0.5f, 0.5f, 0.5f};
};

// "Reset", "Pause" (scripts only), "StartTime", "Duration", "Skin",
// "Skin2", "AABBCenter", "AABBWidth", "IsEffect", then Node's.
class Nsebase::Nsebase_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Nsebase_ScriptInterface& instance();

 private:
  Nsebase_ScriptInterface();
};

}  // namespace orvix::engine
