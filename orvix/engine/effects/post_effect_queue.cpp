// The post-effect queue: its effects by priority, the per-frame steps the
// camera and the render queue run (prepare, render, readDepth,
// captureScene) and the shared scene, depth and snapshot textures.
#include "orvix/engine/effects/post_effect_queue.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "orvix/basic/pixel_format.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

namespace gl = orvix::glrender;
using orvix::kernel::ScopedLock;
using orvix::utils::AutoRef;

// Runs full-screen effects over the rendered frame, one after another by priority. begin saves the
// output target, viewport, camera and projection and sizes the shared textures; restore puts the
// saved state back, and render, readDepth and captureScene work between the two. The output is
// copied to the scene texture before each effect, so an effect sees the result of the ones before
// it. prepare has to load an effect before it is drawn, and it also creates the depth texture that
// readDepth fills. These steps lock the queue and call each other, so the lock must be re-entrant.
static_assert(PostEffectQueue::kSceneDepthFormat == orvix::basic::PF_D24S8);

namespace {

bool sameClass(PostEffect* effect, const char* className) {
  return std::strcmp(effect->GetClassName(), className) == 0;
}

// A missing texture counts as the wrong size, which lets resizeTextures create and replace with
// one test.
bool hasSize(gl::ITexture* texture, uint32_t width, uint32_t height) {
  return texture != nullptr && texture->GetWidth() == width && texture->GetHeight() == height;
}

}  // namespace

PostEffectQueue::~PostEffectQueue() = default;

// Rounds up to a power of two: 0 gives 1, 800 gives 1024 and 1024 stays 1024. Anything above 2^31
// is held at 2^31, since the next power does not fit in 32 bits.
uint32_t PostEffectQueue::powerOfTwo(uint32_t n) {
  for (int i = 0; i < 32; ++i)
    if ((1u << i) >= n) return 1u << i;
  return 0x80000000u;
}

AutoRef<gl::ITexture> PostEffectQueue::allocateTexture(gl::IRenderDevice* device, uint32_t width,
                                                       uint32_t height, int format) {
  if (device == nullptr) return nullptr;
  // Textures are found by name on the device, so each one gets its own number; a repeated name
  // could hand two users the same texture. The counter is atomic because this function takes no
  // lock.
  static std::atomic<uint32_t> serial{0};
  char name[40];
  std::snprintf(name, sizeof name, "$PostEffectTexture%u", ++serial);
  return device->CreateTexture(name, nullptr, width, height, 0, format, kTargetUsage);
}

// A class can be in the queue only once: a second add returns before an object is created. A null
// name is treated as an empty one.
void PostEffectQueue::addPostEffect(const char* className) {
  const char* name = className != nullptr ? className : "";
  ScopedLock lock(*this);
  for (const auto& [priority, effect] : effects_)
    if (sameClass(effect.get(), name)) return;
  // An object of another class is released here with the reference.
  AutoRef<PostEffect> effect(q5Kernel_CreateObject(name));
  if (!effect) {
    orvix::kernel::LogError("[PostEffectQueue::addPostEffect] create %s failed.\r\n", name);
    return;
  }
  effect->setOwner(this);
  effects_.emplace(effect->getPriority(), effect);  // after the equal keys
  if (!readsDepth_ && effect->needsDepth()) readsDepth_ = true;
}

// readsDepth_ cannot simply be cleared with the removed effect, as another may still need depth.
// It is worked out again from the effects that stay.
void PostEffectQueue::removePostEffect(const char* className) {
  const char* name = className != nullptr ? className : "";
  ScopedLock lock(*this);
  readsDepth_ = false;
  for (auto it = effects_.begin(); it != effects_.end();) {
    if (sameClass(it->second.get(), name)) {
      it = effects_.erase(it);
      continue;
    }
    if (it->second->needsDepth()) readsDepth_ = true;
    ++it;
  }
}

void PostEffectQueue::clearPostEffect() {
  ScopedLock lock(*this);
  effects_.clear();
  readsDepth_ = false;
}

