// The Direct3D 9 device's render-state setters: switches, raster state,
// alpha test, blending, depth and stencil, fog and the colour masks. Each
// translates its enumeration, refuses values outside it with its line, and
// reaches Direct3D only when its shadow changes.
#include <cmath>
#include <cstring>

#include "d3d9_device.h"
#include "orvix/glrender/render_config.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

// Translates engine render settings into Direct3D 9 render states, using member shadows to skip
// values already set. DWORD states go through ChangeState, floats through ChangeFloatState and the
// base's byte switches through ChangeByte, while a few setters compare for themselves; render
// states are finally sent by RenderState. The outcome is usually handed to Mark with the caller's
// markChanged. Some settings depend on each other: the front face decides what CullValue returns,
// the active stencil face decides which states the stencil setters write, and two setters share
// textureFactor_.
constexpr float kFloatTolerance = 0.0001f;

// SetRenderState takes a DWORD even for float states, so the bit pattern is copied instead of the
// number being converted: 1.0 becomes 0x3F800000, not 1.
DWORD FloatBits(float value) {
  DWORD bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

DWORD ColourByte(float value) {
  const float scaled = value * 255.0f;
  // Written as a negated test so that NaN also ends as 0 instead of reaching the cast.
  if (!(scaled > 0.0f)) return 0;
  // The fraction is cut off, not rounded: 0.5 scales to 127.5 and yields 127. Values of 1 and
  // above give 255.
  return scaled >= 255.0f ? 255 : static_cast<DWORD>(scaled);
}

// Packs in D3DCOLOR order, alpha in the top byte and blue in the lowest. Red 1, green 0.5, blue 0,
// alpha 1 gives 0xFFFF7F00.
DWORD PackColour(float r, float g, float b, float a) {
  return (ColourByte(a) << 24) | (ColourByte(r) << 16) | (ColourByte(g) << 8) | ColourByte(b);
}

// This and the following tables are indexed by the engine's enumerations, so their order must
// follow those. The setters check the index with InTable first.
constexpr DWORD kCompareFuncs[] = {D3DCMP_LESSEQUAL, D3DCMP_LESS,  D3DCMP_GREATEREQUAL,
                                   D3DCMP_GREATER,   D3DCMP_EQUAL, D3DCMP_NOTEQUAL,
                                   D3DCMP_NEVER,     D3DCMP_ALWAYS};
// Direct3D 9 has one blend factor for colour and alpha together, so two neighbouring engine values
// share D3DBLEND_BLENDFACTOR, and two more share its inverse.
constexpr DWORD kBlendFactors[] = {
    D3DBLEND_ZERO,           D3DBLEND_ONE,           D3DBLEND_SRCCOLOR,    D3DBLEND_DESTCOLOR,
    D3DBLEND_SRCALPHA,       D3DBLEND_DESTALPHA,     D3DBLEND_BLENDFACTOR, D3DBLEND_BLENDFACTOR,
    D3DBLEND_INVSRCCOLOR,    D3DBLEND_INVDESTCOLOR,  D3DBLEND_INVSRCALPHA, D3DBLEND_INVDESTALPHA,
    D3DBLEND_INVBLENDFACTOR, D3DBLEND_INVBLENDFACTOR};
// INCRSAT and DECRSAT stop at the limits of the stencil value, while INCR and DECR wrap around.
constexpr DWORD kStencilOps[] = {D3DSTENCILOP_KEEP,    D3DSTENCILOP_ZERO,    D3DSTENCILOP_REPLACE,
                                 D3DSTENCILOP_INCRSAT, D3DSTENCILOP_DECRSAT, D3DSTENCILOP_INVERT,
                                 D3DSTENCILOP_INCR,    D3DSTENCILOP_DECR};
constexpr DWORD kBlendOps[] = {D3DBLENDOP_ADD, D3DBLENDOP_SUBTRACT, D3DBLENDOP_MAX, D3DBLENDOP_MIN};
constexpr DWORD kFillModes[] = {D3DFILL_SOLID, D3DFILL_WIREFRAME, D3DFILL_POINT};
constexpr DWORD kFogModes[] = {D3DFOG_EXP, D3DFOG_EXP2, D3DFOG_LINEAR};

// The table's length is deduced from its type, so adding an entry widens the accepted range by
// itself. Negative values are refused before the cast to size_t.
template <size_t N>
bool InTable(const DWORD (&)[N], int value) {
  return value >= 0 && static_cast<size_t>(value) < N;
}

}  // namespace

