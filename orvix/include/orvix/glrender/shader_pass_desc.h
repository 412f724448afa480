#pragma once
// One render pass of the fixed-function pipeline: up to eight texture stages,
// the raster, blend, depth, alpha-test, fog and lighting states, the
// material, two animated colours, the names of optional GPU programs, the
// vertex-stream mask, and five flags recording what changed since whoever
// applies the pass last cleared them.
#include <cstdint>
#include <memory>

#include "orvix/glrender/dynamic_vector.h"
#include "orvix/glrender/material.h"
#include "orvix/glrender/texture_unit.h"

namespace orvix::glrender {

class ShaderPassDesc {
 public:
  static constexpr int kMaxStages = 8;
  static constexpr uint32_t kDefaultStreamMask = 0x80000003;

  ShaderPassDesc() = default;
  // The defaults, then CopyFrom.
  ShaderPassDesc(const ShaderPassDesc& other) { CopyFrom(other); }
  ShaderPassDesc& operator=(const ShaderPassDesc& other) {
    CopyFrom(other);
    return *this;
  }
  virtual ~ShaderPassDesc() = default;

  // Copies the stages, the name (only when the pointer differs), the stream
  // mask, the stage count, the switches and states, the material, the three
  // program strings and switches and both colour tracks, then raises all
  // five flags. The fog switches, fog colour, effect, technique and the
  // reserved flag stay this record's own.
  void CopyFrom(const ShaderPassDesc& other);

  // Names and program strings are private copies; null clears. Passing the
  // held text itself keeps it.
  void SetName(const char* name);
  const char* GetName() const { return name_.get(); }
  void SetVertexProgram(const char* text);
  void SetFragmentProgram(const char* text);
  void SetRegisterCombiners(const char* text);
  void SetEffect(const char* text);
  void SetTechnique(const char* text);
  const char* GetVertexProgram() const { return vertexProgram_.get(); }
  const char* GetFragmentProgram() const { return fragmentProgram_.get(); }
  const char* GetRegisterCombiners() const { return registerCombiners_.get(); }
  const char* GetEffect() const { return effect_.get(); }
  const char* GetTechnique() const { return technique_.get(); }
  void SetVertexProgramEnable(bool enable);
  void SetFragmentProgramEnable(bool enable);
  void SetRegisterCombinersEnable(bool enable);
  void SetEffectEnable(bool enable);
  bool GetVertexProgramEnable() const { return vertexProgramEnable_; }
  bool GetFragmentProgramEnable() const { return fragmentProgramEnable_; }
  bool GetRegisterCombinersEnable() const { return registerCombinersEnable_; }
  bool GetEffectEnable() const { return effectEnable_; }

  // Stages. The stage index of the per-stage operations (0 to 7) is the
  // caller's to keep in range.
  void AddStage();
  void DeleteStage(int index);
  void SetNumberStages(int count) { numberStages_ = count; }
  int GetNumberStages() const { return numberStages_; }
  TextureUnit& TexUnit(int stage) { return stages_[stage]; }
  const TextureUnit& TexUnit(int stage) const { return stages_[stage]; }
  const float* GetConst(int stage) const { return stages_[stage].GetConst(); }
  void SetConst(int stage, float r, float g, float b, float a);
  void SetColorOp(int stage, int op, int arg1, int arg2, int arg3, int scale);
  void SetAlphaOp(int stage, int op, int arg1, int arg2, int arg3, int scale);
  int GetColorOp(int stage, int* op, int* arg1, int* arg2, int* arg3, int* scale) const;
  int GetAlphaOp(int stage, int* op, int* arg1, int* arg2, int* arg3, int* scale) const;

  // Render states.
  void SetLightEnable(bool enable);
  void SetAlphaEnable(bool enable);
  void SetZWriteEnable(bool enable);
  void SetZTestEnable(bool enable);
  void SetAlphaTestEnable(bool enable);
  void SetNormalizeNormals(bool enable);
  void SetAlphaSrcBlend(int factor);
  void SetAlphaDestBlend(int factor);
  void SetZFunc(int func);
  void SetAlphaFunc(int func);
  void SetCullMode(int mode);
  void SetPolygonMode(int mode);
  void SetColorMaterial(int mode);
  void SetAlphaRef(float ref);
  void SetLineWidth(float width);
  void SetMaterial(const Material& material);
  const Material& GetMaterial() const { return material_; }
  void SetColorMask(bool r, bool g, bool b, bool a);
  void SetColorMaskR(bool r);
  void SetColorMaskG(bool g);
  void SetColorMaskB(bool b);
  void SetColorMaskA(bool a);
  void GetColorMask(bool* r, bool* g, bool* b, bool* a) const;
  bool GetColorMaskR() const { return colorMask_[0]; }
  bool GetColorMaskG() const { return colorMask_[1]; }
  bool GetColorMaskB() const { return colorMask_[2]; }
  bool GetColorMaskA() const { return colorMask_[3]; }
  bool GetLightEnable() const { return lightEnable_; }
  bool GetAlphaEnable() const { return alphaEnable_; }
  bool GetZWriteEnable() const { return zWriteEnable_; }
  bool GetZTestEnable() const { return zTestEnable_; }
  bool GetAlphaTestEnable() const { return alphaTestEnable_; }
  bool GetNormalizeNormals() const { return normalizeNormals_; }
  int GetAlphaSrcBlend() const { return srcBlend_; }
  int GetAlphaDestBlend() const { return destBlend_; }
  int GetZFunc() const { return zFunc_; }
  int GetCullMode() const { return cullMode_; }
  int GetColorMaterial() const { return colorMaterial_; }
  float GetAlphaRef() const { return alphaRef_; }
  int GetAlphaFunc() const { return alphaFunc_; }
  int GetPolygonMode() const { return polygonMode_; }
  float GetLineWidth() const { return lineWidth_; }

