#pragma once
// The effects that read the queue's depth texture: depth of field (a blur
// of the frame into a 512 × 512 target mixed with the sharp frame by
// depth, "vDoFParam" from the tuning values) and screen-space ambient
// occlusion. Both draw nothing until the depth texture exists.
#include "orvix/engine/effects/post_effect.h"

namespace orvix::engine {

class PostEffectDoF : public PostEffectCommon {
 public:
  static constexpr int kBlurSize = 512;

  bool needsDepth() override { return true; }
  // The blur target allocated when missing, then the common material.
  bool load(orvix::glrender::IRenderDevice* device) override;
  void apply(orvix::glrender::IRenderDevice* device) override;

  orvix::glrender::ITexture* blurTarget() const { return blurTarget_.get(); }

 private:
  orvix::utils::AutoRef<orvix::glrender::ITexture> blurTarget_;
};

class PostEffectSSAO : public PostEffectCommon {
 public:
  bool needsDepth() override { return true; }
  void apply(orvix::glrender::IRenderDevice* device) override;
};

}  // namespace orvix::engine
