#pragma once
// The colour flash of a hit on a character's model: a render callback that
// the model's parts carry while the tint lasts. Before a part is drawn it
// saves the diffuse, ambient and emission colours of the draw's material
// and blends the flash colour into them, fading from the blend at the tick
// it was set to nothing when its time is up; after the draw it puts the
// three colours back; an unlit pass is lit for the draw by a white ambient
// light so that it shows them. A part drawn with an old-style shader gets a
// combiner stage that adds the flash colour instead, taken away after the
// draw. Main thread only.
#include <cstdint>
#include <string>

#include "orvix/engine/render_callback.h"

namespace orvix::glrender {
class IShaderPass;
}  // namespace orvix::glrender

namespace client::characters {

class RenderCallbackModelEffect : public orvix::engine::RenderCallback {
 public:
  explicit RenderCallbackModelEffect(std::string name) : name_(std::move(name)) {}
  const char* name() const override { return name_.c_str(); }

  // The flash colour, its strength (0..1) and its time in milliseconds,
  // starting at the tick nowMs.
  void set(float r, float g, float b, float blend, int32_t timeMs, uint32_t nowMs);
  // The strength at the tick: the blend, fading linearly over the time (a
  // time of 0 or less keeps the blend); 0 once the time is up.
  float strengthAt(uint32_t nowMs) const;

  void begin(orvix::glrender::IRenderDevice* device, orvix::engine::RenderQueueEntry* entry,
             const orvix::engine::Pass2* pass, orvix::engine::PassDrawStates* states,
             orvix::engine::RenderQueue* queue) override;
  void end(orvix::glrender::IRenderDevice* device, orvix::engine::RenderQueueEntry* entry,
           const orvix::engine::Pass2* pass, orvix::engine::PassDrawStates* states,
           orvix::engine::RenderQueue* queue) override;

  const float* colour() const { return colour_; }
  float blend() const { return blend_; }
  int32_t timeMs() const { return timeMs_; }
  uint32_t setAtMs() const { return setAtMs_; }

 private:
  void beginShaderPass(orvix::glrender::IShaderPass* pass, float strength);

  std::string name_;
  float colour_[3] = {0, 0, 0};
  float blend_ = 0.0f;
  int32_t timeMs_ = 0;
  uint32_t setAtMs_ = 0;
  // The colours begin changed, put back by end.
  bool active_ = false;
  float savedDiffuse_[4] = {}, savedAmbient_[4] = {}, savedEmission_[4] = {};
  // Whether begin lit an unlit pass, and the device's ambient light then.
  bool switchedLightOn_ = false;
  uint32_t savedDeviceAmbient_ = 0;
  // The old-style pass begin added a stage to, and its own stage count.
  orvix::glrender::IShaderPass* shaderPass_ = nullptr;
  int savedStageCount_ = 0;
};

// The tint render object of an effect function id (16, 178..181, 411, 412
// and 150), made on first use and kept for the run; null for other ids.
RenderCallbackModelEffect* modelEffectKind(uint32_t func);

}  // namespace client::characters