// The pointers carry no reference: each is good only while the queue, or someone else, still holds
// the effect.
std::vector<PostEffect*> PostEffectQueue::effects() {
  ScopedLock lock(*this);
  std::vector<PostEffect*> list;
  for (const auto& [priority, effect] : effects_) list.push_back(effect.get());
  return list;
}

void PostEffectQueue::storeDevice(gl::IRenderDevice* device) {
  if (device_.get() != device) device_ = device;
}

void PostEffectQueue::prepare(gl::IRenderDevice* device) {
  ScopedLock lock(*this);
  storeDevice(device);
  // A script run by a material's creation may change the queue.
  std::vector<AutoRef<PostEffect>> loading;
  // The copied references keep an effect alive if it is removed while loading, and the loop below
  // does not depend on iterators into effects_.
  for (const auto& [priority, effect] : effects_) loading.push_back(effect);
  for (const AutoRef<PostEffect>& effect : loading) {
    const bool wasLoaded = effect->isLoaded();
    if (effect->load(device) && !wasLoaded)
      orvix::kernel::LogInfo("[PostEffectQueue::prepare] %s loaded.\r\n", effect->GetClassName());
  }
  if (!readsDepth_) return;
  if (!readDepthMaterial_)
    Skin2::CreateSkin2(readDepthMaterial_, "createSkin2_ReadDepth()", 0, nullptr, nullptr);
  // The size comes from the viewport stored by the latest begin. If the viewport differs at the
  // next begin, resizeTextures replaces the texture.
  if (!depthTexture_ && PostEffectMaterialReady(readDepthMaterial_.get())) {
    const uint32_t width = powerOfTwo(static_cast<uint32_t>(viewport_[2]));
    const uint32_t height = powerOfTwo(static_cast<uint32_t>(viewport_[3]));
    depthTexture_ = allocateTexture(device, width, height, kDepthFormat);
  }
}

// The scene texture is created here when missing. The depth and snapshot textures are only resized
// if they exist already, so a queue that never uses them does not pay for them.
void PostEffectQueue::resizeTextures(int32_t width, int32_t height) {
  const uint32_t w2 = powerOfTwo(static_cast<uint32_t>(width));
  const uint32_t h2 = powerOfTwo(static_cast<uint32_t>(height));
  gl::IRenderDevice* device = device_.get();
  if (!hasSize(sceneTexture_.get(), w2, h2))
    sceneTexture_ = allocateTexture(device, w2, h2, kColorFormat);
  if (depthTexture_ && !hasSize(depthTexture_.get(), w2, h2))
    depthTexture_ = allocateTexture(device, w2, h2, kDepthFormat);
  if (snapshotTexture_ && !hasSize(snapshotTexture_.get(), w2, h2))
    snapshotTexture_ = allocateTexture(device, w2, h2, kColorFormat);
}

// On false nothing was saved for this frame, so the caller must not call restore. On true the
// caller owes one. effectsRequired is false for captureScene, which has work to do even with no
// effects.
bool PostEffectQueue::begin(gl::IRenderDevice* device, bool effectsRequired) {
  ScopedLock lock(*this);
  storeDevice(device);
  if (device == nullptr) return false;
  if (effectsRequired && effects_.empty()) return false;
  Rect viewport = {0, 0, 0, 0};
  device->GetViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3]);
  device->GetTransform(gl::TRANSFORM_PROJECTION, savedProjection_.data());
  device->GetTransform(gl::TRANSFORM_CAMERA, savedView_.data());
  outputTarget_ = device->GetRenderTarget();
  // A scene texture that could not be made is asked for again.
  if (viewport[2] != viewport_[2] || viewport[3] != viewport_[3] || !sceneTexture_)
    resizeTextures(viewport[2], viewport[3]);
  // Stored even when the size is unchanged, because the viewport may have moved and the copies
  // start from its corner.
  viewport_ = viewport;
  if (quad_._primitiveCount == 0) initQuad();
  // With identity transforms the quad's corners, given from -1 to 1, reach the screen unchanged.
  for (gl::TransformType kind :
       {gl::TRANSFORM_WORLD, gl::TRANSFORM_CAMERA, gl::TRANSFORM_PROJECTION})
    device->SetTransform(kind, orvix::math::Matrix44f::Identity.data());
  return true;
}

