#pragma once
// Light shafts from the sun (priority 11): the sky picked out by a dark
// map drawn behind the scene's depth, smeared into streaks away from the
// sun's screen position, an occlusion image, and the blend of both over
// the frame. Three fixed 256 × 256 targets, made once.
#include <optional>

#include "orvix/engine/effects/post_effect.h"
#include "orvix/math/vector4f.h"

namespace orvix::engine {

class RenderCollector;

// The sun's light vector (sx, sy, z, f) for the collector's first light:
// its screen position in texture coordinates (x right, y down), projected
// depth and strength (1 within the unit distance from the centre, else
// 1 / distance). None without a light or with the sun behind the camera.
std::optional<orvix::math::Vector4f> SunLightVector(RenderCollector& collector);

class PostEffectVolumnLight : public PostEffect {
 public:
  static constexpr int kTargetSize = 256;
  static constexpr float kDarkMapDepth = 0.99999f;

  int getPriority() override { return 11; }
  // Creates "createSkin2_PostEffectVolumnLight()" once; loaded while ready.
  bool load(orvix::glrender::IRenderDevice* device) override;
  void apply(orvix::glrender::IRenderDevice* device) override;

  orvix::glrender::ITexture* target(int index) const { return targets_[index].get(); }

 private:
  // Once the dark map is in the output, a stop draws the frame back.
  void drawFrameBack();

  orvix::utils::AutoRef<orvix::glrender::IRenderDevice> device_;
  int32_t cachedWidth_ = -1;
  int32_t cachedHeight_ = -1;
  orvix::utils::AutoRef<orvix::glrender::ITexture> targets_[3];  // A, B, C
  Skin2::Ref material_;
};

}  // namespace orvix::engine
