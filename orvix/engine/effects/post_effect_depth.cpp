// Depth of field and screen-space ambient occlusion over the queue's depth
// texture.
#include "orvix/engine/effects/post_effect_depth.h"

#include "orvix/engine/effects/post_effect_queue.h"
#include "orvix/engine/effects/post_effect_tuning.h"
#include "orvix/engine/material/pass2.h"

namespace orvix::engine {

namespace gl = orvix::glrender;

// Draws two full-screen effects that read the queue's scene and depth textures. Depth of field
// works in two steps: the frame is shrunk into a square blur target, which load creates once, and
// then sharp frame, depth and blur are mixed into the output. Ambient occlusion needs a single
// pass. Neither draws without an owner, a device and the queue's depth texture.
bool PostEffectDoF::load(gl::IRenderDevice* device) {
  if (!loaded_ && !blurTarget_)
    blurTarget_ = PostEffectQueue::allocateTexture(device, kBlurSize, kBlurSize,
                                                   PostEffectQueue::kColorFormat);
  return PostEffectCommon::load(device);
}

void PostEffectDoF::apply(gl::IRenderDevice* device) {
  if (owner_ == nullptr || device == nullptr) return;
  PostEffectQueue& queue = *owner_;
  if (queue.getDepthTexture() == nullptr) return;
  const PostEffectQueue::Rect frame = queue.frameRect();
  Technique2* blur = PostEffectTechnique(material_.get(), "dof_blur");
  if (blur == nullptr) return;
  // The target is kBlurSize square whatever the frame's shape, so the frame is squeezed here and
  // stretched back by the mix.
  queue.setRenderTarget(blurTarget_.get(), nullptr, 0.5f);
  queue.setTexture(0, queue.getSceneTexture(), &frame);
  if (Pass2* pass = PostEffectPass(blur)) DrawPostEffectPass(queue, pass);

  Technique2* mix = PostEffectTechnique(material_.get(), "dof");
  if (mix == nullptr) return;
  // A null target selects the output saved by the queue's begin. The scene texture is a copy of
  // it, so the pass never samples what it writes.
  queue.setRenderTarget(nullptr, nullptr, 0.5f);
  queue.setTexture(0, queue.getSceneTexture(), &frame);
  queue.setTexture(1, queue.getDepthTexture(), &frame);
  queue.setTexture(2, blurTarget_.get(), nullptr);
  Pass2* pass = PostEffectPass(mix);
  if (pass == nullptr) return;
  float parameters[4];
  // The values are read anew for each draw, so a script's DoF_SetParam shows without reloading the
  // material.
  for (int i = 0; i < 4; ++i)
    parameters[i] = postEffectTuning().dofParams[i].load(std::memory_order_relaxed);
  SetPostEffectConstant(device, pass, "vDoFParam", parameters, 1);
  DrawPostEffectPass(queue, pass);
}

void PostEffectSSAO::apply(gl::IRenderDevice* device) {
  if (owner_ == nullptr || device == nullptr) return;
  PostEffectQueue& queue = *owner_;
  if (queue.getDepthTexture() == nullptr) return;
  Technique2* occlusion = PostEffectTechnique(material_.get(), "ssao");
  if (occlusion == nullptr) return;
  const PostEffectQueue::Rect frame = queue.frameRect();
  queue.setRenderTarget(nullptr, nullptr, 0.5f);
  queue.setTexture(0, queue.getSceneTexture(), &frame);
  queue.setTexture(1, queue.getDepthTexture(), &frame);
  Pass2* pass = PostEffectPass(occlusion);
  if (pass == nullptr) return;
  DrawPostEffectPass(queue, pass);
}

}  // namespace orvix::engine
