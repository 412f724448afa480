// The OpenGL device's pass: render states, stage operations, lighting and
// fog from the description.
#include <algorithm>

#include "d3d9_pass_stages.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/shader.h"

namespace orvix::glrender {

namespace {

using namespace pass_stages;

// Samples the channels one by one into out, which needs room for every channel. Callers here first
// check that each channel has keys and otherwise use a constant colour.
void ValueAt(DynamicVector& track, int32_t time, float out[4]) {
  for (int channel = 0; channel < DynamicVector::kChannels; ++channel)
    out[channel] = track.GetDynamicValue(channel).GetValue(time);
}

// Chooses in Apply between one pass that sets every stage and one pass per stage blended over the
// last.
bool HasMultiTexture() { return GetGLCapabilities()->has("GL_ARB_multitexture"); }
bool HasBlendColor() { return GetGLCapabilities()->has("GL_EXT_blend_color"); }

// The operation and arguments are plain ints in the description and are cast straight to the
// device's enums, so the two sets of values must agree.
void SendColorOp(IRenderDevice* device, int op, int a1, int a2, int a3, float scale) {
  device->SetTextureBlendColorOp(static_cast<TexOp>(op), static_cast<TexArg>(a1),
                                 static_cast<TexArg>(a2), static_cast<TexArg>(a3), scale,
                                 kKeepFlag);
}

void SendAlphaOp(IRenderDevice* device, int op, int a1, int a2, int a3, float scale) {
  device->SetTextureBlendAlphaOp(static_cast<TexOp>(op), static_cast<TexArg>(a1),
                                 static_cast<TexArg>(a2), static_cast<TexArg>(a3), scale,
                                 kKeepFlag);
}

}  // namespace

// The device may still hold this pass as its current one. Clearing that pointer keeps it from
// dangling, and the comparison leaves another pass's registration alone.
IGLShaderPass::~IGLShaderPass() {
  if (device_ != nullptr && device_->GetShaderPass() == this) device_->SetShaderPass(nullptr);
}

// Does work only on the first call or after the description became dirty. Dirty is then turned
// into changed, the flag that Apply reads to decide whether to send the stage operations again.
bool IGLShaderPass::Compile() {
  const bool dirty = desc_.IsStateDirty();
  if (subPassCount_ != 0 && !dirty) return true;
  subPassCount_ = 1;
  if (dirty) {
    desc_.SetStateDirty(false);
    desc_.SetStateChanged(true);
  }
  return true;
}

void IGLShaderPass::Apply(int passIndex, uint32_t startTime) {
  UpdateTexMaps(startTime);
  // When the device reports changed state, nothing it holds can be relied on, so everything is
  // sent. Otherwise only the description's own change flags ask for it.
  bool forced = true;
  bool lightingForced = true;
  if (!device_->HasStateChanged()) {
    forced = desc_.HasStateChanged();
    lightingForced = desc_.HasLightingChanged();
  }
  // Textures are bound on each call, forced or not. This also moves the active unit, so the code
  // that sets stage state afterwards selects its own unit again.
  SetTextures();
  if (forced) {
    desc_.SetStateDirty(false);
    desc_.SetStateChanged(false);
    if (HasMultiTexture())
      ApplyStagesMultiTexture();
    else
      ApplyStagesSingleTexture(passIndex);
  }
  // The material goes out with the first pass only. If lighting is off in the description or on
  // the device, the changed flag stays set and the material is still due at a later Apply.
  if (passIndex == 0 && lightingForced && desc_.GetLightEnable() && device_->IsLightingEnabled()) {
    device_->SetMaterial(&desc_.GetMaterial(), kKeepFlag);
    desc_.SetLightingChanged(false);
  }
  device_->EnableLighting(desc_.GetLightEnable(), kKeepFlag);
  savedLighting_ = device_->IsLightingEnabled();

  // The fog switch is read before it is changed, because Restore puts this value back.
  savedFog_ = device_->IsFogEnabled();
  const bool fog = !desc_.GetNoFog();
  if (savedFog_ != fog) device_->EnableFog(fog, kKeepFlag);
  // Restore tests the same two description settings before it sends savedFogColor_, so they must
  // not change between Apply and Restore.
  if (fog && desc_.OverrideFogColorEnabled()) OverrideFogColor(device_, desc_, savedFogColor_);
  if (forced) ApplyAnimatedColors();
  // The description's stages are fixed-function, as the other device's: a
  // program a material pass left bound (a post effect's full-screen quad,
  // which takes its corners as clip positions) would otherwise draw this
  // pass's batches without their projection.
  device_->UnbindGPUProgram(0);
  device_->UnbindGPUProgram(1);
}

// The blend colour matters only when blending is on and one of the factors reads a constant, so it
// is sent only then. The stage colours are sent in either case.
void IGLShaderPass::ApplyAnimatedColors() {
  const ShaderPassDesc::DrawBlend blend = desc_.GetDrawnBlend();
  const int src = blend.srcBlend;
  const int dst = blend.destBlend;
  if (blend.alphaEnable && HasBlendColor() && (IsConstantFactor(src) || IsConstantFactor(dst))) {
    float color[4];
    // An animated colour is used only when every channel has keys. With even one channel empty,
    // all four values come from stage 0's constant instead.
    if (EveryChannelHasKeys(desc_.BlendColor())) {
      ValueAt(desc_.BlendColor(), AnimationTime(device_), color);
    } else {
      const float* constant = desc_.GetConst(0);
      for (int i = 0; i < 4; ++i) color[i] = constant[i];
    }
    device_->SetBlendFactor(color[0], color[1], color[2], color[3], kKeepFlag);
  }
  ApplyStageColors();
}

// Each stage's combiners read its own constant colour, as on the other
// device (the node colour's tint stage depends on it); an animated diffuse
// colour stands in for stage 0's.
void IGLShaderPass::ApplyStageColors() {
  const int stages = desc_.GetNumberStages();
  for (int stage = 0; stage < stages; ++stage) {
    float color[4];
    const float* constant = desc_.GetConst(stage);
    // Works on a copy, so an animated value replaces the colour for this draw without being
    // written into the description.
    std::copy(constant, constant + 4, color);
    if (stage == 0 && EveryChannelHasKeys(desc_.DiffuseColor()))
      ValueAt(desc_.DiffuseColor(), AnimationTime(device_), color);
    // The constant colour belongs to the active unit, so the unit must be selected first. The loop
    // leaves the last stage's unit active, and Restore goes back to unit 0.
    device_->ActivateTextureLayer(stage);
    device_->SetTextureConstColor(color[0], color[1], color[2], color[3], kKeepFlag);
  }
}

void IGLShaderPass::ApplyRenderStates() {
  if (desc_.GetLightEnable())
    device_->SetColorMaterial(static_cast<ColorMaterial>(desc_.GetColorMaterial()), kKeepFlag);
  const ShaderPassDesc::DrawBlend blend = desc_.GetDrawnBlend();
  device_->EnableAlphaBlend(blend.alphaEnable, kKeepFlag);
  // The factors have no effect while blending is off, so they are left as they are.
  if (blend.alphaEnable)
    device_->SetBlendFunc(static_cast<BlendFactor>(blend.srcBlend),
                          static_cast<BlendFactor>(blend.destBlend), kKeepFlag);
  SendDepthCullAndAlphaTest(device_, desc_);
}

// Stages map one to one onto units, and the units above them are switched off so that none keeps
// an earlier pass's operation. With 2 stages and 4 units, units 2 and 3 go off.
void IGLShaderPass::ApplyStagesMultiTexture() {
  ApplyRenderStates();
  const int stages = desc_.GetNumberStages();
  int op, a1, a2, a3, scale;
  for (int stage = 0; stage < stages; ++stage) {
    device_->ActivateTextureLayer(stage);
    desc_.GetColorOp(stage, &op, &a1, &a2, &a3, &scale);
    // The colour operation must be sent before the alpha operation is read, because both use the
    // same variables.
    SendColorOp(device_, op, a1, a2, a3, static_cast<float>(scale));
    desc_.GetAlphaOp(stage, &op, &a1, &a2, &a3, &scale);
    SendAlphaOp(device_, op, a1, a2, a3, static_cast<float>(scale));
  }
  const int units = TextureUnits();
  for (int unit = stages; unit < units; ++unit) {
    device_->ActivateTextureLayer(unit);
    StageOff(device_);
  }
}

// With a single unit, stage 0 is drawn normally and each later pass index is taken as a stage
// number, whose operation is imitated by blending over what is already drawn.
void IGLShaderPass::ApplyStagesSingleTexture(int passIndex) {
  if (passIndex != 0) {
    ApplyBlendStage(passIndex);
    return;
  }
  ApplyRenderStates();
  int op, a1, a2, a3, scale;
  desc_.GetColorOp(0, &op, &a1, &a2, &a3, &scale);
  SendColorOp(device_, op, a1, a2, a3, static_cast<float>(scale));
  desc_.GetAlphaOp(0, &op, &a1, &a2, &a3, &scale);
  SendAlphaOp(device_, op, a1, a2, a3, static_cast<float>(scale));
}

// Turns a stage's colour operation into framebuffer blend factors. Only add, signed add and lerp
// have their own factors; everything else multiplies.
void IGLShaderPass::ApplyBlendStage(int stage) {
  SendColorOp(device_, TEXTUREOP_REPLACE, TEXTUREARG_PREVIOUS, TEXTUREARG_TEXTURE, TEXTUREARG_NONE,
              1.0f);
  device_->EnableAlphaBlend(true, kKeepFlag);
  int op = TEXTUREOP_DISABLE, a1 = 0, a2 = 0, a3 = 0, scale = 1;
  // An index outside the description's stages leaves the operation disabled, which ends in the
  // multiplying factors below.
  if (stage >= 0 && stage < ShaderPassDesc::kMaxStages)
    desc_.GetColorOp(stage, &op, &a1, &a2, &a3, &scale);
  // Zero times the source plus the target times the source colour is a product: 0.5 drawn over 0.8
  // gives 0.4.
  BlendFactor src = BLENDFUNC_ZERO, dst = BLENDFUNC_SRCCOLOR;
  if (op == TEXTUREOP_ADD || op == TEXTUREOP_ADDSIGNED) {
    src = dst = BLENDFUNC_ONE;
  } else if (op == TEXTUREOP_LERP) {
    const bool constant = a3 == TEXTUREARG_CONSTANT;
    // The third argument names the weight, either the constant colour's alpha or the source's.
    // With a weight of 0.25, 1.0 drawn over 0.2 gives 0.25 + 0.15 = 0.4.
    src = constant ? BLENDFUNC_CONSTALPHA : BLENDFUNC_SRCALPHA;
    dst = constant ? BLENDFUNC_INV_CONSTALPHA : BLENDFUNC_INV_SRCALPHA;
  }
  device_->SetBlendFunc(src, dst, kKeepFlag);
  // The same geometry is drawn again at the same depth. The negative offset pulls it towards the
  // viewer so that it passes the depth test over the earlier pass, and depth writes stay off to
  // keep the first pass's depths.
  device_->SetPolygonOffset(-1.0f);
  device_->EnablePolygonOffset(true);
  device_->EnableZWrite(false, kKeepFlag);
  blendStageApplied_ = true;
}

// Puts back what Apply saved, so it must follow an Apply of this same pass.
void IGLShaderPass::Restore() {
  device_->EnableLighting(savedLighting_, kKeepFlag);
  device_->EnableFog(savedFog_, kKeepFlag);
  if (!desc_.GetNoFog() && desc_.OverrideFogColorEnabled()) {
    const float* saved = savedFogColor_;
    device_->SetFogColor(saved[0], saved[1], saved[2], saved[3], kKeepFlag);
  }
  if (blendStageApplied_) {
    // A blend stage's offset and depth-write switch would otherwise reach
    // every later draw, whatever its own pass says.
    device_->EnablePolygonOffset(false);
    device_->EnableZWrite(desc_.GetDrawnBlend().zWriteEnable, kKeepFlag);
    blendStageApplied_ = false;
  }
  // Apply may leave any unit active; code that follows can count on unit 0.
  device_->ActivateTextureLayer(0);
  // From here on, the next Apply sends the full state only if the device is marked changed again
  // or its description has changed.
  device_->SetStateChanged(false);
}

}  // namespace orvix::glrender
