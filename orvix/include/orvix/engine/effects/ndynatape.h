#pragma once
// The dynamic ribbon: a trail behind a moving node. While it plays it
// samples, at most every 20 ms of frame tick, the two ends of a short
// segment in the node's XY plane (world space); each sample lives "Life"
// seconds; the ribbon is the triangle strip through the living samples,
// newest at the node, the texture laid along it in steps of
// 1 / ("StripCount" + 1) and the alpha fading towards the tail. Fast
// moves add up to ten samples on a curve that bends from the previous
// direction into the new one. Its children are never drawn.
//
// Time is kept in 64-bit milliseconds of the frame tick, widened across
// its 32-bit wraps, so sampling and expiry keep their resolution however
// long the program runs. A ribbon holds at most kMaxSamples living
// samples; beyond that the oldest go, with one Info line per node.
//
// Threads: the main thread (update pass, visibility pass, scripts).
#include <cstdint>
#include <vector>

#include "orvix/engine/effects/nsebase.h"
#include "orvix/kernel/attrib_types.h"
#include "orvix/kernel/script_interface.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

class Ndynatape : public Nsebase {
 public:
  class Ndynatape_ScriptInterface;
  static constexpr size_t kMaxSamples = 65536;
  // Samples are taken when more than this has passed since the last one.
  static constexpr int64_t kSampleSpacingMs = 20;

  struct Sample {
    int64_t expiryMs = 0;
    orvix::math::Vector3f left;
    orvix::math::Vector3f right;
  };

  Ndynatape();
  ~Ndynatape() override = default;

  // The play state, then, while playing, the time from the frame tick.
  void updateTime(uint32_t tick, float dt) override;
  // While playing and past the density test: expiry, a new sample unless
  // paused, the strip through the samples with the head at the node, in
  // bucket 4 with the plain skin once it is ready.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // The strip set up at the first call and again after "StripCount"
  // changed (the samples stay), then the material.
  bool load(orvix::glrender::IRenderDevice* device, const char* directory) override;

  // The living samples, oldest first (index 0).
  size_t sampleCount() const { return count_; }
  const Sample& sample(size_t index) const { return ring_[slot(index)]; }
  const Sample& newestSample() const { return sample(count_ - 1); }
  int32_t pairCount() const { return pairCount_; }
  int64_t nowMs() const { return nowMs_; }
  float texStep() const { return texStep_; }

  // The attributes.
  int32_t getStripCount() const { return stripCount_; }
  // 0, negative values and the current count are ignored.
  void setStripCount(const int32_t& count);
  float getLife() const { return life_; }
  void setLife(const float& seconds) { life_ = seconds; }
  float getTapeWidth() const { return tapeWidth_; }
  void setTapeWidth(const float& width) { tapeWidth_ = width; }
  float getTapeAngle() const { return tapeAngle_; }
  void setTapeAngle(const float& angle) { tapeAngle_ = angle; }
  orvix::kernel::AttribVec4 getColor() const;
  void setColor(const orvix::kernel::AttribVec4& colour);
  int32_t getAlphaTail() const { return alphaTail_ ? 1 : 0; }
  void setAlphaTail(const int32_t& value) { alphaTail_ = value != 0; }
  int32_t getShowInBattle() const { return showInBattle_; }
  void setShowInBattle(const int32_t& value) { showInBattle_ = value; }

 private:
  // The segment's ends through the node's world matrix.
  void segment(orvix::math::Vector3f& left, orvix::math::Vector3f& right) const;
  void addSample();
  void keepSample(const Sample& sample);
  void dropOldest();
  size_t slot(size_t index) const {
    const size_t at = first_ + index;
    return at < ring_.size() ? at : at - ring_.size();
  }
  void writeStrip(const orvix::math::Vector3f& headLeft, const orvix::math::Vector3f& headRight);

  bool stripsDirty_ = true;
  int32_t stripCount_ = 32;
  int32_t pairCount_ = 0;
  float life_ = 1.0f;
  float color_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  bool alphaTail_ = true;
  float texStep_ = 1.0f / 33.0f;
  int64_t nowMs_ = 0;
  // The tick widened to 64 bits: the wraps seen so far above the last tick.
  bool tickSeen_ = false;
  uint32_t lastTick_ = 0;
  int64_t tickEpoch_ = 0;
  bool sampled_ = false;
  int64_t lastSampleMs_ = 0;
  float tapeWidth_ = 1.0f;
  float tapeAngle_ = 0.0f;
  int32_t showInBattle_ = 0;
  // The samples in a ring that grows up to kMaxSamples and never shrinks.
  std::vector<Sample> ring_;
  size_t first_ = 0;
  size_t count_ = 0;
  bool smoothing_ = false;
  orvix::math::Vector3f directionLeft_{1.0f, 0.0f, 0.0f};
  orvix::math::Vector3f directionRight_{1.0f, 0.0f, 0.0f};
  bool capLogged_ = false;
};

// "StripCount", "Life", "TapeWidth", "TapeAngle", "Color", "AlphaTail",
// "ShowInBattle", then Nsebase's.
class Ndynatape::Ndynatape_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Ndynatape_ScriptInterface& instance();

 private:
  Ndynatape_ScriptInterface();
};

}  // namespace orvix::engine
