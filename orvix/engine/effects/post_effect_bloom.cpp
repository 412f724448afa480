// The bloom and HDR glow passes.
#include "orvix/engine/effects/post_effect_bloom.h"

#include "orvix/engine/effects/post_effect_queue.h"
#include "orvix/engine/effects/post_effect_tuning.h"
#include "orvix/engine/material/pass2.h"

namespace orvix::engine {

namespace gl = orvix::glrender;

namespace {

// Runs the scene through a chain of quads, each pass drawing into a texture that a later one
// samples. PostEffectBloom::apply takes the scene through exposure into targetB_, a blur along x
// into targetA_, then the final pass. PostEffectHDR::apply first shrinks a gray copy of the scene
// step by step for its exposure, and uses the two targets the other way round. Both rely on
// checkTargets beforehand and end in drawFinalPass, which blurs along y and blends with the scene.
// A missing technique or pass ends the chain where it stands.
constexpr float kBloomSteps[PostEffectBloom::kTaps] = {1,  2,  4,  8, 16, 25, 40, 60,
                                                       40, 25, 16, 8, 4,  2,  1};
// These add up to 1 as they stand (0.35 on each side and 0.30 in the middle), so hdrTable passes a
// scale of 1.
constexpr float kHdrWeights[PostEffectBloom::kTaps] = {0.01f, 0.02f, 0.03f, 0.04f, 0.05f,
                                                       0.08f, 0.12f, 0.30f, 0.12f, 0.08f,
                                                       0.05f, 0.04f, 0.03f, 0.02f, 0.01f};

PostEffectBloom::BlurTable tableOf(const float (&weights)[PostEffectBloom::kTaps], float scale,
                                   float texelWidth) {
  PostEffectBloom::BlurTable table{};
  for (int i = 0; i < PostEffectBloom::kTaps; ++i) {
    // Each tap fills one register of four floats: weight, offset, 0, 0. The braces on table zero
    // the last two, and kTaps is therefore also the register count given to the shader constant.
    table[i * 4] = weights[i] / scale;
    // Tap 7 is the centre with offset 0; tap 0 lies seven texels before it and tap 14 seven after.
    table[i * 4 + 1] = static_cast<float>(i - 7) * texelWidth;
  }
  return table;
}

// Relaxed order makes each read whole but ties no two together, so values read in one frame may
// come from different updates.
float read(const std::atomic<float>& value) { return value.load(std::memory_order_relaxed); }

// Without a texture the width is 0, which puts all taps on the same point instead of dividing by
// zero.
float texelWidth(gl::ITexture* texture) {
  return texture != nullptr && texture->GetWidth() > 0
             ? 1.0f / static_cast<float>(texture->GetWidth())
             : 0.0f;
}

}  // namespace

PostEffectBloom::BlurTable PostEffectBloom::bloomTable(float texelWidth) {
  // 252 is the sum of the steps, 96 on each side and 60 in the middle, so the weights add up to 1
  // and the blur keeps the brightness. A change to kBloomSteps needs a new sum here.
  return tableOf(kBloomSteps, 252.0f, texelWidth);
}

PostEffectBloom::BlurTable PostEffectBloom::hdrTable(float texelWidth) {
  return tableOf(kHdrWeights, 1.0f, texelWidth);
}

bool PostEffectBloom::load(gl::IRenderDevice*) {
  return loadMaterial(material_, "createSkin2_PostEffectBloom()");
}

bool PostEffectBloom::checkTargets() {
  const PostEffectQueue::Rect& viewport = owner_->getViewport();
  // The targets are looked at only when the viewport size changes. Their own size is fixed, so a
  // resize with good targets in place allocates nothing.
  if (viewport[2] != cachedWidth_ || viewport[3] != cachedHeight_) {
    cachedWidth_ = viewport[2];
    cachedHeight_ = viewport[3];
    gl::ITexture* a = targetA_.get();
    if (a == nullptr || a->GetWidth() != kTargetSize || a->GetHeight() != kTargetSize) {
      targetA_ = PostEffectQueue::allocateTexture(device_.get(), kTargetSize, kTargetSize,
                                                  PostEffectQueue::kColorFormat);
      targetB_ = PostEffectQueue::allocateTexture(device_.get(), kTargetSize, kTargetSize,
                                                  PostEffectQueue::kColorFormat);
    }
  }
  return targetA_ && material_;
}

void PostEffectBloom::drawFinalPass(Technique2* technique, gl::ITexture* blurred,
                                    gl::ITexture* stage2, const BlurTable& table,
                                    const char* blendName, const float* blend) {
  PostEffectQueue& queue = *owner_;
  const PostEffectQueue::Rect frame = queue.frameRect();
  queue.setRenderTarget(nullptr, nullptr, 0.5f);
  queue.setTexture(0, blurred, nullptr);
  queue.setTexture(1, queue.getSceneTexture(), &frame);
  device_->ActivateTextureLayer(2);
  // Bloom passes null for this layer, HDR its one-texel average.
  device_->BindTexture(stage2);
  Pass2* pass = PostEffectPass(technique);
  if (pass == nullptr) return;
  // The two constants are set together or not at all; the pass is drawn in either case.
  if (PostEffectHasConstant(pass, "vWeight_Offset") && PostEffectHasConstant(pass, blendName)) {
    SetPostEffectConstant(device_.get(), pass, "vWeight_Offset", table.data(), kTaps);
    SetPostEffectConstant(device_.get(), pass, blendName, blend, 1);
  }
  DrawPostEffectPass(queue, pass);
  // Layer 1 gives up the scene texture once the quad is drawn.
  queue.setTexture(1, nullptr, nullptr);
}

void PostEffectBloom::apply(gl::IRenderDevice* device) {
  if (owner_ == nullptr || device == nullptr) return;
  // Stored before checkTargets, which allocates the textures through device_.
  device_ = device;
  if (!checkTargets()) return;
  PostEffectQueue& queue = *owner_;
  const PostEffectQueue::Rect frame = queue.frameRect();
  PostEffectTuning& tuning = postEffectTuning();

  Technique2* exposure = PostEffectTechnique(material_.get(), "bloom_exposure");
  if (exposure == nullptr) return;
  queue.setRenderTarget(targetB_.get(), nullptr, 0.5f);
  // The scene is sampled through the frame rectangle, while the effect's own targets are sampled
  // with no rectangle.
  queue.setTexture(0, queue.getSceneTexture(), &frame);
  Pass2* pass = PostEffectPass(exposure);
  if (pass == nullptr) return;
  const float exposureValue[4] = {read(tuning.bloomExposure), 0.0f, 0.0f, 0.0f};
  SetPostEffectConstant(device, pass, "fExposureParam", exposureValue, 1);
  DrawPostEffectPass(queue, pass);

  Technique2* blurX = PostEffectTechnique(material_.get(), "bloom_blur_x");
  if (blurX == nullptr) return;
  queue.setRenderTarget(targetA_.get(), nullptr, 0.5f);
  queue.setTexture(0, targetB_.get(), nullptr);
  pass = PostEffectPass(blurX);
  if (pass == nullptr) return;
  // One table serves both blur directions, because the targets are square and a texel is as wide
  // as it is high.
  const BlurTable table = bloomTable(texelWidth(targetA_.get()));
  SetPostEffectConstant(device, pass, "vWeight_Offset", table.data(), kTaps);
  DrawPostEffectPass(queue, pass);

  Technique2* blurY = PostEffectTechnique(material_.get(), "bloom_blur_y");
  if (blurY == nullptr) return;
  const float blend[4] = {read(tuning.bloomColorBlendRatio), read(tuning.bloomBlendRatio), 0.0f,
                          0.0f};
  drawFinalPass(blurY, targetA_.get(), nullptr, table, "vBlendRatio", blend);
}

void PostEffectHDR::apply(gl::IRenderDevice* device) {
  if (owner_ == nullptr || device == nullptr) return;
  device_ = device;
  if (!checkTargets()) return;
  // The chain is allocated on the first call and then kept, as its sizes do not depend on the
  // viewport.
  if (!luminance_[0]) {
    const uint32_t sizes[kChainLength] = {64, 16, 4, 1};
    for (int i = 0; i < kChainLength; ++i)
      luminance_[i] = PostEffectQueue::allocateTexture(device, sizes[i], sizes[i],
                                                       PostEffectQueue::kColorFormat);
  }
  PostEffectQueue& queue = *owner_;
  const PostEffectQueue::Rect frame = queue.frameRect();
  PostEffectTuning& tuning = postEffectTuning();

  Technique2* gray = PostEffectTechnique(material_.get(), "gray");
  if (gray == nullptr) return;
  queue.setRenderTarget(luminance_[0].get(), nullptr, 0.5f);
  queue.setTexture(0, queue.getSceneTexture(), &frame);
  Pass2* pass = PostEffectPass(gray);
  if (pass == nullptr) return;
  DrawPostEffectPass(queue, pass);

  Technique2* luminance = PostEffectTechnique(material_.get(), "hdr_luminance");
  if (luminance == nullptr) return;
  Pass2* down = PostEffectPass(luminance);
  // Each step draws the previous texture into one with a quarter of its side, 64 to 16 to 4 to 1,
  // so one target texel stands for sixteen source texels.
  for (int i = 1; i < kChainLength; ++i) {
    queue.setRenderTarget(luminance_[i].get(), nullptr, 0.5f);
    queue.setTexture(0, luminance_[i - 1].get(), nullptr);
    if (down == nullptr) return;
    DrawPostEffectPass(queue, down);
  }
  // The single texel left at the end is used twice: by the exposure pass on layer 1 and by the
  // final pass on layer 2.
  gl::ITexture* average = luminance_[kChainLength - 1].get();

  Technique2* exposure = PostEffectTechnique(material_.get(), "hdr_exposure");
  if (exposure == nullptr) return;
  queue.setRenderTarget(targetA_.get(), nullptr, 0.5f);
  queue.setTexture(0, queue.getSceneTexture(), &frame);
  device->ActivateTextureLayer(1);
  device->BindTexture(average);
  pass = PostEffectPass(exposure);
  if (pass == nullptr) return;
  const float exposureValue[4] = {read(tuning.hdrExposure), 0.0f, 0.0f, 0.0f};
  SetPostEffectConstant(device, pass, "fExposureParam", exposureValue, 1);
  DrawPostEffectPass(queue, pass);

  Technique2* blurX = PostEffectTechnique(material_.get(), "hdr_blur_x");
  if (blurX == nullptr) return;
  queue.setRenderTarget(targetB_.get(), nullptr, 0.5f);
  queue.setTexture(0, targetA_.get(), nullptr);
  pass = PostEffectPass(blurX);
  if (pass == nullptr) return;
  // The width comes from targetA_, the texture being sampled; targetB_ is allocated at the same
  // size, so the table also holds for the final pass.
  const BlurTable table = hdrTable(texelWidth(targetA_.get()));
  SetPostEffectConstant(device, pass, "vWeight_Offset", table.data(), kTaps);
  DrawPostEffectPass(queue, pass);

  Technique2* blurY = PostEffectTechnique(material_.get(), "hdr_blur_y");
  if (blurY == nullptr) return;
  const float blend[4] = {read(tuning.hdrLuminanceParam), read(tuning.hdrBloomParam), 0.0f, 0.0f};
  drawFinalPass(blurY, targetB_.get(), average, table, "vBlendParam", blend);
}

}  // namespace orvix::engine
