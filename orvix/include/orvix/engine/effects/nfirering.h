#pragma once
// The fire ring: an open band of N segments round the vertical axis (a
// cylinder, or a cone frustum when the radii differ), textured round its
// circumference, rolling about its axis; after "DecayTime" it grows and
// changes colour while it plays. Roll and growth go through its matrix;
// the vertices are rewritten only when a setter asks.
//
// Threads: the main thread (update and collection passes, scripts).
#include <cstdint>

#include "orvix/engine/effects/nsebase.h"
#include "orvix/kernel/attrib_types.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::engine {

class Nfirering : public Nsebase {
 public:
  class Nfirering_ScriptInterface;

  // Segments one ring holds at most, whatever StripCount, the density and
  // IsEffect ask.
  static constexpr int32_t kMaxSegments = 4096;
  // Segments a ring has at least.
  static constexpr int32_t kMinSegments = 10;

  Nfirering();
  ~Nfirering() override = default;

  // Roll while playing; growth and colour change past DecayTime.
  void updateTime(uint32_t tick, float dt) override;
  // Rewrites the streams whose flag is up, then loads the material.
  bool load(orvix::glrender::IRenderDevice* device, const char* directory) override;
  // While playing, with a ready skin, past the density gate: the band
  // under M = W × R × S in pass group 1, bucket 4.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // M first, the current transform second.
  void getMatrices(Matrix44 out[2], RenderCollector& collector) override;
  // The effect base's reset; scale, colour and roll back to their start.
  void reset(int32_t value) override;

  int32_t segments() const { return segments_; }
  float rollAngle() const { return roll_; }
  const float* scale() const { return scale_; }
  const float* colour() const { return colour_; }
  // W × R × S for a current world matrix W.
  Matrix44 placement(const Matrix44& world) const;

  // The attributes.
  int32_t getStripCount() const { return stripCount_; }
  void setStripCount(const int32_t& value);
  float getTextureTile() const { return textureTile_; }
  void setTextureTile(const float& value);
  float getRadiusTop() const { return radiusTop_; }
  void setRadiusTop(const float& value);
  float getRadiusBottom() const { return radiusBottom_; }
  void setRadiusBottom(const float& value);
  float getHeight() const { return height_; }
  void setHeight(const float& value);
  float getRotSpeed() const { return rotSpeed_; }
  void setRotSpeed(const float& value) { rotSpeed_ = value; }
  float getDecayTime() const { return decayTime_; }
  void setDecayTime(const float& value);
  orvix::kernel::AttribVec3 getScaling() const { return scaling_; }
  void setScaling(const orvix::kernel::AttribVec3& value);
  orvix::kernel::AttribVec4 getColor() const { return color_; }
  void setColor(const orvix::kernel::AttribVec4& value);
  orvix::kernel::AttribVec4 getColorChange() const { return colorChange_; }
  void setColorChange(const orvix::kernel::AttribVec4& value) { colorChange_ = value; }

 private:
  bool rebuild_ = true;
  bool textureDirty_ = true;
  bool geometryDirty_ = true;
  bool colourDirty_ = true;
  int32_t segments_ = kMinSegments;
  int32_t stripCount_ = 0;
  float textureTile_ = 1.0f;
  float radiusTop_ = 1.0f;
  float radiusBottom_ = 1.0f;
  float height_ = 2.0f;
  float rotSpeed_ = 0.0f;
  float roll_ = 0.0f;
  orvix::kernel::AttribVec3 scaling_{};
  float scale_[3] = {1.0f, 1.0f, 1.0f};
  float decayTime_ = 0.0f;
  orvix::kernel::AttribVec4 color_{};
  orvix::kernel::AttribVec4 colorChange_{};
  float colour_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

// The ring's 10 attributes, then Nsebase's.
class Nfirering::Nfirering_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Nfirering_ScriptInterface& instance();

 private:
  Nfirering_ScriptInterface();
};

// The segment count of a band: trunc(f × strips) with f = rank / 256 ×
// (1 − density) + density, at least 10; above 4,096 it is held there, with
// an Info line naming the node.
int32_t bandSegments(int32_t strips, int32_t rank, const char* node);

}  // namespace orvix::engine