void PostEffectQueue::render(gl::IRenderDevice* device) {
  ScopedLock lock(*this);
  if (!begin(device, true)) return;
  applyEffects();
  restore();
}

bool PostEffectQueue::copyFrameToScene() {
  ScopedLock lock(*this);
  gl::IRenderDevice* device = device_.get();
  if (device == nullptr || !sceneTexture_) return false;
  // The viewport holds position and size, while a RenderRect holds two corners: viewport {100, 50,
  // 800, 600} is copied from {100, 50, 900, 650} to {0, 0, 800, 600}.
  const gl::RenderRect from = {viewport_[0], viewport_[1], viewport_[0] + viewport_[2],
                               viewport_[1] + viewport_[3]};
  const gl::RenderRect to = {0, 0, viewport_[2], viewport_[3]};
  return device->CopyColorBufferToTexture(nullptr, &from, sceneTexture_.get(), &to, 1);
}

void PostEffectQueue::applyEffects() {
  ScopedLock lock(*this);
  for (const auto& [priority, effect] : effects_) {
    if (!effect->isLoaded()) continue;
    // A failed copy skips the effect for this frame.
    if (copyFrameToScene()) effect->apply(device_.get());
  }
}

// Both copies must succeed before the depth is drawn. restore runs either way, because begin has
// already changed the transforms.
void PostEffectQueue::readDepth(gl::IRenderDevice* device) {
  ScopedLock lock(*this);
  if (!readsDepth_ || !begin(device, true)) return;
  const bool depthCopied = copySceneDepth();
  if (depthTexture_ && depthCopied && copyFrameToScene()) drawReadDepth();
  restore();
}

// The scene depth is found by name, so every queue of the device shares
// it: it grows in place to the largest power-of-two viewport asked for and
// keeps its object, which the ReadDepth materials hold.
bool PostEffectQueue::copySceneDepth() {
  ScopedLock lock(*this);
  gl::IRenderDevice* device = device_.get();
  if (device == nullptr) return false;
  const uint32_t width = powerOfTwo(static_cast<uint32_t>(viewport_[2]));
  const uint32_t height = powerOfTwo(static_cast<uint32_t>(viewport_[3]));
  if (!sceneDepth_)
    sceneDepth_ = device->CreateTexture(kSceneDepthName, nullptr, width, height, 0,
                                        kSceneDepthFormat, kSceneDepthUsage);
  if (!sceneDepth_) return false;
  // Each side grows separately and never shrinks: a 1024x512 texture asked for 512x1024 becomes
  // 1024x1024, which still serves the queue that needed the wider one.
  if (sceneDepth_->GetWidth() < width || sceneDepth_->GetHeight() < height) {
    const uint32_t grown[2] = {std::max(width, sceneDepth_->GetWidth()),
                               std::max(height, sceneDepth_->GetHeight())};
    if (!sceneDepth_->LoadTexImage(nullptr, grown[0], grown[1], 0, kSceneDepthFormat)) return false;
  }
  const gl::RenderRect from = {viewport_[0], viewport_[1], viewport_[0] + viewport_[2],
                               viewport_[1] + viewport_[3]};
  const gl::RenderRect to = {0, 0, viewport_[2], viewport_[3]};
  return device->CopyDepthBufferToTexture(&from, sceneDepth_.get(), &to);
}

// Turns the copied scene depth into depthTexture_ with the material's first pass. The frame
// rectangle is given for the target and for both textures, since setTexture divides it by each
// texture's own size and the scene depth may be larger than the others.
void PostEffectQueue::drawReadDepth() {
  Technique2* technique = readDepthMaterial_ ? readDepthMaterial_->getTech(nullptr) : nullptr;
  if (technique == nullptr) return;
  const Rect frame = frameRect();
  setRenderTarget(depthTexture_.get(), &frame, 0.5f);
  setTexture(0, sceneTexture_.get(), &frame);
  setTexture(1, sceneDepth_.get(), &frame);
  Pass2* pass = technique->getPass(0);
  if (pass == nullptr) return;
  pass->apply(nullptr);
  drawQuad(pass);
}

