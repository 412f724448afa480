#pragma once
// The environment map of reflective materials: a small render target
// "$EnvTexture" into which the sky's environment texture is drawn every
// frame, blended from one source texture to another at a set weight (the
// level's environment regions set them). The target and the default
// texture are made on the first draw with a device and released by clear;
// the next draw makes them again.
//
// Threads: setSources and collect run on the main thread, draw on the
// thread that draws the frame, which with the render thread on is the frame
// before while the main thread collects the next; the sources and the
// default texture are shared under a lock, the target and the quad belong
// to the drawing thread.
#include <cstdint>
#include <mutex>

#include "orvix/engine/render_datas.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/texture.h"

namespace orvix::engine {

class EnvironmentMap {
 public:
  // The width and height of the target.
  static constexpr int kSize = 256;
  // The texture drawn when no second source was set.
  static constexpr const char* kDefaultTexture = "/skin2/reflection/env.dds";

  // The one map of the process (never destroyed: its device resources go
  // with clear).
  static EnvironmentMap& instance();

  // Lets the default texture go on loading within the frame's budget.
  void collect();
  // Draws the first source, then the second over it with the blend weight
  // (clamped to 0..1) as its alpha, into the target; the device's render
  // target, viewport, transforms and states are given back after. Nothing
  // without a device or when the target cannot be made.
  void draw(orvix::glrender::IRenderDevice* device);
  // The two sources (each counted; the one already set changes nothing)
  // and the weight of the second.
  void setSources(orvix::glrender::ITexture* from, orvix::glrender::ITexture* to, float blend);
  // Releases the device, the quad's arrays, the target and every texture.
  void clear();

  orvix::glrender::ITexture* target() const { return target_.get(); }
  // The sources and weight of the last setSources (the second source is the
  // default texture once a draw found none).
  orvix::glrender::ITexture* from() const;
  orvix::glrender::ITexture* to() const;
  float blend() const;

 private:
  struct Sources {
    orvix::utils::AutoRef<orvix::glrender::ITexture> from, to;
    float blend = 0.0f;
  };

  EnvironmentMap() = default;
  bool init(orvix::glrender::IRenderDevice* device);
  // The sources of one draw, the default texture standing for a missing
  // second one.
  Sources sourcesForDraw();
  void drawQuad(orvix::glrender::IRenderDevice* device);

  orvix::utils::AutoRef<orvix::glrender::IRenderDevice> device_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> target_;
  RenderDatas quad_;
  // Guards the default texture, the sources and the weight.
  mutable std::mutex sourcesLock_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> defaultTexture_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> fromTexture_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> toTexture_;
  float blend_ = 0.0f;
};

}  // namespace orvix::engine
