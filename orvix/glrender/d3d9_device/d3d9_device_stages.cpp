// The Direct3D 9 device's texture stages (combiners, coordinate
// generation, transform flags, bump mapping), the material and the eight
// hardware lights.
#include <cmath>
#include <cstring>

#include "d3d9_device.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

// Turns the engine's texture-stage, material and light settings into Direct3D 9 fixed-function
// calls. Combiners, coordinate sources and transform flags pass through ChangeStageState, which
// compares them with the shadows in stages_ and sends differences; the bump values bypass it. The
// setters work on the active stage, except SetTextureTransformFlags, which is told its stage.
// SetTextureGenMode also reads the world, view and texture matrices last sent, so object-linear
// generation depends on transforms set before it. For lights the base class assigns the slot, and
// that slot indexes d3dLights_ and lightOn_ here.
constexpr float kPi = 3.14159265358979f;

// The engine's combiner argument as a Direct3D argument; ~0 when it has none.
DWORD CombinerArgument(int arg) {
  // An argument of TEXTUREARG_NONE maps to diffuse rather than to the failure value, so operations
  // with fewer than three operands still pass the check in SetCombiner. The constant and the
  // texture factor both end at D3DTA_TFACTOR, a single colour for the whole device, so stages
  // cannot hold different constants.
  switch (TexArgSource(arg)) {
    case TEXTUREARG_NONE:
    case TEXTUREARG_DIFFUSE: return D3DTA_DIFFUSE;
    case TEXTUREARG_PREVIOUS: return D3DTA_CURRENT;
    case TEXTUREARG_TEXTURE: return D3DTA_TEXTURE;
    case TEXTUREARG_CONSTANT:
    case TEXTUREARG_TEXTUREFACTOR: return D3DTA_TFACTOR;
    default: return ~DWORD{0};
  }
}

// Indexed directly by the engine's TexOp, so the order here must follow that enumeration.
// SetCombiner takes its upper bound from the size of this table.
constexpr DWORD kCombinerOps[] = {
    D3DTOP_DISABLE,          D3DTOP_SELECTARG1,          D3DTOP_MODULATE,
    D3DTOP_MODULATE2X,       D3DTOP_MODULATE4X,          D3DTOP_ADD,
    D3DTOP_ADDSIGNED,        D3DTOP_DOTPRODUCT3,         D3DTOP_LERP,
    D3DTOP_SUBTRACT,         D3DTOP_BLENDDIFFUSEALPHA,   D3DTOP_BLENDTEXTUREALPHA,
    D3DTOP_BLENDFACTORALPHA, D3DTOP_BLENDTEXTUREALPHAPM, D3DTOP_BLENDCURRENTALPHA,
    D3DTOP_MULTIPLYADD,      D3DTOP_BUMPENVMAP,          D3DTOP_BUMPENVMAPLUMINANCE};

D3DCOLORVALUE ColourValue(const float* rgba) { return {rgba[0], rgba[1], rgba[2], rgba[3]}; }

}  // namespace

// Returns whether the value differed, which callers use to decide about marking. The shadow is
// updated even without a device, and must be the one that belongs to this stage and type, or later
// calls would be skipped wrongly.
bool ID3D9Device::ChangeStageState(int stage, DWORD& shadow, D3DTEXTURESTAGESTATETYPE type,
                                   DWORD value) {
  if (shadow == value) return false;
  shadow = value;
  if (device_ != nullptr) device_->SetTextureStageState(static_cast<DWORD>(stage), type, value);
  return true;
}

