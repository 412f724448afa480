// The environment map: "$EnvTexture" drawn every frame as the blend of two
// source textures, through a screen-filling quad with identity transforms.
#include "orvix/engine/environment_map.h"

#include <algorithm>
#include <cmath>

#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/glrender/texture_lookup.h"
#include "orvix/math/matrix44f.h"

namespace orvix::engine {

namespace gl = orvix::glrender;
using orvix::math::Matrix44f;

namespace {

// Keeps a square render target filled with a mix of two textures. Each draw lays down the first
// source opaque, then the second over it with the weight as alpha, so a texel ends as second *
// weight + first * (1 - weight). The target and quad are made at the first draw, and a cleared map
// builds them again at the next one. Sources, weight and default texture are shared between
// threads under one lock; the target, the quad and the device pointer are used without it, so
// drawing and clearing must not overlap.
constexpr gl::TextureKind kTexture2DKind = static_cast<gl::TextureKind>(1);
// The default texture's load flags, and the target's flags (2D render
// target).
constexpr uint32_t kDefaultLoadFlags = 128;
constexpr uint32_t kTargetFlags = gl::TEXTURE_2D | gl::TEXTURE_RENDERTARGET;

// The texture factor white with the weight as alpha.
uint32_t weightFactor(float blend) {
  // NaN is replaced before the clamp, because comparisons with NaN are false and clamp would hand
  // it on to lround. A weight of 0.5 gives 127.5, rounded to 128, so the factor is 0x80FFFFFF.
  const float clamped = std::clamp(std::isnan(blend) ? 0.0f : blend, 0.0f, 1.0f);
  return (static_cast<uint32_t>(std::lround(clamped * 255.0f)) << 24) | 0x00FFFFFFu;
}

void replaceCounted(orvix::utils::AutoRef<gl::ITexture>& slot, gl::ITexture* texture) {
  if (slot.get() != texture) slot = texture;
}

}  // namespace

EnvironmentMap& EnvironmentMap::instance() {
  // Allocated once and not deleted, so no destructor releases textures at process exit, when the
  // device may be gone.
  static EnvironmentMap* map = new EnvironmentMap;
  return *map;
}

bool EnvironmentMap::init(gl::IRenderDevice* device) {
  device_ = device;
  orvix::utils::AutoRef<gl::ITexture> fallback;
  // Looked up before the lock is taken, so setSources and the getters do not wait for it.
  fallback = gl::GetOrCreateTexture(device, kDefaultTexture, kDefaultLoadFlags, 0, 0);
  {
    std::lock_guard<std::mutex> guard(sourcesLock_);
    defaultTexture_ = fallback;
  }
  target_ = device->CreateTexture("$EnvTexture", nullptr, kSize, kSize, 0, orvix::basic::PF_RGBA8,
                                  kTargetFlags);
  // With target_ still empty, the next draw calls init again.
  if (!target_) return false;
  // Starts from an empty quad; otherwise an init after an earlier one would append four more
  // vertices.
  quad_ = RenderDatas();
  // Under identity transforms these are clip coordinates, so -1 to 1 fills the viewport. The top
  // left corner takes texture coordinate (0, 0). As a fan, the corners give the triangles 0-1-2
  // and 0-2-3.
  const float positions[4][3] = {{-1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}, {1, 1, 0.5f}};
  const float coordinates[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    quad_.addPosition(positions[i][0], positions[i][1], positions[i][2]);
    quad_.addTexCoord(0, coordinates[i][0], coordinates[i][1]);
  }
  quad_._streamFlags = RenderDatas::kPositionFlag | RenderDatas::stageBits(0, 2);
  quad_._indexed = false;
  quad_._primitiveType = gl::PRIMITIVE_TRIANGLE_FAN;
  quad_._primitiveCount = 2;
  return true;
}

void EnvironmentMap::collect() {
  orvix::utils::AutoRef<gl::ITexture> fallback;
  {
    std::lock_guard<std::mutex> guard(sourcesLock_);
    fallback = defaultTexture_;
  }
  // Runs on a local reference with the lock released: a clear meanwhile cannot free the texture,
  // and a slow load blocks no other thread.
  if (fallback) fallback->checkLoaded();
}

EnvironmentMap::Sources EnvironmentMap::sourcesForDraw() {
  std::lock_guard<std::mutex> guard(sourcesLock_);
  if (!toTexture_) toTexture_ = defaultTexture_;
  return {fromTexture_, toTexture_, blend_};
}

void EnvironmentMap::drawQuad(gl::IRenderDevice* device) {
  quad_.update(device);
  quad_.bindStreams(device, nullptr);
  quad_.renderRaw(device, nullptr);
}

void EnvironmentMap::draw(gl::IRenderDevice* device) {
  if (device == nullptr) return;
  if (!target_ && !init(device)) return;
  const Sources sources = sourcesForDraw();

  int viewport[4] = {0, 0, 0, 0};
  device->GetViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3]);
  // The camera is given back as well: the identity left there would move
  // everything drawn after the map.
  Matrix44f saved[3];
  const gl::TransformType kinds[3] = {gl::TRANSFORM_WORLD, gl::TRANSFORM_PROJECTION,
                                      gl::TRANSFORM_CAMERA};
  for (int i = 0; i < 3; ++i) device->GetTransform(kinds[i], saved[i].data());
  orvix::utils::AutoRef<gl::ITexture> previousTarget = device->GetRenderTarget();

  // The viewport is set after the target, here and at the end, since a device such as Direct3D 9
  // resets the viewport when the target changes.
  device->SetRenderTarget(target_.get());
  device->SetViewport(0, 0, kSize, kSize);
  for (gl::TransformType kind : kinds) device->SetTransform(kind, Matrix44f::Identity.data());
  device->EnableZTest(false, true);
  device->EnableZWrite(false, true);
  device->EnableLighting(false, true);
  device->EnableFog(false, true);
  device->EnableAlphaTest(false, true);
  device->EnableAlphaBlend(false, true);
  device->ActivateTextureLayer(0);
  for (gl::TexCoord coordinate : {gl::TEXCOORD_S, gl::TEXCOORD_T, gl::TEXCOORD_R, gl::TEXCOORD_Q})
    device->EnableTextureGen(coordinate, false, true);
  device->EnableTexture(kTexture2DKind, true);

  device->BindTexture(sources.from.get());
  device->SetTextureBlendColorOp(gl::TEXTUREOP_REPLACE, gl::TEXTUREARG_TEXTURE, gl::TEXTUREARG_NONE,
                                 gl::TEXTUREARG_NONE, 1.0f, true);
  // Blending is off, so the alpha is unused; it is taken from the texture
  // because switching the alpha operation off switches the stage off.
  device->SetTextureBlendAlphaOp(gl::TEXTUREOP_REPLACE, gl::TEXTUREARG_TEXTURE, gl::TEXTUREARG_NONE,
                                 gl::TEXTUREARG_NONE, 1.0f, true);
  drawQuad(device);

  device->BindTexture(sources.to.get());
  // The second layer. A weight of 0.25 becomes alpha 64, so about a quarter of this texture is
  // mixed with three quarters of what the first quad left.
  device->EnableAlphaBlend(true, true);
  device->SetBlendFunc(gl::BLENDFUNC_SRCALPHA, gl::BLENDFUNC_INV_SRCALPHA, true);
  device->SetTextureFactor(weightFactor(sources.blend));
  device->SetTextureBlendAlphaOp(gl::TEXTUREOP_REPLACE, gl::TEXTUREARG_TEXTUREFACTOR,
                                 gl::TEXTUREARG_NONE, gl::TEXTUREARG_NONE, 1.0f, true);
  drawQuad(device);
  device->EnableAlphaBlend(false, true);

  device->SetRenderTarget(previousTarget.get());
  device->SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  for (int i = 0; i < 3; ++i) device->SetTransform(kinds[i], saved[i].data());
  device->SetStateChanged(true);
}

void EnvironmentMap::setSources(gl::ITexture* from, gl::ITexture* to, float blend) {
  // One lock for all three values, so a draw sees the old set or the new one and no mixture.
  std::lock_guard<std::mutex> guard(sourcesLock_);
  replaceCounted(fromTexture_, from);
  replaceCounted(toTexture_, to);
  blend_ = blend;
}

gl::ITexture* EnvironmentMap::from() const {
  std::lock_guard<std::mutex> guard(sourcesLock_);
  // The lock covers reading the pointer, not its later use: the caller gets no reference of its
  // own.
  return fromTexture_.get();
}

gl::ITexture* EnvironmentMap::to() const {
  std::lock_guard<std::mutex> guard(sourcesLock_);
  return toTexture_.get();
}

float EnvironmentMap::blend() const {
  std::lock_guard<std::mutex> guard(sourcesLock_);
  return blend_;
}

void EnvironmentMap::clear() {
  quad_ = RenderDatas();
  device_ = nullptr;
  target_ = nullptr;
  std::lock_guard<std::mutex> guard(sourcesLock_);
  defaultTexture_ = nullptr;
  fromTexture_ = nullptr;
  toTexture_ = nullptr;
}

}  // namespace orvix::engine
