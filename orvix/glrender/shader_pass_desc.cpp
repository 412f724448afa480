/*
 * Holds the description of one render pass: its texture stages, fixed states, program texts,
 * material and colours. Setters store a value and raise change flags, which the pass applying the
 * description reads to decide what to send to the device. Some setters raise no flag, and
 * replacing the whole description raises all of them. Texts are owned copies, so callers may free
 * theirs after a call. Stage indices given to the constant and operation accessors are not
 * range-checked and must lie below kMaxStages.
 */
#include "orvix/glrender/shader_pass_desc.h"

#include <algorithm>
#include <cstring>

namespace orvix::glrender {

// The copy is made before the held text is released, so passing the held
// text itself keeps it.
void ShaderPassDesc::ReplaceText(Text& held, const char* text) {
  // A null text leaves the copy empty, so the move below clears the held text.
  Text copy;
  if (text != nullptr) {
    const size_t size = std::strlen(text) + 1;
    copy = std::make_unique<char[]>(size);
    std::memcpy(copy.get(), text, size);
  }
  held = std::move(copy);
}

// Copies the stages, name, states, programs and colours, then flags everything as changed because
// any of it may differ from what the device last received. The effect and technique texts, the
// effect switch, the fog settings and the draw blend are not copied; the target keeps its own.
void ShaderPassDesc::CopyFrom(const ShaderPassDesc& other) {
  // Copying onto itself moves no data but still forces a full resend.
  if (this == &other) return SetAllDirty();
  std::copy_n(other.stages_, kMaxStages, stages_);
  // Each description owns its text, so two different objects have equal pointers here only when
  // both names are null, and then there is nothing to replace.
  if (name_.get() != other.name_.get()) ReplaceText(name_, other.name_.get());
  streamMask_ = other.streamMask_;
  numberStages_ = other.numberStages_;
  std::copy_n(other.colorMask_, 4, colorMask_);
  lightEnable_ = other.lightEnable_;
  alphaEnable_ = other.alphaEnable_;
  zWriteEnable_ = other.zWriteEnable_;
  zTestEnable_ = other.zTestEnable_;
  alphaTestEnable_ = other.alphaTestEnable_;
  normalizeNormals_ = other.normalizeNormals_;
  lineWidth_ = other.lineWidth_;
  srcBlend_ = other.srcBlend_;
  destBlend_ = other.destBlend_;
  zFunc_ = other.zFunc_;
  cullMode_ = other.cullMode_;
  alphaFunc_ = other.alphaFunc_;
  alphaRef_ = other.alphaRef_;
  material_ = other.material_;
  polygonMode_ = other.polygonMode_;
  colorMaterial_ = other.colorMaterial_;
  vertexProgramEnable_ = other.vertexProgramEnable_;
  fragmentProgramEnable_ = other.fragmentProgramEnable_;
  registerCombinersEnable_ = other.registerCombinersEnable_;
  ReplaceText(vertexProgram_, other.vertexProgram_.get());
  ReplaceText(fragmentProgram_, other.fragmentProgram_.get());
  ReplaceText(registerCombiners_, other.registerCombiners_.get());
  blendColor_ = other.blendColor_;
  diffuseColor_ = other.diffuseColor_;
  SetAllDirty();
}

// The name is not a device state, so no flag is raised. Passing the held pointer back is a no-op.
void ShaderPassDesc::SetName(const char* name) {
  if (name != name_.get()) ReplaceText(name_, name);
}

// Null removes the program text. The enable switch is separate and keeps its value, so text and
// switch have to be set individually.
void ShaderPassDesc::SetVertexProgram(const char* text) {
  ReplaceText(vertexProgram_, text);
  MarkStateDirty();
}

void ShaderPassDesc::SetFragmentProgram(const char* text) {
  ReplaceText(fragmentProgram_, text);
  MarkStateDirty();
}

void ShaderPassDesc::SetRegisterCombiners(const char* text) {
  ReplaceText(registerCombiners_, text);
  MarkStateDirty();
}

void ShaderPassDesc::SetEffect(const char* text) { ReplaceText(effect_, text); }

void ShaderPassDesc::SetTechnique(const char* text) { ReplaceText(technique_, text); }

void ShaderPassDesc::SetVertexProgramEnable(bool enable) {
  vertexProgramEnable_ = enable;
  MarkStateDirty();
}

void ShaderPassDesc::SetFragmentProgramEnable(bool enable) {
  fragmentProgramEnable_ = enable;
  MarkStateDirty();
}

void ShaderPassDesc::SetRegisterCombinersEnable(bool enable) {
  registerCombinersEnable_ = enable;
  MarkStateDirty();
}

void ShaderPassDesc::SetEffectEnable(bool enable) {
  effectEnable_ = enable;
  MarkStateDirty();
}

// Appends a default stage. A full description, or one with a negative count, is left untouched and
// unflagged.
void ShaderPassDesc::AddStage() {
  if (numberStages_ >= kMaxStages || numberStages_ < 0) return;
  // The slot is reset first because it may still hold the values of a stage deleted earlier.
  stages_[numberStages_] = TextureUnit();
  ++numberStages_;
  SetAllDirty();
}

// Removes a stage and closes the gap. With 3 stages and index 1, stage 2 moves to slot 1 and the
// count becomes 2; slot 2 keeps its old values but lies beyond the count. An index outside the
// used stages does nothing.
void ShaderPassDesc::DeleteStage(int index) {
  const int count = std::min(numberStages_, kMaxStages);
  if (index < 0 || index >= count) return;
  // The ranges overlap, which std::copy permits here because the destination starts before the
  // source.
  std::copy(stages_ + index + 1, stages_ + count, stages_ + index);
  --numberStages_;
  SetAllDirty();
}

// Raises only the constant flag, so a changed colour can be sent without resending render states
// and combiners.
void ShaderPassDesc::SetConst(int stage, float r, float g, float b, float a) {
  stages_[stage].SetConst(r, g, b, a);
  constChanged_ = true;
}

void ShaderPassDesc::SetColorOp(int stage, int op, int arg1, int arg2, int arg3, int scale) {
  stages_[stage].SetColorOp(op, arg1, arg2, arg3, scale);
  MarkStateDirty();
}

void ShaderPassDesc::SetAlphaOp(int stage, int op, int arg1, int arg2, int arg3, int scale) {
  stages_[stage].SetAlphaOp(op, arg1, arg2, arg3, scale);
  MarkStateDirty();
}

int ShaderPassDesc::GetColorOp(int stage, int* op, int* arg1, int* arg2, int* arg3,
                               int* scale) const {
  return stages_[stage].GetColorOp(op, arg1, arg2, arg3, scale);
}

int ShaderPassDesc::GetAlphaOp(int stage, int* op, int* arg1, int* arg2, int* arg3,
                               int* scale) const {
  return stages_[stage].GetAlphaOp(op, arg1, arg2, arg3, scale);
}

void ShaderPassDesc::SetLightEnable(bool enable) {
  lightEnable_ = enable;
  MarkStateDirty();
}

void ShaderPassDesc::SetAlphaEnable(bool enable) {
  alphaEnable_ = enable;
  MarkStateDirty();
}

void ShaderPassDesc::SetZWriteEnable(bool enable) {
  zWriteEnable_ = enable;
  MarkStateDirty();
}

void ShaderPassDesc::SetZTestEnable(bool enable) {
  zTestEnable_ = enable;
  MarkStateDirty();
}

void ShaderPassDesc::SetAlphaTestEnable(bool enable) {
  alphaTestEnable_ = enable;
  MarkStateDirty();
}

// Raises the lighting flag as well as the state flags, as SetColorMaterial does.
void ShaderPassDesc::SetNormalizeNormals(bool enable) {
  normalizeNormals_ = enable;
  MarkStateDirty();
  lightingChanged_ = true;
}

void ShaderPassDesc::SetAlphaSrcBlend(int factor) {
  srcBlend_ = factor;
  MarkStateDirty();
}

void ShaderPassDesc::SetAlphaDestBlend(int factor) {
  destBlend_ = factor;
  MarkStateDirty();
}

void ShaderPassDesc::SetZFunc(int func) {
  zFunc_ = func;
  MarkStateDirty();
}

void ShaderPassDesc::SetAlphaFunc(int func) {
  alphaFunc_ = func;
  MarkStateDirty();
}

void ShaderPassDesc::SetCullMode(int mode) {
  cullMode_ = mode;
  MarkStateDirty();
}

void ShaderPassDesc::SetPolygonMode(int mode) {
  polygonMode_ = mode;
  MarkStateDirty();
}

void ShaderPassDesc::SetColorMaterial(int mode) {
  colorMaterial_ = mode;
  MarkStateDirty();
  lightingChanged_ = true;
}

void ShaderPassDesc::SetAlphaRef(float ref) {
  alphaRef_ = ref;
  MarkStateDirty();
}

void ShaderPassDesc::SetLineWidth(float width) {
  lineWidth_ = width;
  MarkStateDirty();
}

// Raises only the lighting flag; the render states do not depend on the material.
void ShaderPassDesc::SetMaterial(const Material& material) {
  material_ = material;
  lightingChanged_ = true;
}

void ShaderPassDesc::SetColorMask(bool r, bool g, bool b, bool a) {
  colorMask_[0] = r;
  colorMask_[1] = g;
  colorMask_[2] = b;
  colorMask_[3] = a;
  MarkStateDirty();
}

// The single-channel setters pass the other three stored values through SetColorMask, so flagging
// happens in one place.
void ShaderPassDesc::SetColorMaskR(bool r) {
  SetColorMask(r, colorMask_[1], colorMask_[2], colorMask_[3]);
}
void ShaderPassDesc::SetColorMaskG(bool g) {
  SetColorMask(colorMask_[0], g, colorMask_[2], colorMask_[3]);
}
void ShaderPassDesc::SetColorMaskB(bool b) {
  SetColorMask(colorMask_[0], colorMask_[1], b, colorMask_[3]);
}
void ShaderPassDesc::SetColorMaskA(bool a) {
  SetColorMask(colorMask_[0], colorMask_[1], colorMask_[2], a);
}

// A null pointer means the caller does not want that channel.
void ShaderPassDesc::GetColorMask(bool* r, bool* g, bool* b, bool* a) const {
  bool* outs[4] = {r, g, b, a};
  for (int i = 0; i < 4; ++i)
    if (outs[i] != nullptr) *outs[i] = colorMask_[i];
}

// No flag is needed for the D3D9 pass: it reads this colour on every Apply that overrides the fog.
void ShaderPassDesc::SetFogColor(float r, float g, float b) {
  fogColor_[0] = r;
  fogColor_[1] = g;
  fogColor_[2] = b;
}

void ShaderPassDesc::GetFogColor(float& r, float& g, float& b) const {
  r = fogColor_[0];
  g = fogColor_[1];
  b = fogColor_[2];
}

// Raises all five flags, so the next Apply takes nothing on the device as still current.
void ShaderPassDesc::SetAllDirty() {
  stateDirty_ = stateChanged_ = constChanged_ = transformChanged_ = lightingChanged_ = true;
}

// Sets blend values that replace the description's own for drawing, or removes them when given
// null. The description's own values are not overwritten, so they take effect again after removal.
void ShaderPassDesc::SetDrawBlend(const DrawBlend* blend) {
  drawBlendSet_ = blend != nullptr;
  if (blend != nullptr) drawBlend_ = *blend;
  SetAllDirty();
}

// The replacement applies as a whole: once set, all six values come from it, and none are mixed
// with the description's own.
ShaderPassDesc::DrawBlend ShaderPassDesc::GetDrawnBlend() const {
  if (drawBlendSet_) return drawBlend_;
  DrawBlend own;
  own.alphaEnable = alphaEnable_;
  own.srcBlend = srcBlend_;
  own.destBlend = destBlend_;
  own.alphaFunc = alphaFunc_;
  own.alphaTestEnable = alphaTestEnable_;
  own.zWriteEnable = zWriteEnable_;
  return own;
}

}  // namespace orvix::glrender
