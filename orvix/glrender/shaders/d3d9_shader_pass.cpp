// The pass that applies a render-pass description through the device's own
// state operations.
#include "d3d9_pass_stages.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/shader.h"

namespace orvix::glrender {

namespace {

using namespace pass_stages;

// Carries the four channels of an animated colour sampled at one time.
struct Rgba {
  float r, g, b, a;
};

Rgba ValueAt(DynamicVector& track, int32_t time) {
  return {track.GetDynamicValue(0).GetValue(time), track.GetDynamicValue(1).GetValue(time),
          track.GetDynamicValue(2).GetValue(time), track.GetDynamicValue(3).GetValue(time)};
}

}  // namespace

// The device keeps a pointer to the current pass, so a dying pass removes itself. Another pass
// that has since become current is left in place.
ID3D9ShaderPass::~ID3D9ShaderPass() {
  if (device_ != nullptr && device_->GetShaderPass() == this) device_->SetShaderPass(nullptr);
}

// Sends the description to the device, skipping groups whose flags show no change. After SetConst
// alone, with the device unchanged, only the constant colours are resent from the flagged groups;
// lighting, textures and fog are handled on every call. Restore is its counterpart after drawing.
void ID3D9ShaderPass::Apply(int, uint32_t startTime) {
  // Evaluated before any flag is cleared, so a dirty description or a changed device also forces
  // the constants, not just the states.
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
  // Textures follow the combiners because binding may switch a stage off, which sending the
  // combiners afterwards would undo.
  UpdateTexMaps(startTime);
  BindStageTextures();
  const bool fog = !desc_.GetNoFog();
  device_->EnableFog(fog, kKeepFlag);
  // The device's colour is saved here so that Restore can put it back.
  if (fog && desc_.OverrideFogColorEnabled()) OverrideFogColor(device_, desc_, savedFogColor_);
  // Empties both program slots, so that a program left by an earlier pass does not replace the
  // states set above.
  device_->UnbindGPUProgram(0);
  device_->UnbindGPUProgram(1);
}

void ID3D9ShaderPass::ApplyRenderStates() {
  const ShaderPassDesc::DrawBlend blend = desc_.GetDrawnBlend();
  device_->EnableAlphaBlend(blend.alphaEnable, kKeepFlag);
  if (blend.alphaEnable) {
    const int src = blend.srcBlend;
    const int dst = blend.destBlend;
    device_->SetBlendFunc(static_cast<BlendFactor>(src), static_cast<BlendFactor>(dst), kKeepFlag);
    // The blend colour matters only when a factor refers to it. If any channel lacks keys, the
    // device keeps its present colour.
    if ((IsConstantFactor(src) || IsConstantFactor(dst)) &&
        EveryChannelHasKeys(desc_.BlendColor())) {
      const Rgba color = ValueAt(desc_.BlendColor(), AnimationTime(device_));
      device_->SetBlendFactor(color.r, color.g, color.b, color.a, kKeepFlag);
    }
  }
  SendDepthCullAndAlphaTest(device_, desc_);
}

// Sends the colour and alpha operation of each used stage and switches off the other layers, so
// that no combiner of an earlier pass remains active. With 2 stages and 8 units, layers 2 to 7 are
// switched off.
void ID3D9ShaderPass::ApplyStageCombiners() {
  const int stages = desc_.GetNumberStages();
  for (int stage = 0; stage < stages; ++stage) {
    int op, arg1, arg2, arg3, scale;
    // The combiner calls take no stage number and act on the active layer, so this must come
    // first.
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

// Sends one constant colour per stage. When all four diffuse channels have keys, the animated
// colour takes the place of stage 0's constant and the loop starts at stage 1.
void ID3D9ShaderPass::ApplyConstantColors() {
  int first = 0;
  if (EveryChannelHasKeys(desc_.DiffuseColor())) {
    const Rgba color = ValueAt(desc_.DiffuseColor(), AnimationTime(device_));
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

// Undoes the fog override after drawing and makes layer 0 active again.
void ID3D9ShaderPass::Restore() {
  // Repeats the condition Apply used for saving, since savedFogColor_ is filled only then. The fog
  // switches must therefore not change between the two calls.
  if (!desc_.GetNoFog() && desc_.OverrideFogColorEnabled()) {
    const float* saved = savedFogColor_;
    device_->SetFogColor(saved[0], saved[1], saved[2], saved[3], kKeepFlag);
  }
  device_->ActivateTextureLayer(0);
  // With the device flag lowered, the next Apply relies on its description's own flags unless
  // something raises it again.
  device_->SetStateChanged(false);
}

}  // namespace orvix::glrender