bool ID3D9Device::SetCombiner(bool alpha, TexOp op, TexArg arg1, TexArg arg2, TexArg arg3) {
  const DWORD a1 = CombinerArgument(arg1);
  const DWORD a2 = CombinerArgument(arg2);
  const DWORD a3 = CombinerArgument(arg3);
  // The lower bound is tested before the cast to size_t; a negative op would otherwise turn into a
  // huge index.
  const bool opKnown = op >= 0 && static_cast<size_t>(op) < std::size(kCombinerOps);
  // All three arguments are checked, even those the operation does not use, and before anything is
  // written, so a refused call leaves the stage as it was.
  if (a1 == ~DWORD{0} || a2 == ~DWORD{0} || a3 == ~DWORD{0} || !opKnown) {
    LogInfo("SetTextureBlendColorOp, Arg is not supported\n");
    return false;
  }
  const int stage = ActiveStage();
  StageState& s = stages_[stage];
  const DWORD d3dOp = kCombinerOps[op];
  // The non-short-circuit |= in the steps below matters: each state has to be compared and sent
  // even when an earlier one has already changed.
  bool changed = ChangeStageState(stage, alpha ? s.alphaOp : s.colorOp,
                                  alpha ? D3DTSS_ALPHAOP : D3DTSS_COLOROP, d3dOp);
  // A disabled stage reads no arguments, so they are not sent. Their shadows keep the old values,
  // which still match the device when the stage is enabled again.
  if (d3dOp != D3DTOP_DISABLE) {
    changed |= ChangeStageState(stage, alpha ? s.alphaArg1 : s.colorArg1,
                                alpha ? D3DTSS_ALPHAARG1 : D3DTSS_COLORARG1, a1);
    changed |= ChangeStageState(stage, alpha ? s.alphaArg2 : s.colorArg2,
                                alpha ? D3DTSS_ALPHAARG2 : D3DTSS_COLORARG2, a2);
  }
  // Interpolation takes three operands, and Direct3D keeps the third in the separate ARG0 state.
  if (d3dOp == D3DTOP_LERP) {
    changed |= ChangeStageState(stage, alpha ? s.alphaArg0 : s.colorArg0,
                                alpha ? D3DTSS_ALPHAARG0 : D3DTSS_COLORARG0, a3);
  }
  return changed;
}

// The unnamed float is ignored by this device, here and in the alpha variant.
void ID3D9Device::SetTextureBlendColorOp(TexOp op, TexArg arg1, TexArg arg2, TexArg arg3, float,
                                         bool markChanged) {
  Mark(SetCombiner(false, op, arg1, arg2, arg3), markChanged);
}

void ID3D9Device::SetTextureBlendAlphaOp(TexOp op, TexArg arg1, TexArg arg2, TexArg arg3, float,
                                         bool markChanged) {
  Mark(SetCombiner(true, op, arg1, arg2, arg3), markChanged);
}

// These six values have no shadow: each call sends them again, and without a device they are not
// remembered.
void ID3D9Device::SetBumpMapping_HeightMapPara(float m00, float m01, float m10, float m11,
                                               float luminanceScale, float luminanceOffset) {
  if (device_ == nullptr) return;
  const DWORD stage = static_cast<DWORD>(ActiveStage());
  // Texture stage states are passed as DWORDs, but these six are read as floats. The bits are
  // copied unchanged; a numeric cast would turn 0.5 into 0.
  auto send = [&](D3DTEXTURESTAGESTATETYPE type, float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    device_->SetTextureStageState(stage, type, bits);
  };
  send(D3DTSS_BUMPENVMAT00, m00);
  send(D3DTSS_BUMPENVMAT01, m01);
  send(D3DTSS_BUMPENVMAT10, m10);
  send(D3DTSS_BUMPENVMAT11, m11);
  send(D3DTSS_BUMPENVLSCALE, luminanceScale);
  send(D3DTSS_BUMPENVLOFFSET, luminanceOffset);
}

// The count doubles as the D3DTTFF value: 0 disables the transform and 1 to 4 equal D3DTTFF_COUNT1
// to D3DTTFF_COUNT4. Anything else is ignored silently.
void ID3D9Device::SetTextureTransformFlags(int stage, int count) {
  if (stage < 0 || stage >= kStages || count < 0 || count > 4) return;
  ChangeStageState(stage, stages_[stage].transformFlags, D3DTSS_TEXTURETRANSFORMFLAGS,
                   static_cast<DWORD>(count));
}

