#pragma once
// What a pass reads of the draw it is applied for: the queued batch (its
// world and projection matrices, its node and render data) and the render
// collector of the pass (view matrices, lights by slot, fog, ambient and
// environment values). The scene's queue entry and collector implement it;
// a draw that is no queued batch (a post effect) passes no context at all.
// Every member has a neutral answer, so a context gives only what it has.
// A context has a batch when worldMatrix answers, and a collector when
// viewMatrix does.
#include <cstdint>

#include "orvix/engine/material/material_source.h"
#include "orvix/glrender/light_desc.h"
#include "orvix/math/matrix44f.h"

namespace orvix::glrender {
class GPUProgram2;
class IRenderDevice;
struct GPUProgramConstant;
}  // namespace orvix::glrender

namespace orvix::kernel {
class AttribValue;
}

namespace orvix::engine {

// The shadow maps' copies for the frame being drawn: projection × view of
// each cascade (identity until the first shadow frame) and the cascade-1
// and cascade-2 scale and offset (zeros). The shadow manager writes them
// before the frame is drawn; passes read them while binding constants.
struct ShadowDrawCopies {
  orvix::math::Matrix44f matrices[3];
  float cascadeMapping[8] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};
ShadowDrawCopies& GetShadowDrawCopies();

// A number no earlier call gave (never 0), for the change stamps below.
// Any thread.
uint64_t NextDrawStamp();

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
  // Eight change stamps, one per light slot: a slot's stamp takes a new
  // value (from NextDrawStamp, so no two slots or contexts ever share one)
  // whenever what light(slot) answers may have changed — another light or
  // none in the slot, or any field of its light written. A pass that kept
  // values made from the lights compares these instead of the lights.
  // Null when the context keeps no stamps: the lights are then compared by
  // value.
  virtual const uint64_t* lightStamps() const { return nullptr; }
  // Fog colour (four floats), start, end and density; false without fog.
  virtual bool fog(float* color4, float* start, float* end, float* density) const { return false; }
  // The ambient colour (0xAARRGGBB).
  virtual uint32_t ambient() const { return 0; }
  // The two environment floats and the environment vector (three floats).
  virtual float environmentValue(int index) const { return 0.0f; }
  virtual const float* environmentVector() const { return nullptr; }
  // The shadow map matrix of cascade 0 to 2 (the frame's shadow copies),
  // null for another index; the cascade mapping (eight floats).
  virtual const orvix::math::Matrix44f* shadowMatrix(int index) const;
  virtual const float* shadowCascadeMapping() const;

  // The batch's world as drawn: turned to the camera, mirrored or moved as
  // the collector asks. False without both a batch and a collector; the
  // base gives the batch's world matrix when it has one.
  virtual bool drawWorld(orvix::math::Matrix44f* world) const;
  // Whether the batch's render data is drawn in screen space.
  virtual bool screenSpace() const { return false; }
  // The collector's extra matrix while its layer mask asks for it, or null.
  virtual const orvix::math::Matrix44f* extraMatrix() const { return nullptr; }
  // The collector's ambient colour (red, green, blue), or null.
  virtual const float* ambientColor() const { return nullptr; }
  // Reads the batch's node's attribute of that name; false without a node
  // or without such an attribute.
  virtual bool nodeAttribute(const char* name, orvix::kernel::AttribValue& value) const {
    return false;
  }
  // The per-batch program constants that the batch's node, respectively its
  // render data, set themselves; nothing without them.
  virtual void nodeConstants(orvix::glrender::IRenderDevice* device,
                             orvix::glrender::GPUProgram2* program,
                             orvix::glrender::GPUProgramConstant* constant) const {}
  virtual void renderDataConstants(orvix::glrender::IRenderDevice* device,
                                   orvix::glrender::GPUProgram2* program,
                                   orvix::glrender::GPUProgramConstant* constant) const {}
};

}  // namespace orvix::engine
