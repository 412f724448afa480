#pragma once
// The ribbon: a textured strip from the node's origin to a destination
// point, cut into N segments, its flat side turned to the camera, bent by a
// wave profile and random jitter, rolling about its own axis, its texture
// flowing along it, coloured uniformly or by a gradient along its length.
// The effects manager's channels drive it: a beam that follows its target
// ("DestPoint" in the world) or one that travels along an arc
// (setParabola).
//
// Threads: the main thread (update and collection passes, scripts).
#include <cstdint>
#include <vector>

#include "orvix/engine/effects/nsebase.h"
#include "orvix/kernel/attrib_types.h"
#include "orvix/kernel/script_interface.h"
#include "orvix/math/dynamic_value.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

class Ntape : public Nsebase {
 public:
  class Ntape_ScriptInterface;

  // Segments one ribbon holds at most, whatever StripCount and the density
  // ask; and at least.
  static constexpr int32_t kMaxSegments = 4096;
  static constexpr int32_t kMinSegments = 5;

  Ntape();
  ~Ntape() override = default;

  // Flow and roll while playing.
  void updateTime(uint32_t tick, float dt) override;
  // The streams when StripCount changed, the colours when flagged, then the
  // material.
  bool load(orvix::glrender::IRenderDevice* device, const char* directory) override;
  // While playing: the strip's points, bent and turned to the camera,
  // queued in pass group 1, bucket 4, with a ready material.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // The box from the origin to the destination.
  bool updateBounds() override;
  // Only whether updating is on.
  bool needsUpdate() override { return isUpdateEnabledFlag(); }
  // The effect base's reset; the flow starts again (the roll is kept).
  void reset(int32_t value) override;

  // Replaces the wave by the arc y = a·x² + b·x + c over the horizontal
  // length, taken as an offset above the straight ribbon.
  void setParabola(float a, float b, float c);
  // The destination in node space (a world destination brought in through
  // the node's world matrix).
  orvix::math::Vector3f localDestination() const;

  int32_t segments() const { return segments_; }
  const std::vector<orvix::math::Vector3f>& points() const { return points_; }
  const std::vector<orvix::math::Vector3f>& worldPoints() const { return worldPoints_; }
  float flowOffset() const { return flow_; }
  float rollAngle() const { return roll_; }
  // Whether the last collection bent the ribbon.
  bool waving() const { return waving_; }

  // The attributes.
  int32_t getStripCount() const { return stripCount_; }
  void setStripCount(const int32_t& value);
  float getTapeWidth() const { return tapeWidth_; }
  void setTapeWidth(const float& value) { tapeWidth_ = value; }
  orvix::kernel::AttribVec4 getColor() const { return color_; }
  void setColor(const orvix::kernel::AttribVec4& value);
  std::vector<orvix::kernel::AttribVec4> getDynaColor() const { return dynaColor_; }
  void setDynaColor(const std::vector<orvix::kernel::AttribVec4>& value);
  std::vector<float> getDynaColorLength() const { return dynaColorLength_; }
  void setDynaColorLength(const std::vector<float>& value);
  float getFlowSpeed() const { return flowSpeed_; }
  void setFlowSpeed(const float& value) { flowSpeed_ = value; }
  orvix::kernel::AttribVec3 getDestPoint() const { return destPoint_; }
  void setDestPoint(const orvix::kernel::AttribVec3& value);
  int32_t getWorldDestPoint() const { return worldDest_ ? 1 : 0; }
  void setWorldDestPoint(const int32_t& value) { worldDest_ = value != 0; }
  std::vector<orvix::kernel::AttribVec4> getWave() const { return wave_; }
  void setWave(const std::vector<orvix::kernel::AttribVec4>& points);

  // Read and written by the file reader directly.
  float waveRange = 0.0f;
  float texDensity = 2.0f;
  float rotSpeed = 0.0f;

 private:
  void rebuildColorTrack();

  bool loadedOnce_ = false;
  bool rebuild_ = true;
  bool colourDirty_ = true;
  bool waving_ = false;
  int32_t segments_ = kMinSegments;
  int32_t stripCount_ = 0;
  std::vector<orvix::math::Vector3f> points_;
  std::vector<orvix::math::Vector3f> worldPoints_;
  orvix::kernel::AttribVec4 color_{};
  std::vector<orvix::kernel::AttribVec4> dynaColor_;
  std::vector<float> dynaColorLength_;
  orvix::math::DynamicValue<float> colourTrack_[4];
  float tapeWidth_ = 1.0f;
  float flowSpeed_ = 0.0f;
  float flow_ = 0.0f;
  float roll_ = 0.0f;
  orvix::kernel::AttribVec3 destPoint_{};
  bool worldDest_ = false;
  std::vector<orvix::kernel::AttribVec4> wave_;
  orvix::math::DynamicValue<float> waveTrack_[3];
};

// The ribbon's 12 attributes, then Nsebase's.
class Ntape::Ntape_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Ntape_ScriptInterface& instance();

 private:
  Ntape_ScriptInterface();
};

// Fills the ribbon's entry of the engine class table and gives the effects
// manager its arc setter.
void registerRibbon();

}  // namespace orvix::engine