void ID3D9Device::EnableTextureGen(enum TexCoord, bool enable, bool markChanged) {
  // Switching off restores the pass-through setting, where stage n reads coordinate set n.
  // Switching on sends nothing, because the source is chosen by SetTextureGenMode.
  if (!enable) {
    const int stage = ActiveStage();
    ChangeStageState(stage, stages_[stage].texCoordIndex, D3DTSS_TEXCOORDINDEX,
                     static_cast<DWORD>(stage));
  }
  if (markChanged) stateChanged_ = true;
}

// A texture map's first-set source: the stage reads the vertex's
// coordinate set 0 whatever its number (the OpenGL device lends set 0 to
// units without a set of their own instead).
constexpr TexGenMode kFirstSetSource = static_cast<TexGenMode>(TEXCOORD_USETEX1);

// Direct3D picks one source for the whole stage, not one per coordinate, so coord matters only for
// TEXGEN_OFF.
void ID3D9Device::SetTextureGenMode(enum TexCoord coord, TexGenMode mode, bool markChanged) {
  const int stage = ActiveStage();
  StageState& s = stages_[stage];
  // Both start from the current values, so a mode that sets only the index, such as
  // TEXGEN_SPHERE_MAP, keeps the stage's transform flags.
  DWORD index = s.texCoordIndex;
  DWORD flags = s.transformFlags;
  const D3DXMATRIX* matrix = nullptr;
  D3DXMATRIX product;
  switch (mode) {
    case TEXGEN_OFF:
      // Callers may switch off S, T, R and Q in turn; acting on S alone resets the stage once.
      if (coord == TEXCOORD_S) EnableTextureGen(coord, false, markChanged);
      return;
    // Direct3D supplies the position in camera space. The inverse of world times view takes it
    // back to object space before the texture matrix applies. With a singular product no matrix is
    // sent, though the index and flags still are.
    case TEXGEN_OBJECT_LINEAR: {
      index = D3DTSS_TCI_CAMERASPACEPOSITION;
      flags = D3DTTFF_COUNT2;
      D3DXMATRIX worldView;
      D3DXMatrixMultiply(&worldView, &sentWorld_, &sentView_);
      if (D3DXMatrixInverse(&product, nullptr, &worldView) != nullptr) {
        D3DXMatrixMultiply(&product, &product, &textureMatrices_[stage]);
        matrix = &product;
      }
      break;
    }
    case TEXGEN_EYE_LINEAR: index = D3DTSS_TCI_CAMERASPACEPOSITION; break;
    case TEXGEN_SPHERE_MAP: index = D3DTSS_TCI_SPHEREMAP; break;
    case TEXGEN_REFLECTION_MAP:
      // The high bits select the generated source and the low bits keep the stage number. The
      // reflection vector has three components, hence COUNT3.
      index = static_cast<DWORD>(stage) | D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR;
      flags = D3DTTFF_COUNT3;
      break;
    case TEXGEN_NORMAL_MAP: index = D3DTSS_TCI_CAMERASPACENORMAL; break;
    case kFirstSetSource:
      index = 0;
      flags = D3DTTFF_COUNT2;
      break;
    default: return;
  }
  const bool changed = ChangeStageState(stage, s.texCoordIndex, D3DTSS_TEXCOORDINDEX, index);
  ChangeStageState(stage, s.transformFlags, D3DTSS_TEXTURETRANSFORMFLAGS, flags);
  if (matrix != nullptr)
    SendTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage), *matrix);
  Mark(changed, markChanged);
}