// Sets up a plain copy without a material: no programs, stage 0 passes the texel through, and the
// other stages, lighting, tests, blending and fog are off.
void PostEffectQueue::applyCopyState() {
  gl::IRenderDevice* device = device_.get();
  if (device == nullptr) return;
  device->UnbindGPUProgram(0);
  device->UnbindGPUProgram(1);
  // Counting down leaves layer 0 active at the end.
  for (int stage = 7; stage >= 0; --stage) {
    device->ActivateTextureLayer(stage);
    if (stage > 0) {
      device->SetTextureBlendColorOp(gl::TEXTUREOP_DISABLE, gl::TEXTUREARG_NONE,
                                     gl::TEXTUREARG_NONE, gl::TEXTUREARG_NONE, 1.0f, true);
      device->SetTextureBlendAlphaOp(gl::TEXTUREOP_DISABLE, gl::TEXTUREARG_NONE,
                                     gl::TEXTUREARG_NONE, gl::TEXTUREARG_NONE, 1.0f, true);
      continue;
    }
    device->SetTextureTransformFlags(0, 0);
    for (gl::TexCoord coordinate : {gl::TEXCOORD_S, gl::TEXCOORD_T, gl::TEXCOORD_R, gl::TEXCOORD_Q})
      device->EnableTextureGen(coordinate, false, true);
    device->SetTextureBlendColorOp(gl::TEXTUREOP_REPLACE, gl::TEXTUREARG_TEXTURE,
                                   gl::TEXTUREARG_NONE, gl::TEXTUREARG_NONE, 1.0f, true);
    device->SetTextureBlendAlphaOp(gl::TEXTUREOP_REPLACE, gl::TEXTUREARG_TEXTURE,
                                   gl::TEXTUREARG_NONE, gl::TEXTUREARG_NONE, 1.0f, true);
  }
  device->EnableLighting(false, true);
  device->EnableAlphaTest(false, true);
  device->EnableAlphaBlend(false, true);
  device->EnableZTest(false, true);
  device->EnableZWrite(false, true);
  device->EnableFog(false, true);
}

// With capture set, the current frame is drawn into the snapshot first. In both cases the snapshot
// ends up bound to layer 0, so a later call without capture reuses the earlier picture.
void PostEffectQueue::captureScene(gl::IRenderDevice* device, bool capture) {
  ScopedLock lock(*this);
  if (capture && begin(device, false)) {
    if (!snapshotTexture_)
      snapshotTexture_ =
          allocateTexture(device, powerOfTwo(static_cast<uint32_t>(viewport_[2])),
                          powerOfTwo(static_cast<uint32_t>(viewport_[3])), kColorFormat);
    copyFrameToScene();
    setRenderTarget(snapshotTexture_.get(), nullptr, 0.5f);
    const Rect frame = frameRect();
    setTexture(0, sceneTexture_.get(), &frame);
    // Must follow setTexture and come before the draw, as drawQuad with a null pass brings no
    // material state of its own.
    applyCopyState();
    drawQuad(nullptr);
    restore();
  }
  if (device == nullptr) return;
  device->ActivateTextureLayer(0);
  device->BindTexture(snapshotTexture_.get());
}

// With the scene texture gone, the next begin asks for a new one even if the viewport size is the
// same.
void PostEffectQueue::releaseAll() {
  ScopedLock lock(*this);
  effects_.clear();
  quad_ = RenderDatas();
  sceneTexture_ = nullptr;
  depthTexture_ = nullptr;
  sceneDepth_ = nullptr;
  readsDepth_ = false;
  device_ = nullptr;
}

}  // namespace orvix::engine
