// The pass that applies a render-pass description through the device's own
// state operations.
#include "d3d9_pass_stages.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/shader.h"

namespace orvix::glrender {

namespace {

using namespace pass_stages;

bool IsConstantFactor(int factor) {
  return factor == BLENDFUNC_CONSTCOLOR || factor == BLENDFUNC_CONSTALPHA ||
         factor == BLENDFUNC_INV_CONSTCOLOR || factor == BLENDFUNC_INV_CONSTALPHA;
}

bool EveryChannelHasKeys(const DynamicVector& track) {
  for (int channel = 0; channel < DynamicVector::kChannels; ++channel)
    if (track.GetDynamicValue(channel).GetKeyCount() == 0) return false;
  return true;
}

struct Rgba {
  float r, g, b, a;
};

Rgba ValueAt(DynamicVector& track, int32_t time) {
  return {track.GetDynamicValue(0).GetValue(time), track.GetDynamicValue(1).GetValue(time),
          track.GetDynamicValue(2).GetValue(time), track.GetDynamicValue(3).GetValue(time)};
}

}  // namespace

ID3D9ShaderPass::~ID3D9ShaderPass() {
  if (device_ != nullptr && device_->GetShaderPass() == this) device_->SetShaderPass(nullptr);
}

int32_t ID3D9ShaderPass::AnimationTime() const {
  return static_cast<int32_t>(device_->Tick() - device_->GetFirstFrameTime());
}

void ID3D9ShaderPass::Apply(int, uint32_t startTime) {
  const bool full = device_->HasStateChanged() || desc_.IsStateDirty();
  const bool applyStates = full || desc_.HasStateChanged();
  const bool applyLighting = full || desc_.HasLightingChanged();
  const bool applyConstants = full || desc_.HasConstChanged();
  if (applyStates) {
    desc_.SetStateDirty(false);
    ApplyRenderStates();
    ApplyStageCombiners();
    desc_.SetStateChanged(false);
  }
  device_->EnableLighting(desc_.GetLightEnable(), kKeepFlag);
  if (desc_.GetLightEnable()) device_->SetMaterial(&desc_.GetMaterial(), kKeepFlag);
  if (applyLighting) desc_.SetLightingChanged(false);
  if (applyConstants) {
    ApplyConstantColors();
    desc_.SetConstChanged(false);
  }
  UpdateTexMaps(startTime);
  BindStageTextures();
  const bool fog = !desc_.GetNoFog();
  device_->EnableFog(fog, kKeepFlag);
  if (fog && desc_.OverrideFogColorEnabled()) {
    float* saved = savedFogColor_;
    device_->GetFogColor(&saved[0], &saved[1], &saved[2], &saved[3]);
    float r, g, b;
    desc_.GetFogColor(r, g, b);
    device_->SetFogColor(r, g, b, 1.0f, kKeepFlag);
  }
  device_->UnbindGPUProgram(0);
  device_->UnbindGPUProgram(1);
}

void ID3D9ShaderPass::ApplyRenderStates() {
  const bool blend = desc_.GetAlphaEnable();
  device_->EnableAlphaBlend(blend, kKeepFlag);
  if (blend) {
    const int src = desc_.GetAlphaSrcBlend();
    const int dst = desc_.GetAlphaDestBlend();
    device_->SetBlendFunc(static_cast<BlendFactor>(src), static_cast<BlendFactor>(dst), kKeepFlag);
    if ((IsConstantFactor(src) || IsConstantFactor(dst)) &&
        EveryChannelHasKeys(desc_.BlendColor())) {
      const Rgba color = ValueAt(desc_.BlendColor(), AnimationTime());
      device_->SetBlendFactor(color.r, color.g, color.b, color.a, kKeepFlag);
    }
  }
  device_->EnableZWrite(desc_.GetZWriteEnable(), kKeepFlag);
  device_->EnableZTest(desc_.GetZTestEnable(), kKeepFlag);
  if (desc_.GetZTestEnable())
    device_->SetZFunc(static_cast<CompareFunc>(desc_.GetZFunc()), kKeepFlag);
  device_->EnableNormalize(desc_.GetNormalizeNormals(), kKeepFlag);
  device_->SetCullMode(static_cast<CullMode>(desc_.GetCullMode()), kKeepFlag);
  device_->EnableAlphaTest(desc_.GetAlphaTestEnable(), kKeepFlag);
  if (desc_.GetAlphaTestEnable())
    device_->SetAlphaFunc(static_cast<CompareFunc>(desc_.GetAlphaFunc()), desc_.GetAlphaRef(),
                          kKeepFlag);
}

void ID3D9ShaderPass::ApplyStageCombiners() {
  const int stages = desc_.GetNumberStages();
  for (int stage = 0; stage < stages; ++stage) {
    int op, arg1, arg2, arg3, scale;
    device_->ActivateTextureLayer(stage);
    desc_.GetColorOp(stage, &op, &arg1, &arg2, &arg3, &scale);
    device_->SetTextureBlendColorOp(static_cast<TexOp>(op), static_cast<TexArg>(arg1),
                                    static_cast<TexArg>(arg2), static_cast<TexArg>(arg3),
                                    static_cast<float>(scale), kKeepFlag);
    desc_.GetAlphaOp(stage, &op, &arg1, &arg2, &arg3, &scale);
    device_->SetTextureBlendAlphaOp(static_cast<TexOp>(op), static_cast<TexArg>(arg1),
                                    static_cast<TexArg>(arg2), static_cast<TexArg>(arg3),
                                    static_cast<float>(scale), kKeepFlag);
  }
  const int units = TextureUnits();
  for (int layer = stages; layer < units; ++layer) {
    device_->ActivateTextureLayer(layer);
    device_->SetTransform(TRANSFORM_TEXTURE, nullptr);
    device_->EnableTextureGen(TEXCOORD_S, false, kKeepFlag);
    StageOff(device_);
  }
}

void ID3D9ShaderPass::ApplyConstantColors() {
  int first = 0;
  if (EveryChannelHasKeys(desc_.DiffuseColor())) {
    const Rgba color = ValueAt(desc_.DiffuseColor(), AnimationTime());
    device_->ActivateTextureLayer(0);
    device_->SetTextureConstColor(color.r, color.g, color.b, color.a, kKeepFlag);
    first = 1;
  }
  for (int stage = first; stage < desc_.GetNumberStages(); ++stage) {
    const float* constant = desc_.GetConst(stage);
    device_->ActivateTextureLayer(stage);
    device_->SetTextureConstColor(constant[0], constant[1], constant[2], constant[3], kKeepFlag);
  }
}

void ID3D9ShaderPass::Restore() {
  if (!desc_.GetNoFog() && desc_.OverrideFogColorEnabled()) {
    const float* saved = savedFogColor_;
    device_->SetFogColor(saved[0], saved[1], saved[2], saved[3], kKeepFlag);
  }
  device_->ActivateTextureLayer(0);
  device_->SetStateChanged(false);
}

}  // namespace orvix::glrender