// Without a device the value is dropped here, but the callers have already updated their shadows.
// A setter may therefore be called before the device exists, and the shadow then holds the
// requested value.
void ID3D9Device::RenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (device_ != nullptr) device_->SetRenderState(state, value);
}

// The shadow must stand for the same render state as the second argument; a mismatched pair would
// make later calls skip values the device has not received.
bool ID3D9Device::ChangeState(DWORD& shadow, D3DRENDERSTATETYPE state, DWORD value) {
  if (shadow == value) return false;
  shadow = value;
  RenderState(state, value);
  return true;
}

bool ID3D9Device::ChangeFloatState(float& shadow, D3DRENDERSTATETYPE state, float value) {
  // The comparison is with the last value accepted, not the last one requested. Small steps
  // therefore add up: from 1.0, a request for 1.00006 is skipped, but the next one for 1.00012 is
  // sent.
  if (std::fabs(shadow - value) < kFloatTolerance) return false;
  shadow = value;
  RenderState(state, FloatBits(value));
  return true;
}

// The switches the base caches as bytes.
namespace {

// Any non-zero byte counts as on, and the shadow is normalised to 0 or 1 when it changes. Unlike
// ChangeState it sends nothing, so the caller must follow with RenderState.
bool ChangeByte(uint8_t& shadow, bool value) {
  if ((shadow != 0) == value) return false;
  shadow = value ? 1 : 0;
  return true;
}

}  // namespace

// Dithering is changed without a call to Mark, unlike the switches below. The bool converts to the
// TRUE or FALSE that Direct3D expects.
void ID3D9Device::EnableDither(bool enable) { ChangeState(dither_, D3DRS_DITHERENABLE, enable); }

void ID3D9Device::EnableNormalize(bool enable, bool markChanged) {
  Mark(ChangeState(normalize_, D3DRS_NORMALIZENORMALS, enable), markChanged);
}

void ID3D9Device::EnableClipping(bool enable, bool markChanged) {
  Mark(ChangeState(clipping_, D3DRS_CLIPPING, enable), markChanged);
}

void ID3D9Device::EnableAlphaTest(bool enable, bool markChanged) {
  // An unchanged switch returns before Mark, so a repeated call neither sends nor marks anything.
  // The other byte switches follow the same pattern.
  if (!ChangeByte(alphaTestEnabled_, enable)) return;
  RenderState(D3DRS_ALPHATESTENABLE, enable);
  Mark(true, markChanged);
}

void ID3D9Device::EnableAlphaBlend(bool enable, bool markChanged) {
  if (!ChangeByte(alphaBlendEnabled_, enable)) return;
  RenderState(D3DRS_ALPHABLENDENABLE, enable);
  Mark(true, markChanged);
}

void ID3D9Device::EnableZTest(bool enable, bool markChanged) {
  if (!ChangeByte(zTestEnabled_, enable)) return;
  // ZENABLE is an enumeration in Direct3D, but its first two values, D3DZB_FALSE and D3DZB_TRUE,
  // equal 0 and 1, so the bool fits.
  RenderState(D3DRS_ZENABLE, enable);
  Mark(true, markChanged);
}

void ID3D9Device::EnableZWrite(bool enable, bool markChanged) {
  if (!ChangeByte(zWriteEnabled_, enable)) return;
  RenderState(D3DRS_ZWRITEENABLE, enable);
  Mark(true, markChanged);
}

void ID3D9Device::EnableStencilTest(bool enable, bool markChanged) {
  Mark(ChangeState(stencilEnable_, D3DRS_STENCILENABLE, enable), markChanged);
}

void ID3D9Device::EnableTwoSidedStencil(bool enable, bool markChanged) {
  Mark(ChangeState(twoSidedStencil_, D3DRS_TWOSIDEDSTENCILMODE, enable), markChanged);
}

// Sends nothing itself: it selects which set of states the next SetStencilOp and SetStencilFunc
// write. It has to be called before them, and it marks a change even when the face stays the same.
void ID3D9Device::SetActiveStencilFace(int face, bool markChanged) {
  activeStencilFace_ = face != 0 ? 1 : 0;
  Mark(true, markChanged);
}