void ID3D9Device::SetMaterial(const Material* material, bool) {
  if (material == nullptr) return;
  // The comparison is bytewise over the whole struct. materialSet_ covers the first call, when
  // lastMaterial_ holds nothing that was sent.
  if (materialSet_ && std::memcmp(&lastMaterial_, material, sizeof(Material)) == 0) return;
  materialSet_ = true;
  lastMaterial_ = *material;
  material_.Diffuse = ColourValue(material->diffuse);
  material_.Ambient = ColourValue(material->ambient);
  material_.Specular = ColourValue(material->specular);
  material_.Emissive = ColourValue(material->emission);
  material_.Power = material->shininess;
  if (device_ != nullptr) device_->SetMaterial(&material_);
  // Shininess below 1 turns specular off altogether. The false keeps this side effect from being
  // requested as a marked change.
  EnableSeparateSpecular(material->shininess >= 1.0f, false);
}

// Spot cones: the outer angle Phi is the whole cone, twice the cut-off. An
// exponent of 0 lights the cone evenly (Theta = Phi, as OpenGL does); a
// positive exponent fades from the axis (Theta = 0) with the exponent as
// the falloff between the cones.
int ID3D9Device::EnableLight(int handle) {
  const int slot = IRenderDevice::EnableLight(handle);
  // Slots count from 1, and 0 tells the caller that no hardware light is available.
  if (slot < 1 || slot > kHardwareLights) return 0;
  const LightDesc& entry = lights_[handle - 1];
  D3DLIGHT9& light = d3dLights_[slot - 1];
  switch (entry.type) {
    case LIGHT_POINT: light.Type = D3DLIGHT_POINT; break;
    case LIGHT_SPOT: light.Type = D3DLIGHT_SPOT; break;
    case LIGHT_DIRECTIONAL: light.Type = D3DLIGHT_DIRECTIONAL; break;
    default: break;
  }
  light.Position = {entry.position[0], entry.position[1], entry.position[2]};
  light.Direction = {entry.direction[0], entry.direction[1], entry.direction[2]};
  light.Diffuse = ColourValue(entry.diffuse);
  light.Specular = ColourValue(entry.specular);
  // Lights add no ambient of their own here; ambient comes from SetAmbientLight.
  light.Ambient = {0.0f, 0.0f, 0.0f, 0.0f};
  light.Attenuation0 = entry.attenuation[0];
  light.Attenuation1 = entry.attenuation[1];
  light.Attenuation2 = entry.attenuation[2];
  light.Range = entry.range;
  if (entry.type == LIGHT_SPOT) {
    // The clamp keeps Phi within Direct3D's limit of pi. A cut-off of 45 gives Phi = 2 * 45 * pi /
    // 180, about 1.571; a cut-off of 180 is treated as 90.
    const float cutoff = std::fmin(std::fmax(entry.spotCutoff, 0.0f), 90.0f);
    light.Phi = 2.0f * cutoff * kPi / 180.0f;
    light.Theta = entry.spotExponent > 0.0f ? 0.0f : light.Phi;
    light.Falloff = entry.spotExponent > 0.0f ? entry.spotExponent : 1.0f;
  }
  lightOn_[slot - 1] = true;
  if (device_ != nullptr) {
    // Enabling an index that has no light yet makes Direct3D create a default one, which SetLight
    // then replaces.
    device_->LightEnable(static_cast<DWORD>(slot - 1), TRUE);
    device_->SetLight(static_cast<DWORD>(slot - 1), &light);
  }
  return slot;
}

int ID3D9Device::DisableLight(int handle) {
  const int slot = IRenderDevice::DisableLight(handle);
  // A slot outside the hardware range touches no Direct3D light but is still returned to the
  // caller.
  if (slot >= 1 && slot <= kHardwareLights) {
    lightOn_[slot - 1] = false;
    if (device_ != nullptr) device_->LightEnable(static_cast<DWORD>(slot - 1), FALSE);
  }
  return slot;
}

}  // namespace orvix::glrender
