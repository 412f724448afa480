#pragma once
// The model tint ("model_effect"): a render callback that tints every draw
// of the node it is attached to towards a colour with a strength, and puts
// the node's own colours back after the draw. Its owner configures it when
// an effect starts, attaches it and detaches it once the duration has
// passed; the callback itself does not look at the time.
//
// A draw's colours: a material pass's draw-state record gives its diffuse
// and ambient colours (the two multiply colours), its emission (the
// additive colour) and its alpha blending (the blend flag); an old-style
// shader pass gives its material's diffuse and ambient colours, the
// constant colour of its last stage and its alpha blending. A translucent
// draw is left alone. Runs on the frame's drawing thread, one draw at a
// time.
#include <cstdint>

#include "orvix/engine/render_callback.h"

namespace client::hud {

// The colours of one draw that the tint changes (each four floats, RGBA).
struct TintColours {
  float* firstMultiply = nullptr;
  float* secondMultiply = nullptr;
  float* additive = nullptr;
  bool blended = false;
};

class RenderCallbackModelEffect : public orvix::engine::RenderCallback {
 public:
  static constexpr const char* kName = "model_effect";
  static constexpr uint32_t kDefaultDurationMs = 600;

  // White at full strength for 600 ms, started now.
  RenderCallbackModelEffect();
  const char* name() const override { return kName; }

  // The target colour (0 to 1), the strength (0 none to 1 full) and the
  // duration; the start becomes the current tick.
  void setup(float r, float g, float b, float strength, uint32_t durationMs);

  void begin(orvix::glrender::IRenderDevice* device, orvix::engine::RenderQueueEntry* entry,
             const orvix::engine::Pass2* pass, orvix::engine::PassDrawStates* states,
             orvix::engine::RenderQueue* queue) override;
  void end(orvix::glrender::IRenderDevice* device, orvix::engine::RenderQueueEntry* entry,
           const orvix::engine::Pass2* pass, orvix::engine::PassDrawStates* states,
           orvix::engine::RenderQueue* queue) override;

  // The two steps on a draw's colours: tint saves them and tints them
  // (false, nothing changed, for a blended draw); restore puts the saved
  // ones back (false, nothing changed, without a tint before).
  bool tint(const TintColours& colours);
  bool restore(const TintColours& colours);

  const float* colour() const { return colour_; }
  float strength() const { return strength_; }
  uint32_t durationMs() const { return durationMs_; }
  uint32_t startMs() const { return startMs_; }
  bool saved() const { return saved_ != 0; }

 private:
  uint32_t startMs_ = 0;
  float colour_[3] = {1.0f, 1.0f, 1.0f};
  float strength_ = 1.0f;
  uint32_t durationMs_ = kDefaultDurationMs;
  float savedAdditive_[4] = {};
  float savedFirstMultiply_[4] = {};
  float savedSecondMultiply_[4] = {};
  uint8_t saved_ = 0;
};

}  // namespace client::hud