void ID3D9Device::SetStencilMask(uint32_t mask, bool markChanged) {
  Mark(ChangeState(stencilWriteMask_, D3DRS_STENCILWRITEMASK, mask), markChanged);
}

// Shares its shadow and render state with SetTextureConstColor, so the later of the two calls
// wins. This one takes a packed ARGB value and does not mark.
void ID3D9Device::SetTextureFactor(uint32_t argb) {
  ChangeState(textureFactor_, D3DRS_TEXTUREFACTOR, argb);
}

void ID3D9Device::EnableLighting(bool enable, bool markChanged) {
  if (!ChangeByte(lightingEnabled_, enable)) return;
  RenderState(D3DRS_LIGHTING, enable);
  Mark(true, markChanged);
}

void ID3D9Device::SetAmbientLight(uint32_t color, bool markChanged) {
  if (color == ambientLight_) return;
  ambientLight_ = color;
  RenderState(D3DRS_AMBIENT, color);
  Mark(true, markChanged);
}

void ID3D9Device::EnableLocalViewer(bool enable, bool markChanged) {
  Mark(ChangeState(localViewer_, D3DRS_LOCALVIEWER, enable), markChanged);
}

void ID3D9Device::EnableSeparateSpecular(bool enable, bool markChanged) {
  Mark(ChangeState(specular_, D3DRS_SPECULARENABLE, enable), markChanged);
}

void ID3D9Device::EnableFog(bool enable, bool markChanged) {
  if (!ChangeByte(fogEnabled_, enable)) return;
  RenderState(D3DRS_FOGENABLE, enable);
  Mark(true, markChanged);
}

// Start, end and density call FogChanged only when the new value passes the float tolerance, and
// they do so before marking.
void ID3D9Device::SetFogStart(float start, bool markChanged) {
  const bool changed = ChangeFloatState(fogStart_, D3DRS_FOGSTART, start);
  if (changed) FogChanged();
  Mark(changed, markChanged);
}

void ID3D9Device::SetFogEnd(float end, bool markChanged) {
  const bool changed = ChangeFloatState(fogEnd_, D3DRS_FOGEND, end);
  if (changed) FogChanged();
  Mark(changed, markChanged);
}

void ID3D9Device::SetFogDensity(float density, bool markChanged) {
  const bool changed = ChangeFloatState(fogDensity_, D3DRS_FOGDENSITY, density);
  if (changed) FogChanged();
  Mark(changed, markChanged);
}

void ID3D9Device::SetFogMode(FogMode mode, bool markChanged) {
  if (!InTable(kFogModes, mode)) {
    LogInfo("[ID3D9Device::SetFogMode] Invalid arguments: %d.\n", static_cast<int>(mode));
    return;
  }
  // fogMode_ keeps the engine's value, not the Direct3D one, so the table is read only when
  // something is sent.
  if (fogMode_ == mode) return;
  fogMode_ = mode;
  // The table mode is Direct3D's per-pixel fog; the per-vertex mode is a separate state that is
  // not touched here.
  RenderState(D3DRS_FOGTABLEMODE, kFogModes[mode]);
  Mark(true, markChanged);
}

void ID3D9Device::SetFogColor(float r, float g, float b, float a, bool markChanged) {
  const DWORD packed = PackColour(r, g, b, a);
  // Compared after packing, so a change too small to alter any byte is ignored and fogColor_ keeps
  // its earlier floats as well. Red going from 0.5 to 0.501 stays at byte 127 and is skipped.
  if (packed == fogColorD3D_) return;
  fogColorD3D_ = packed;
  fogColor_[0] = r;
  fogColor_[1] = g;
  fogColor_[2] = b;
  fogColor_[3] = a;
  // Called once all four floats are stored, so that whatever it does can read the complete new
  // colour.
  FogChanged();
  RenderState(D3DRS_FOGCOLOR, packed);
  Mark(true, markChanged);
}

void ID3D9Device::SetPointSize(float size, bool markChanged) {
  LogInfo("SetPointSize ,this method need modify \n");
  Mark(ChangeFloatState(pointSize_, D3DRS_POINTSIZE, size), markChanged);
}

void ID3D9Device::SetDepthBias(float bias, bool markChanged) {
  // Compared exactly instead of through ChangeFloatState: useful depth biases are tiny, and a step
  // from 0 to 0.00005 would vanish in the tolerance of 0.0001.
  if (bias == depthBias_) return;
  depthBias_ = bias;
  RenderState(D3DRS_DEPTHBIAS, FloatBits(bias));
  Mark(true, markChanged);
}

