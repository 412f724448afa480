#pragma once
// What a pass reads of the draw it is applied for: the queued batch (its
// world and projection matrices, its node and render data) and the render
// collector of the pass (view matrices, lights by slot, fog, ambient and
// environment values). The scene's queue entry and collector implement it;
// a draw that is no queued batch (a post effect) passes no context at all.
// Every member has a neutral answer, so a context gives only what it has.
#include <cstdint>

#include "orvix/engine/material/material_source.h"
#include "orvix/glrender/light_desc.h"
#include "orvix/math/matrix44f.h"

namespace orvix::engine {

class DrawContext {
 public:
  virtual ~DrawContext() = default;
  // The batch's world and projection matrices; null when there is no batch.
  virtual const orvix::math::Matrix44f* worldMatrix() const { return nullptr; }
  virtual const orvix::math::Matrix44f* projectionMatrix() const { return nullptr; }
  // The batch's node, or null.
  virtual MaterialSource* node() const { return nullptr; }
  // The batch's render data (the scene's RenderDatas), or null.
  virtual const void* renderData() const { return nullptr; }
  // The collector's view matrix and its inverse; null without a collector.
  virtual const orvix::math::Matrix44f* viewMatrix() const { return nullptr; }
  virtual const orvix::math::Matrix44f* inverseViewMatrix() const { return nullptr; }
  // The light in a slot (0 to 7) of the collector, or null.
  virtual const orvix::glrender::LightDesc* light(int slot) const { return nullptr; }
  // Fog colour (four floats), start, end and density; false without fog.
  virtual bool fog(float* color4, float* start, float* end, float* density) const { return false; }
  // The ambient colour (0xAARRGGBB).
  virtual uint32_t ambient() const { return 0; }
  // The two environment floats and the environment vector (three floats).
  virtual float environmentValue(int index) const { return 0.0f; }
  virtual const float* environmentVector() const { return nullptr; }
  // The shadow map matrix of a cascade, or null while there is none.
  virtual const orvix::math::Matrix44f* shadowMatrix(int index) const { return nullptr; }
};

}  // namespace orvix::engine
