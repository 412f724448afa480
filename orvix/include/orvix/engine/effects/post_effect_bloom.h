#pragma once
// Glow over the bright parts of the frame. The bloom: an exposure pass into
// a fixed 256 × 256 target, a separable 15-tap blur, and the blend of the
// glow with the frame. The HDR glow: the same with the frame's brightness,
// measured down a chain of 64, 16, 4 and 1 pixels square, handed to its
// exposure and final passes. Both run at priority 10; their targets do not
// follow the window.
#include <array>

#include "orvix/engine/effects/post_effect.h"

namespace orvix::engine {

class PostEffectBloom : public PostEffect {
 public:
  static constexpr int kTargetSize = 256;
  static constexpr int kTaps = 15;
  // Per tap {weight, offset, 0, 0}, taps -7 to 7.
  using BlurTable = std::array<float, kTaps * 4>;

  // The tables with the offsets for the texel width t: tap k at k × t.
  // Bloom weights n / 252 (1 2 4 8 16 25 40 60 ...), HDR weights 0.01 to
  // 0.30; each sums to 1.
  static BlurTable bloomTable(float texelWidth);
  static BlurTable hdrTable(float texelWidth);

  int getPriority() override { return 10; }
  // Creates "createSkin2_PostEffectBloom()" once; loaded while it is ready.
  bool load(orvix::glrender::IRenderDevice* device) override;
  void apply(orvix::glrender::IRenderDevice* device) override;

  orvix::glrender::ITexture* targetA() const { return targetA_.get(); }
  orvix::glrender::ITexture* targetB() const { return targetB_.get(); }

 protected:
  // With the queue's viewport: on a new size, targets A and B made anew
  // unless A exists at 256 × 256. False when A or the material is missing.
  bool checkTargets();
  // The last pass: the output from the blurred target and the scene, with
  // the blur table and the blend constant set only when both exist.
  void drawFinalPass(Technique2* technique, orvix::glrender::ITexture* blurred,
                     orvix::glrender::ITexture* stage2, const BlurTable& table,
                     const char* blendName, const float* blend);

  orvix::utils::AutoRef<orvix::glrender::IRenderDevice> device_;
  int32_t cachedWidth_ = -1;
  int32_t cachedHeight_ = -1;
  orvix::utils::AutoRef<orvix::glrender::ITexture> targetA_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> targetB_;
  Skin2::Ref material_;
};

class PostEffectHDR : public PostEffectBloom {
 public:
  static constexpr int kChainLength = 4;

  void apply(orvix::glrender::IRenderDevice* device) override;

  orvix::glrender::ITexture* luminance(int index) const { return luminance_[index].get(); }

 private:
  // 64, 16, 4 and 1 pixels square.
  orvix::utils::AutoRef<orvix::glrender::ITexture> luminance_[kChainLength];
};

}  // namespace orvix::engine
