#pragma once
// The polygon effect: one textured quad (a fan of two triangles with its
// corners at ±0.5), drawn standing in the node's XY plane, turned to face
// the camera, or handed to the collector as a ground projection along the
// node's X and Z axes. While it plays its angle, offset, size factors and
// colour move linearly with the node's clock, and its alpha can follow a
// repeating keyed curve. Size, turn and offset reach the draw through the
// matrix, never the vertices. Its children are never drawn.
//
// Threads: the main thread (update pass, visibility pass, scripts).
#include <cstdint>
#include <vector>

#include "orvix/engine/effects/nsebase.h"
#include "orvix/kernel/attrib_types.h"
#include "orvix/kernel/script_interface.h"
#include "orvix/math/dynamic_value.h"
#include "orvix/math/matrix44f.h"

namespace orvix::engine {

class Npolygon : public Nsebase {
 public:
  class Npolygon_ScriptInterface;

  Npolygon();
  ~Npolygon() override = default;

  // The billboard or standing draw matrix (never the projected one) and
  // the collector's projection.
  void getMatrices(Matrix44 out[2], RenderCollector& collector) override;
  // The play state, then, while playing, the turn, offset, size factors
  // and colour by dt, and the alpha curve at the clock in whole
  // milliseconds.
  void updateTime(uint32_t tick, float dt) override;
  // While playing and the material is ready: the quad in the current
  // colour, projected (needs a plain skin; no alpha or density test),
  // else as billboard or standing quad in bucket 1 unless its alpha is
  // below 0.01 (outside fully visible subtrees) or the density test fails.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // The quad at the first call, the colours again when "Color" changed,
  // then the material.
  bool load(orvix::glrender::IRenderDevice* device, const char* directory) override;
  // Back to the start: no turn, no offset, the start colour, size factor 1.
  void reset(int32_t value) override;

  // The draw matrix of the form the attributes choose, for the
  // collector's current transform and camera.
  Matrix44 drawMatrix(const RenderCollector& collector) const;
  const float* currentColor() const { return currentColor_; }
  float angle() const { return angle_; }

  // The attributes.
  int32_t getIsBillboard() const { return isBillboard_ ? 1 : 0; }
  void setIsBillboard(const int32_t& value) { isBillboard_ = value != 0; }
  int32_t getIsProjection() const { return isProjection_ ? 1 : 0; }
  void setIsProjection(const int32_t& value) { isProjection_ = value != 0; }
  float getWidth() const { return width_; }
  void setWidth(const float& value) { width_ = value; }
  float getHeight() const { return height_; }
  void setHeight(const float& value) { height_ = value; }
  float getRotateSpeed() const { return rotateSpeed_; }
  void setRotateSpeed(const float& value) { rotateSpeed_ = value; }
  orvix::kernel::AttribVec3 getMoveSpeed() const;
  void setMoveSpeed(const orvix::kernel::AttribVec3& value);
  orvix::kernel::AttribVec4 getColor() const;
  void setColor(const orvix::kernel::AttribVec4& value);
  orvix::kernel::AttribVec4 getColorChange() const;
  void setColorChange(const orvix::kernel::AttribVec4& value);
  std::vector<orvix::kernel::AttribVec2> getAlphaValues() const { return alphaValues_; }
  // Keys at seconds × 1000 truncated, a later key of equal time first;
  // linear and repeating.
  void setAlphaValues(const std::vector<orvix::kernel::AttribVec2>& values);
  float getScalingWidth() const { return scalingWidth_; }
  void setScalingWidth(const float& value) { scalingWidth_ = value; }
  float getScalingHeight() const { return scalingHeight_; }
  void setScalingHeight(const float& value) { scalingHeight_ = value; }

 private:
  Matrix44 matrixFor(const RenderCollector& collector, bool projected) const;
  void writeColours(const float rgba[4]);

  bool isBillboard_ = false;
  bool isProjection_ = false;
  float width_ = 1.0f;
  float height_ = 1.0f;
  float rotateSpeed_ = 0.0f;
  float angle_ = 0.0f;
  float moveSpeed_[3] = {0.0f, 0.0f, 0.0f};
  float offset_[3] = {0.0f, 0.0f, 0.0f};
  float color_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float currentColor_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float colorChange_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  bool colorDirty_ = true;
  uint32_t packedColour_ = 0;  // what the colour stream holds
  float scalingWidth_ = 0.0f;
  float scalingHeight_ = 0.0f;
  float widthScale_ = 1.0f;
  float heightScale_ = 1.0f;
  orvix::math::DynamicValue<float> alphaCurve_;
  std::vector<orvix::kernel::AttribVec2> alphaValues_;
};

// "IsBillboard", "IsProjection", "Width", "Height", "RotateSpeed",
// "MoveSpeed", "Color", "ColorChange", "AlphaValues", "ScalingWidth",
// "ScalingHeight", then Nsebase's.
class Npolygon::Npolygon_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Npolygon_ScriptInterface& instance();

 private:
  Npolygon_ScriptInterface();
};

}  // namespace orvix::engine