void ID3D9Device::EnablePolygonOffset(bool enable) {
  // Switching on needs no work, because SetPolygonOffset itself puts the bias into effect.
  // Switching off sends a slope bias of 0, whose float bits are all zero, so the plain 0 is
  // correct.
  if (enable) return;
  slopeBias_ = 0.0f;
  RenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0);
}

// The factor is the slope-scaled bias with no constant bias, as the OpenGL
// device uses it (slope factor, zero units).
void ID3D9Device::SetPolygonOffset(float factor) {
  slopeBias_ = factor;
  RenderState(D3DRS_SLOPESCALEDEPTHBIAS, FloatBits(factor));
  // The shadow is cleared together with the state; otherwise SetDepthBias could take its old value
  // for current and skip a bias that is needed again.
  depthBias_ = 0.0f;
  RenderState(D3DRS_DEPTHBIAS, 0);
}

void ID3D9Device::SetColorMask(bool r, bool g, bool b, bool a, bool markChanged) {
  // The bits match D3DCOLORWRITEENABLE_RED, GREEN, BLUE and ALPHA. Red and alpha alone give 1 | 8
  // = 9.
  const DWORD mask = (r ? 1u : 0u) | (g ? 2u : 0u) | (b ? 4u : 0u) | (a ? 8u : 0u);
  if (mask == colorMask_) return;
  colorMask_ = mask;
  // The state is sent only if the device reports support for write masks; the shadow records the
  // request either way.
  if (caps_.PrimitiveMiscCaps & D3DPMISCCAPS_COLORWRITEENABLE) {
    RenderState(D3DRS_COLORWRITEENABLE, mask);
  }
  Mark(true, markChanged);
}

void ID3D9Device::SetColorWriteMask(uint32_t mask) {
  IRenderDevice::SetColorWriteMask(mask);
  // Takes a ready-made mask and sends it without comparing. Storing it in the same shadow keeps
  // the comparison in SetColorMask correct afterwards.
  colorMask_ = mask;
  RenderState(D3DRS_COLORWRITEENABLE, mask);
}

// Covers more than textures: the conversion to sRGB on writing to the target is switched together
// with the conversion on reading, for all kStages samplers. There is no comparison, so each call
// sends everything again.
void ID3D9Device::EnableSRGBTexture(bool enable) {
  IRenderDevice::EnableSRGBTexture(enable);
  srgbWrite_ = enable;
  RenderState(D3DRS_SRGBWRITEENABLE, enable);
  if (device_ == nullptr) return;
  for (DWORD stage = 0; stage < kStages; ++stage) {
    device_->SetSamplerState(stage, D3DSAMP_SRGBTEXTURE, enable);
  }
}

void ID3D9Device::SetTextureConstColor(float r, float g, float b, float a, bool markChanged) {
  Mark(ChangeState(textureFactor_, D3DRS_TEXTUREFACTOR, PackColour(r, g, b, a)), markChanged);
}

void ID3D9Device::SetBlendFactor(float r, float g, float b, float a, bool markChanged) {
  Mark(ChangeState(blendFactor_, D3DRS_BLENDFACTOR, PackColour(r, g, b, a)), markChanged);
}

void ID3D9Device::SetAlphaFunc(CompareFunc func, float ref, bool markChanged) {
  if (!InTable(kCompareFuncs, func)) {
    LogInfo("[ID3D9Device::SetAlphaFunc] Invalid arguments: %d.\n", static_cast<int>(func));
    return;
  }
  bool changed = ChangeState(alphaFunc_, D3DRS_ALPHAFUNC, kCompareFuncs[func]);
  // The reference is scaled to the 0 to 255 range Direct3D uses and truncated, so 0.5 becomes 127.
  changed |= ChangeState(alphaRef_, D3DRS_ALPHAREF, static_cast<DWORD>(ref * 255.0f));
  Mark(changed, markChanged);
}

void ID3D9Device::SetZFunc(CompareFunc func, bool markChanged) {
  if (!InTable(kCompareFuncs, func)) {
    LogInfo("[ID3D9Device::SetZFunc] Invalid arguments: %d.\n", static_cast<int>(func));
    return;
  }
  Mark(ChangeState(zFunc_, D3DRS_ZFUNC, kCompareFuncs[func]), markChanged);
}

