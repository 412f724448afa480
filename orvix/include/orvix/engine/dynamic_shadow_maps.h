#pragma once
// The dynamic shadow maps: three cascaded shadow maps of the scene's one
// directional light, each drawn by an off-screen camera of pass kind 4
// (shadow casters only, drawn with their projected-shadow materials) into a
// render target "$DynamicShadowMapTexture0" to "2" around the current eye.
// Cascade 0 covers ±range 0 around the eye, cascade 1 ±range 1 and cascade
// 2 ±range 2, each narrowed to where the casters lie.
//
// The casters are collected every 65 milliseconds of frame time (a refresh
// frame); in between (reuse frames) the cascades keep their lists and only
// follow the eye with their matrices. Cascade 2 collects them through its
// caster culler (cull_shadow_caster.h), which leaves out casters whose
// shadow cannot reach what the viewer sees, and whose routing hands each
// caster on to cascades 0 and 1 by where it lies in light space; every
// caster routed widens the light-space caster box that sets the depth
// range of every cascade in the next window.
//
// Programs that receive shadows read the matrices and the cascade mapping
// for the frame being drawn through the draw context (GetShadowDrawCopies),
// which prepare writes.
//
// Threads: collect, prepare and the settings run on the main thread, draw
// on the thread that draws the frame; prepare runs while nothing draws.
#include <cstdint>

#include "orvix/engine/camera.h"
#include "orvix/engine/cull_shadow_caster.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/texture.h"
#include "orvix/kernel/autoref.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

class RenderQueue;
class RenderQueueEntry;
class View;

// The caster window: its timer, the box that the casters of the running
// window widen, and the box of the last completed window.
struct ShadowCasterBounds {
  uint32_t timer = 0;
  ShadowCasterBox accumulated;
  ShadowCasterBox lastWindow;
};

class DynamicShadowMaps {
 public:
  static constexpr int kCascadeCount = 3;
  static constexpr const char* kMapName = "$DynamicShadowMapTexture";
  // Milliseconds of frame time between two caster collections.
  static constexpr uint32_t kCasterWindow = 65;
  // How far the light stands back from the eye along its direction.
  static constexpr float kLightDistance = 300.0f;
  static constexpr int kNormalMapSize = 1024;
  static constexpr int kLargestMapSize = 8192;

  // The one set of the process (never destroyed: clear releases its device
  // resources).
  static DynamicShadowMaps& instance();

  // The view's collect step, after the main camera collected: with shadows
  // on and a directional light first in the camera's collector, places the
  // cascades around the eye and collects them (refresh frame) or moves
  // their kept lists (reuse frame). Makes the maps on first use.
  void collect(View& view, Camera& camera);
  // The preparation step: the matrices and the cascade mapping become the
  // draw copies and the cascades' collectors swap; once after switching
  // shadows off the cascades' lists are emptied.
  void prepare(View& view);
  // The draw step: each cascade drawn into its map; the device's render
  // target given back after. A cascade whose map could not be made is not
  // drawn.
  void draw(View& view);
  // Shadows off, the maps handed back to the device, the cascades' lists
  // and the device released; the next collect with shadows on makes them
  // again.
  void clear();

  // The settings of the render configuration. A size outside 1 to
  // kLargestMapSize and a range that is not a positive number are refused
  // with an Error line; sizes reach maps made afterwards.
  void setEnabled(bool on);
  bool isEnabled() const { return enabled_; }
  void setMapSize(int size);
  int getMapSize() const { return mapSize_; }
  void setHighQuality(bool on) { highQuality_ = on; }
  bool isHighQuality() const { return highQuality_; }
  void setRange(int index, float value);
  float getRange(int index) const;

  Camera& camera(int index) { return cameras_[index]; }
  orvix::glrender::ITexture* map(int index) const { return maps_[index].get(); }
  // World space to light space, and back (the cascades' placement).
  const orvix::math::Matrix44f& lightMatrix() const { return lightMatrix_; }
  const orvix::math::Matrix44f& lightPlacement() const { return lightPlacement_; }
  // Projection × light matrix of each cascade, as collected.
  const orvix::math::Matrix44f& collectMatrix(int index) const { return collectMatrices_[index]; }
  // Scale and offset from cascade-0 map coordinates into cascade 1 (first
  // four) and cascade 2 (last four).
  const float* collectCascadeMapping() const { return collectCascadeMapping_; }
  // The light-space rectangles (left, right, bottom, top) of cascades 0
  // and 1, for the caster culling.
  const float* cascadeRegion(int index) const { return regions_[index]; }
  // Whether the last collect collected the casters again.
  bool wasRefreshFrame() const { return refreshFrame_; }
  ShadowCasterBounds& casterBounds() { return bounds_; }
  // Cascade 2's caster culler (its union box is the running window's
  // caster box).
  CullShadowCaster& casterCull() { return casterCull_; }

 private:
  DynamicShadowMaps() = default;
  bool init(orvix::glrender::IRenderDevice* device);

  bool enabled_ = false;
  orvix::utils::AutoRef<orvix::glrender::IRenderDevice> device_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> maps_[kCascadeCount];
  int mapSize_ = kNormalMapSize;
  bool highQuality_ = false;
  float ranges_[kCascadeCount] = {16.0f, 64.0f, 200.0f};
  Camera cameras_[kCascadeCount];
  orvix::math::Matrix44f collectMatrices_[kCascadeCount];
  float collectCascadeMapping_[8] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  orvix::math::Vector3f centre_;
  bool collectorsCleared_ = true;
  orvix::math::Matrix44f lightMatrix_;
  orvix::math::Matrix44f lightPlacement_;
  float regions_[2][4] = {};
  bool refreshFrame_ = false;
  ShadowCasterBounds bounds_;
  CullShadowCaster casterCull_;
  ShadowCasterBox lastCasterBox_;
};

// Joins the shadow maps to the render configuration's shadow settings (the
// values it kept so far first) and to the view's frame steps.
void InstallDynamicShadowMaps();

}  // namespace orvix::engine