  // These raise no flag.
  void SetStreamMask(uint32_t mask) { streamMask_ = mask; }
  uint32_t GetStreamMask() const { return streamMask_; }
  void SetNoFog(bool noFog) { noFog_ = noFog; }
  bool GetNoFog() const { return noFog_; }
  void EnableOverrideFogColor(bool enable) { overrideFogColor_ = enable; }
  bool OverrideFogColorEnabled() const { return overrideFogColor_; }
  void SetFogColor(float r, float g, float b);
  void GetFogColor(float& r, float& g, float& b) const;

  // The animated colours: empty tracks, or per-channel animation.
  DynamicVector& BlendColor() { return blendColor_; }
  const DynamicVector& BlendColor() const { return blendColor_; }
  DynamicVector& DiffuseColor() { return diffuseColor_; }
  const DynamicVector& DiffuseColor() const { return diffuseColor_; }
  // Each channel becomes a one-key step track of the value.
  void SetBlendColor(float r, float g, float b, float a) { blendColor_.SetConstant(r, g, b, a); }
  void SetDiffuseColor(float r, float g, float b, float a) {
    diffuseColor_.SetConstant(r, g, b, a);
  }

  // The five flags; only their own setters lower them.
  void SetStateDirty(bool dirty) { stateDirty_ = dirty; }
  bool IsStateDirty() const { return stateDirty_; }
  void SetStateChanged(bool changed) { stateChanged_ = changed; }
  bool HasStateChanged() const { return stateChanged_; }
  void SetConstChanged(bool changed) { constChanged_ = changed; }
  bool HasConstChanged() const { return constChanged_; }
  void SetTransformChanged(bool changed) { transformChanged_ = changed; }
  bool HasTransformChanged() const { return transformChanged_; }
  void SetLightingChanged(bool changed) { lightingChanged_ = changed; }
  bool HasLightingChanged() const { return lightingChanged_; }
  void SetAllDirty();

  // The blend, alpha-test and depth-write states one draw takes in place of
  // the description's own: the node colour fades an opaque pass this way on
  // the drawing thread, while the main thread reads the description's own
  // blend and alpha-test switches to sort the next frame's batches. Only the
  // drawing thread sets and reads it; copies and the binary form leave it out.
  struct DrawBlend {
    bool alphaEnable = false;
    int32_t srcBlend = BLENDFUNC_SRCALPHA;
    int32_t destBlend = BLENDFUNC_INV_SRCALPHA;
    int32_t alphaFunc = COMPAREFUNC_GREATER;
    bool alphaTestEnable = false;
    bool zWriteEnable = true;
  };
  // Null puts the description's own states back; both raise all five flags.
  void SetDrawBlend(const DrawBlend* blend);
  // What a draw applies: the draw's states while they are set, else the
  // description's own.
  DrawBlend GetDrawnBlend() const;

  // A stored flag that the binary form keeps; the interface's plain shaders
  // set it on their first pass.
  bool GetReservedFlag() const { return reservedFlag_; }
  void SetReservedFlag(bool flag) { reservedFlag_ = flag; }

  // Binary form (variable length). read expects a freshly constructed
  // record; it refuses, with an Error line and nothing changed, a record
  // whose strings, keys or stage count do not fit the bytes left or lie
  // outside 0 to 8 stages. seek: false and no move on the same faults.
  void write(q5File* file) const;
  bool read(StreamBuffer* buffer);
  static bool seek(StreamBuffer* buffer);

 private:
  using Text = std::unique_ptr<char[]>;
  static void ReplaceText(Text& held, const char* text);
  void MarkStateDirty() { stateDirty_ = true; }

  TextureUnit stages_[kMaxStages];
  Text name_;
  uint32_t streamMask_ = kDefaultStreamMask;
  int32_t numberStages_ = 0;
  bool colorMask_[4] = {true, true, true, true};
  bool lightEnable_ = true;
  bool alphaEnable_ = false;
  bool zWriteEnable_ = true;
  bool zTestEnable_ = true;
  bool alphaTestEnable_ = false;
  bool normalizeNormals_ = false;
  bool noFog_ = false;
  bool overrideFogColor_ = false;
  float fogColor_[3] = {1.0f, 1.0f, 1.0f};
  DynamicVector blendColor_;
  DynamicVector diffuseColor_;
  int32_t srcBlend_ = BLENDFUNC_SRCALPHA;
  int32_t destBlend_ = BLENDFUNC_INV_SRCALPHA;
  int32_t zFunc_ = COMPAREFUNC_LESSEQUAL;
  int32_t cullMode_ = CULLMODE_BACK;
  int32_t colorMaterial_ = COLORMATERIAL_NONE;
  int32_t alphaFunc_ = COMPAREFUNC_GREATER;
  float alphaRef_ = 0.0f;
  float lineWidth_ = 1.0f;
  Material material_;
  int32_t polygonMode_ = FILLMODE_SOLID;
  bool stateDirty_ = false;
  bool stateChanged_ = false;
  bool constChanged_ = false;
  bool transformChanged_ = false;
  bool lightingChanged_ = false;
  bool drawBlendSet_ = false;
  DrawBlend drawBlend_;
  bool reservedFlag_ = false;
  Text vertexProgram_;
  bool vertexProgramEnable_ = false;
  Text fragmentProgram_;
  bool fragmentProgramEnable_ = false;
  Text registerCombiners_;
  bool registerCombinersEnable_ = false;
  Text effect_;
  bool effectEnable_ = false;
  Text technique_;
};

}  // namespace orvix::glrender