void ID3D9Device::SetBlendOp(BlendOp op, bool markChanged) {
  if (!InTable(kBlendOps, op)) {
    LogInfo("[IGLDevice::SetBlendOp] Invalid arguments: %d.\n", static_cast<int>(op));
    return;
  }
  Mark(ChangeState(blendOp_, D3DRS_BLENDOP, kBlendOps[op]), markChanged);
}

void ID3D9Device::SetBlendFunc(BlendFactor src, BlendFactor dst, bool markChanged) {
  // Both factors are checked before either is sent, so a bad one cannot leave a new source paired
  // with an old destination. The refusal is silent.
  if (!InTable(kBlendFactors, src) || !InTable(kBlendFactors, dst)) return;
  bool changed = ChangeState(srcBlend_, D3DRS_SRCBLEND, kBlendFactors[src]);
  changed |= ChangeState(dstBlend_, D3DRS_DESTBLEND, kBlendFactors[dst]);
  Mark(changed, markChanged);
}

void ID3D9Device::SetStencilOp(StencilOp fail, StencilOp zfail, StencilOp pass, bool markChanged) {
  // The three operations are accepted or refused as a group, so a partial set is never applied.
  if (!InTable(kStencilOps, fail) || !InTable(kStencilOps, zfail) || !InTable(kStencilOps, pass)) {
    LogInfo("[ID3D9Device::SetStencilOp] Invalid arguments: %d, %d, %d.\n", static_cast<int>(fail),
            static_cast<int>(zfail), static_cast<int>(pass));
    return;
  }
  // A non-zero face writes the ordinary stencil states and face 0 writes the CCW ones. Direct3D
  // reads the CCW set only while two-sided stencil is enabled.
  const bool front = activeStencilFace_ != 0;
  bool changed = ChangeState(front ? stencilFail_ : ccwStencilFail_,
                             front ? D3DRS_STENCILFAIL : D3DRS_CCW_STENCILFAIL, kStencilOps[fail]);
  changed |= ChangeState(front ? stencilZFail_ : ccwStencilZFail_,
                         front ? D3DRS_STENCILZFAIL : D3DRS_CCW_STENCILZFAIL, kStencilOps[zfail]);
  changed |= ChangeState(front ? stencilPass_ : ccwStencilPass_,
                         front ? D3DRS_STENCILPASS : D3DRS_CCW_STENCILPASS, kStencilOps[pass]);
  Mark(changed, markChanged);
}

void ID3D9Device::SetStencilFunc(CompareFunc func, int ref, uint32_t mask, bool markChanged) {
  if (!InTable(kCompareFuncs, func)) {
    LogInfo("[ID3D9Device::SetStencilFunc] Invalid arguments: %d.\n", static_cast<int>(func));
    return;
  }
  const bool front = activeStencilFace_ != 0;
  bool changed =
      ChangeState(front ? stencilFunc_ : ccwStencilFunc_,
                  front ? D3DRS_STENCILFUNC : D3DRS_CCW_STENCILFUNC, kCompareFuncs[func]);
  // Direct3D 9 has no CCW variants of the mask and reference. Whichever face is active, these two
  // values apply to both, and the last call decides.
  changed |= ChangeState(stencilMask_, D3DRS_STENCILMASK, mask);
  changed |= ChangeState(stencilRef_, D3DRS_STENCILREF, static_cast<DWORD>(ref));
  Mark(changed, markChanged);
}

// Direct3D names the winding to drop, whereas the engine names the side, so the answer depends on
// frontFace_. With counter-clockwise fronts, culling the front gives D3DCULL_CCW and culling the
// back gives D3DCULL_CW. Any mode other than none or front is treated as back.
DWORD ID3D9Device::CullValue(int mode) const {
  if (mode == CULLMODE_NONE) return D3DCULL_NONE;
  const bool frontIsCcw = frontFace_ == FRONTFACE_CCW;
  if (mode == CULLMODE_FRONT) return frontIsCcw ? D3DCULL_CCW : D3DCULL_CW;
  return frontIsCcw ? D3DCULL_CW : D3DCULL_CCW;
}

