#pragma once
// What the passes' state and texture steps share: a pass never raises the
// device's state-changed flag, a stage is switched off by operation 0, and
// a stage whose combiners read no texture runs without one.
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/shader_pass_desc.h"

namespace orvix::glrender::pass_stages {

constexpr bool kKeepFlag = false;

inline void StageOff(IRenderDevice* device) {
  device->SetTextureBlendColorOp(TEXTUREOP_DISABLE, TEXTUREARG_NONE, TEXTUREARG_NONE,
                                 TEXTUREARG_NONE, 1.0f, kKeepFlag);
  device->SetTextureBlendAlphaOp(TEXTUREOP_DISABLE, TEXTUREARG_NONE, TEXTUREARG_NONE,
                                 TEXTUREARG_NONE, 1.0f, kKeepFlag);
}

// Whether a stage without a texture must be switched off: one of its
// arguments reads the stage's own texture (a difference of the texture
// with itself reads nothing).
inline bool StageNeedsTexture(const ShaderPassDesc& desc, int stage) {
  int colorOp, c1, c2, c3, scale, alphaOp, a1, a2, a3;
  desc.GetColorOp(stage, &colorOp, &c1, &c2, &c3, &scale);
  desc.GetAlphaOp(stage, &alphaOp, &a1, &a2, &a3, &scale);
  auto readsTexture = [](int arg) { return arg == TEXTUREARG_TEXTURE; };
  const bool anyRead = readsTexture(c1) || readsTexture(c2) || readsTexture(c3) ||
                       readsTexture(a1) || readsTexture(a2) || readsTexture(a3);
  if (!anyRead) return false;
  if (readsTexture(c1) && readsTexture(c2) && colorOp == TEXTUREOP_SUB) return false;
  if (readsTexture(a1) && readsTexture(a2) && alphaOp == TEXTUREOP_SUB) return false;
  return true;
}

inline int TextureUnits() { return static_cast<int>(GetRenderConfig()->textureUnits); }

inline bool IsConstantFactor(int factor) {
  return factor == BLENDFUNC_CONSTCOLOR || factor == BLENDFUNC_CONSTALPHA ||
         factor == BLENDFUNC_INV_CONSTCOLOR || factor == BLENDFUNC_INV_CONSTALPHA;
}

// Whether an animated colour has keys in all four channels.
inline bool EveryChannelHasKeys(const DynamicVector& track) {
  for (int channel = 0; channel < DynamicVector::kChannels; ++channel)
    if (track.GetDynamicValue(channel).GetKeyCount() == 0) return false;
  return true;
}

// Milliseconds since the device's first frame, the time of the animated
// colours.
inline int32_t AnimationTime(IRenderDevice* device) {
  return static_cast<int32_t>(device->Tick() - device->GetFirstFrameTime());
}

// The description's depth, normalize, cull and alpha-test states (depth
// writes and the alpha test as the draw takes them).
inline void SendDepthCullAndAlphaTest(IRenderDevice* device, const ShaderPassDesc& desc) {
  const ShaderPassDesc::DrawBlend drawn = desc.GetDrawnBlend();
  device->EnableZWrite(drawn.zWriteEnable, kKeepFlag);
  device->EnableZTest(desc.GetZTestEnable(), kKeepFlag);
  if (desc.GetZTestEnable()) device->SetZFunc(static_cast<CompareFunc>(desc.GetZFunc()), kKeepFlag);
  device->EnableNormalize(desc.GetNormalizeNormals(), kKeepFlag);
  device->SetCullMode(static_cast<CullMode>(desc.GetCullMode()), kKeepFlag);
  device->EnableAlphaTest(drawn.alphaTestEnable, kKeepFlag);
  if (drawn.alphaTestEnable)
    device->SetAlphaFunc(static_cast<CompareFunc>(drawn.alphaFunc), desc.GetAlphaRef(), kKeepFlag);
}

// Keeps the device's fog colour in saved and gives the fog the pass's
// colour (opaque).
inline void OverrideFogColor(IRenderDevice* device, const ShaderPassDesc& desc, float saved[4]) {
  device->GetFogColor(&saved[0], &saved[1], &saved[2], &saved[3]);
  float r, g, b;
  desc.GetFogColor(r, g, b);
  device->SetFogColor(r, g, b, 1.0f, kKeepFlag);
}

}  // namespace orvix::glrender::pass_stages
