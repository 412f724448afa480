#pragma once
// What the passes' state and texture steps share: a pass never raises the
// device's state-changed flag, and a stage is switched off by operation 0.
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

// The description's depth, normalize, cull and alpha-test states.
inline void SendDepthCullAndAlphaTest(IRenderDevice* device, const ShaderPassDesc& desc) {
  device->EnableZWrite(desc.GetZWriteEnable(), kKeepFlag);
  device->EnableZTest(desc.GetZTestEnable(), kKeepFlag);
  if (desc.GetZTestEnable()) device->SetZFunc(static_cast<CompareFunc>(desc.GetZFunc()), kKeepFlag);
  device->EnableNormalize(desc.GetNormalizeNormals(), kKeepFlag);
  device->SetCullMode(static_cast<CullMode>(desc.GetCullMode()), kKeepFlag);
  device->EnableAlphaTest(desc.GetAlphaTestEnable(), kKeepFlag);
  if (desc.GetAlphaTestEnable())
    device->SetAlphaFunc(static_cast<CompareFunc>(desc.GetAlphaFunc()), desc.GetAlphaRef(),
                         kKeepFlag);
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