void ID3D9Device::SetCullMode(CullMode mode, bool markChanged) {
  // The range check relies on CULLMODE_FRONT being the lowest and CULLMODE_NONE the highest value
  // of the enumeration.
  if (mode < CULLMODE_FRONT || mode > CULLMODE_NONE) {
    LogInfo("[ID3D9Device::SetCullMode] Invalid arguments: %d.\n", static_cast<int>(mode));
    return;
  }
  const bool changed = cullMode_ != mode;
  cullMode_ = mode;
  if (!changed) return;
  RenderState(D3DRS_CULLMODE, CullValue(mode));
  Mark(true, markChanged);
}

void ID3D9Device::SetFrontFace(FrontFace winding) {
  if (winding != FRONTFACE_CW && winding != FRONTFACE_CCW) return;
  if (winding == frontFace_) return;
  frontFace_ = winding;
  // The cull state was computed from the old winding, so it must be sent again although cullMode_
  // has not changed. With no culling the winding plays no part, and a later SetCullMode picks up
  // the new one.
  if (cullMode_ == CULLMODE_FRONT || cullMode_ == CULLMODE_BACK) {
    RenderState(D3DRS_CULLMODE, CullValue(cullMode_));
  }
}

FrontFace ID3D9Device::GetFrontFace() { return static_cast<FrontFace>(frontFace_); }

// Goes through SetFrontFace so that the cull state follows the swap. Two calls in a row restore
// the first state.
void ID3D9Device::InvertFrontFace() {
  SetFrontFace(frontFace_ == FRONTFACE_CCW ? FRONTFACE_CW : FRONTFACE_CCW);
}

void ID3D9Device::SetShadeMode(ShadeMode mode, bool markChanged) {
  if (mode != SHADEMODE_SMOOTH && mode != SHADEMODE_FLAT) {
    LogInfo("[IGLDevice::SetShadeMode] Invalid arguments: %d.\n", static_cast<int>(mode));
    return;
  }
  // Smooth shading is Gouraud in Direct3D 9. The shadow holds the translated value, unlike
  // fillMode_ below, which holds the engine's.
  const DWORD value = mode == SHADEMODE_FLAT ? D3DSHADE_FLAT : D3DSHADE_GOURAUD;
  Mark(ChangeState(shadeMode_, D3DRS_SHADEMODE, value), markChanged);
}

void ID3D9Device::SetFillMode(FillMode mode, bool markChanged) {
  if (!InTable(kFillModes, mode)) {
    LogInfo("[ID3D9Device::SetFillMode] Invalid arguments: %d.\n", static_cast<int>(mode));
    return;
  }
  if (fillMode_ == mode) return;
  fillMode_ = mode;
  RenderState(D3DRS_FILLMODE, kFillModes[mode]);
  Mark(true, markChanged);
}

// Stubs of operations this device does not have.
void ID3D9Device::PushRenderStates() {
  LogInfo("PushRenderStates ,D3D9 mode is not supported now\n");
}
void ID3D9Device::PopRenderStates() {
  LogInfo("PopRenderStates ,D3D9 mode is not supported now\n");
}
void ID3D9Device::SetGlobalColor(uint32_t) {
  LogInfo("SetGlobalColor ,D3D9 mode is not supported \n");
}
void ID3D9Device::SetGlobalColor(float, float, float, float) {
  LogInfo("SetGlobalColor ,D3D9 mode is not supported\n");
}
void ID3D9Device::SetGlobalColorub(uint8_t, uint8_t, uint8_t, uint8_t) {
  LogInfo("SetGlobalColorub ,D3D9 mode is not supported \n");
}
// Logs only; the four output pointers are not written, so callers keep whatever they stored there.
void ID3D9Device::GetGlobalColor(float*, float*, float*, float*) {
  LogInfo("GetGlobalColor ,D3D9 mode is not supported \n");
}
void ID3D9Device::SetColorMaterial(ColorMaterial, bool) {
  LogInfo("SetColorMaterial,what does this method do..\n");
}
void ID3D9Device::EnableAntialias(int, bool) {}
void ID3D9Device::SetLineWidth(float, bool) {}
void ID3D9Device::EnableTexture(TextureKind, bool) {}
void ID3D9Device::SetTextureGenEyePlane(enum TexCoord, const float*, bool) {}
void ID3D9Device::SetTextureGenObjectPlane(enum TexCoord, const float*, bool) {}

}  // namespace orvix::glrender
