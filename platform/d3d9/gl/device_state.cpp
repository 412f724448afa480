// The device's state: Direct3D 9's defaults, the setters that mark what
// changed, and what the dirty groups set in GL at draw time.
#include <algorithm>
#include <cstring>

#include "adapter.h"
#include "device.h"
#include "gl_api.h"
#include "layer_log.h"

namespace platform::d3d9::gl {
namespace {

// Float states share the DWORD array with the others, so they are stored by bit pattern: 1.0f is
// kept as 0x3F800000. bitsFloat is the way back.
DWORD floatBits(float value) {
  DWORD bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float bitsFloat(DWORD bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The value of a transform that was never set; GetTransform and transform() hand it out when the
// map has no entry.
D3DMATRIX identity() {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

// The two BOTH forms have no case here because blendPair deals with them when they are given as
// the source. BLENDFACTOR refers to the constant colour that applyBlend sets. A value outside the
// list becomes GL_ONE.
GLenum blendFactor(DWORD blend) {
  switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
  }
}

// Both interfaces subtract the destination from the source in SUBTRACT and the reverse in
// REVSUBTRACT, so the names map straight across. Values that are not listed add.
GLenum blendOp(DWORD op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

// The source and destination factors, with the two BOTH forms that set
// both at once.
void blendPair(DWORD source, DWORD dest, GLenum* glSource, GLenum* glDest) {
  // With either BOTH form the dest argument is ignored, whatever it holds. Every branch writes
  // both results, so the caller need not initialise them.
  if (source == D3DBLEND_BOTHSRCALPHA) {
    *glSource = GL_SRC_ALPHA;
    *glDest = GL_ONE_MINUS_SRC_ALPHA;
  } else if (source == D3DBLEND_BOTHINVSRCALPHA) {
    *glSource = GL_ONE_MINUS_SRC_ALPHA;
    *glDest = GL_SRC_ALPHA;
  } else {
    *glSource = blendFactor(source);
    *glDest = blendFactor(dest);
  }
}

// ALWAYS falls to the default, together with 0 and other values outside the enumeration. Depth and
// stencil tests both use this mapping.
GLenum compareFunc(DWORD func) {
  switch (func) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// Direct3D's saturating increments are GL's plain ones; its wrapping ones
// are GL's wrapping ones.
GLenum stencilOp(DWORD op) {
  switch (op) {
    case D3DSTENCILOP_ZERO: return GL_ZERO;
    case D3DSTENCILOP_REPLACE: return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT: return GL_INCR;
    case D3DSTENCILOP_DECRSAT: return GL_DECR;
    case D3DSTENCILOP_INVERT: return GL_INVERT;
    case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
    // KEEP and unlisted values leave the stencil as it is.
    default: return GL_KEEP;
  }
}

}  // namespace

// Puts the device's state back to its defaults. A render target must exist, since the viewport and
// scissor take their size from it. Textures, shaders, streams and indices are not touched, so
// releasing those is up to the caller.
void Device::resetState() {
  std::array<DWORD, kD3DRenderStateCount>& rs = renderStates_;
  // Everything starts at 0 and only the nonzero defaults follow. A state whose default is 0, such
  // as ALPHABLENDENABLE or FOGENABLE, needs no line of its own.
  rs.fill(0);
  // The depth test starts on only if the device was created with a depth buffer of its own.
  rs[D3DRS_ZENABLE] = parameters_.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
  rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  rs[D3DRS_ZWRITEENABLE] = TRUE;
  rs[D3DRS_LASTPIXEL] = TRUE;
  rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  // Counter-clockwise triangles are culled, which applyRaster turns into culling GL's back faces.
  rs[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  // Float states have to pass through floatBits; assigning 1.0f directly would store the integer
  // 1, which reads back as a tiny denormal.
  rs[D3DRS_FOGEND] = floatBits(1.0f);
  rs[D3DRS_FOGDENSITY] = floatBits(1.0f);
  rs[D3DRS_STENCILFAIL] = rs[D3DRS_STENCILZFAIL] = rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_STENCILMASK] = rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
  rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  rs[D3DRS_CLIPPING] = TRUE;
  rs[D3DRS_LIGHTING] = TRUE;
  rs[D3DRS_COLORVERTEX] = TRUE;
  rs[D3DRS_LOCALVIEWER] = TRUE;
  rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  rs[D3DRS_POINTSIZE] = floatBits(1.0f);
  rs[D3DRS_POINTSIZE_MIN] = floatBits(1.0f);
  rs[D3DRS_POINTSCALE_A] = floatBits(1.0f);
  rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
  rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
  rs[D3DRS_POINTSIZE_MAX] = floatBits(64.0f);
  rs[D3DRS_COLORWRITEENABLE] = rs[D3DRS_COLORWRITEENABLE1] = rs[D3DRS_COLORWRITEENABLE2] =
      rs[D3DRS_COLORWRITEENABLE3] = 0xF;
  rs[D3DRS_BLENDOP] = rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
  rs[D3DRS_CCW_STENCILFAIL] = rs[D3DRS_CCW_STENCILZFAIL] = rs[D3DRS_CCW_STENCILPASS] =
      D3DSTENCILOP_KEEP;
  rs[D3DRS_CCW_STENCILFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_BLENDFACTOR] = 0xFFFFFFFFu;
  rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;

  for (size_t stage = 0; stage < stageStates_.size(); ++stage) {
    auto& s = stageStates_[stage];
    s.fill(0);
    // Stage 0 multiplies its texture with the current colour, which at the first stage is the
    // diffuse colour. The others start disabled, so the chain ends after one stage.
    s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Each stage starts with the coordinate set of its own number; the high half is 0, so no
    // coordinates are generated.
    s[D3DTSS_TEXCOORDINDEX] = static_cast<DWORD>(stage);
    s[D3DTSS_COLORARG0] = s[D3DTSS_ALPHAARG0] = s[D3DTSS_RESULTARG] = D3DTA_CURRENT;
  }
  for (auto& s : samplerStates_) {
    s.fill(0);
    s[D3DSAMP_ADDRESSU] = s[D3DSAMP_ADDRESSV] = s[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    s[D3DSAMP_MAGFILTER] = s[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    // Without a mip filter only the base level is sampled, until the application asks for more.
    s[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    s[D3DSAMP_MAXANISOTROPY] = 1;
  }
  // An empty map reads as identity for every transform, so nothing has to be filled in.
  transforms_.clear();
  material_ = D3DMATERIAL9{};
  viewport_ = {0, 0, renderTarget_->width(), renderTarget_->height(), 0.0f, 1.0f};
  scissor_ = {0, 0, static_cast<LONG>(renderTarget_->width()),
              static_cast<LONG>(renderTarget_->height())};
  // Clearing the lights sets their Type to 0, the mark by which LightEnable recognises a light
  // that was never set.
  lights_ = {};
  lightEnabled_ = {};
  clipPlanes_ = {};
  // GL still holds the settings from before, so each group is marked for sending again, and so are
  // the 16 samplers, one bit each.
  dirty_ = kDirtyAll;
  dirtySamplers_ = 0xFFFF;
}

// Which dirty group a render state belongs to.
void Device::markRenderState(D3DRENDERSTATETYPE state) {
  // A state missing from its group would change in renderStates_ and never reach GL, so a state
  // newly read by an apply method needs a case here.
  switch (state) {
    case D3DRS_ALPHABLENDENABLE:
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_BLENDOP:
    case D3DRS_SEPARATEALPHABLENDENABLE:
    case D3DRS_SRCBLENDALPHA:
    case D3DRS_DESTBLENDALPHA:
    case D3DRS_BLENDOPALPHA:
    case D3DRS_BLENDFACTOR:
    case D3DRS_COLORWRITEENABLE:
    case D3DRS_DITHERENABLE:
    // These are the states applyBlend reads; the colour mask, dithering and sRGB writes go with
    // them although they act without blending too.
    case D3DRS_SRGBWRITEENABLE: dirty_ |= kDirtyBlend; break;
    case D3DRS_ZENABLE:
    case D3DRS_ZWRITEENABLE:
    case D3DRS_ZFUNC:
    case D3DRS_STENCILENABLE:
    case D3DRS_STENCILFAIL:
    case D3DRS_STENCILZFAIL:
    case D3DRS_STENCILPASS:
    case D3DRS_STENCILFUNC:
    case D3DRS_STENCILREF:
    case D3DRS_STENCILMASK:
    case D3DRS_STENCILWRITEMASK:
    case D3DRS_TWOSIDEDSTENCILMODE:
    case D3DRS_CCW_STENCILFAIL:
    case D3DRS_CCW_STENCILZFAIL:
    case D3DRS_CCW_STENCILPASS:
    case D3DRS_CCW_STENCILFUNC: dirty_ |= kDirtyDepthStencil; break;
    case D3DRS_CULLMODE:
    case D3DRS_FILLMODE:
    case D3DRS_DEPTHBIAS:
    case D3DRS_SLOPESCALEDEPTHBIAS: dirty_ |= kDirtyRaster; break;
    case D3DRS_SCISSORTESTENABLE: dirty_ |= kDirtyScissor; break;
    // The states below shape the fixed-function key. They mark the uniforms as well: the vertex
    // shader's clip planes are masked by CLIPPLANEENABLE and are uploaded under kDirtyTransforms.
    case D3DRS_SHADEMODE:
    case D3DRS_LIGHTING:
    case D3DRS_SPECULARENABLE:
    case D3DRS_LOCALVIEWER:
    case D3DRS_NORMALIZENORMALS:
    case D3DRS_COLORVERTEX:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE:
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_ALPHAFUNC:
    case D3DRS_FOGENABLE:
    case D3DRS_FOGTABLEMODE:
    case D3DRS_FOGVERTEXMODE:
    case D3DRS_RANGEFOGENABLE:
    case D3DRS_CLIPPLANEENABLE: dirty_ |= kDirtyProgram | kDirtyTransforms; break;
    // The remaining states cause at most an extra uniform upload. ALPHAREF, FOGSTART, AMBIENT,
    // TEXTUREFACTOR and POINTSIZE arrive here: they change values and need no other program.
    default: dirty_ |= kDirtyTransforms; break;  // uniforms
  }
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // The number indexes the array, so it is bounded first. The value itself is not checked; the
  // mapping functions give unknown ones a default when they are applied.
  if (state >= kD3DRenderStateCount) return D3DERR_INVALIDCALL;
  // Applications often set the same value again; returning here spares the next draw the whole
  // group.
  if (renderStates_[state] == value) return D3D_OK;
  renderStates_[state] = value;
  markRenderState(state);
  return D3D_OK;
}

// Answers from the device's own copy and not from GL, so it returns exactly what was set,
// including a value that GL never received as such.
HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (state >= kD3DRenderStateCount || value == nullptr) return D3DERR_INVALIDCALL;
  *value = renderStates_[state];
  return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (stage >= stageStates_.size() || type >= kD3DTextureStageStateCount) return D3DERR_INVALIDCALL;
  if (stageStates_[stage][type] == value) return D3D_OK;
  stageStates_[stage][type] = value;
  // Operations and arguments are part of the program key, while the constant and the bump values
  // are uniforms. Both bits are set for any type; if the key turns out the same, bindProgram just
  // finds the same program again.
  dirty_ |= kDirtyProgram | kDirtyTransforms;
  return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (sampler >= samplerStates_.size() || type >= kD3DSamplerStateCount) return D3DERR_INVALIDCALL;
  if (samplerStates_[sampler][type] == value) return D3D_OK;
  samplerStates_[sampler][type] = value;
  // Both marks are needed: applyTextures runs only for kDirtyTextures and then updates only the
  // samplers with a bit here. Sampler 3 sets 0x8.
  dirtySamplers_ |= 1u << sampler;
  dirty_ |= kDirtyTextures;
  return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // The world matrices run from 256 to 511, which makes 511 the last transform Direct3D defines.
  if (matrix == nullptr || state > 511) return D3DERR_INVALIDCALL;
  // Transforms are kept in a map, as only a few of the 512 numbers are in use. The matrix is
  // copied, so the caller's may change afterwards.
  transforms_[state] = *matrix;
  dirty_ |= kDirtyTransforms;
  return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (matrix == nullptr || state > 511) return D3DERR_INVALIDCALL;
  // Looks up with find, since operator[] would add a zero matrix for a transform that was never
  // set, and that would then be read in place of the identity.
  auto found = transforms_.find(state);
  *matrix = found != transforms_.end() ? found->second : identity();
  return D3D_OK;
}

// The lookup for the draw path. It takes no lock and checks no range: the caller must already hold
// the mutex, as the draw calls do, and pass a valid number.
D3DMATRIX Device::transform(uint32_t state) const {
  auto found = transforms_.find(state);
  return found != transforms_.end() ? found->second : identity();
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (viewport == nullptr || renderTarget_ == nullptr) return D3DERR_INVALIDCALL;
  // An empty viewport is refused because PixelCentreOffset divides by both sides. On a target of
  // 640 x 480, X = 320 with a width of 320 just fits; a width of 321 does not.
  if (viewport->Width == 0 || viewport->Height == 0 ||
      viewport->X + viewport->Width > renderTarget_->width() ||
      viewport->Y + viewport->Height > renderTarget_->height()) {
    LogLine("[IDirect3DDevice9::SetViewport] (%u, %u, %u, %u) outside the %u x %u target",
            viewport->X, viewport->Y, viewport->Width, viewport->Height, renderTarget_->width(),
            renderTarget_->height());
    return D3DERR_INVALIDCALL;
  }
  viewport_ = *viewport;
  // Besides glViewport, the half-pixel shift changes with the size. Fixed-function programs get it
  // with the transforms and vertex shaders with their constants, so all three groups are marked.
  dirty_ |= kDirtyViewport | kDirtyTransforms | kDirtyVertexConstants;
  return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (viewport == nullptr) return D3DERR_INVALIDCALL;
  *viewport = viewport_;
  return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL9* material) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (material == nullptr) return D3DERR_INVALIDCALL;
  material_ = *material;
  // Material colours are uniforms, so the program stays as it is.
  dirty_ |= kDirtyTransforms;
  return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, const D3DLIGHT9* light) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (light == nullptr || index >= lights_.size()) return D3DERR_INVALIDCALL;
  // The type goes into the fixed-function key, so only the three known ones may be stored.
  // Refusing 0 also keeps that value free to mean a light that was never set.
  if (light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL) {
    LogLine("[IDirect3DDevice9::SetLight] light type %u is not known", light->Type);
    return D3DERR_INVALIDCALL;
  }
  lights_[index] = *light;
  // A light may be set whether or not it is enabled. Its type can change the program and its
  // values the uniforms, so both are marked.
  dirty_ |= kDirtyTransforms | kDirtyProgram;
  return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (index >= lights_.size()) return D3DERR_INVALIDCALL;
  // An accepted light has a type from 1 to 3, so 0 means that SetLight was not called for it since
  // the last reset. Disabling such a light leaves it unset.
  if (enable && lights_[index].Type == 0) {
    // Direct3D enables an unset light as a white directional one.
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 0};
    light.Direction = {0, 0, 1};
    lights_[index] = light;
  }
  // Disabling keeps the light's values, so enabling it again brings it back as it was. Any nonzero
  // BOOL counts as enabled.
  lightEnabled_[index] = enable != FALSE;
  dirty_ |= kDirtyTransforms | kDirtyProgram;
  return D3D_OK;
}

HRESULT Device::SetClipPlane(DWORD index, const float* plane) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (plane == nullptr || index >= 8) return D3DERR_INVALIDCALL;
  // The eight planes lie one after the other, four floats each: plane 2 takes floats 8 to 11.
  // Setting a plane does not enable it; that is up to D3DRS_CLIPPLANEENABLE.
  std::copy_n(plane, 4, &clipPlanes_[index * 4]);
  dirty_ |= kDirtyTransforms;
  return D3D_OK;
}

HRESULT Device::SetScissorRect(const RECT* rect) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (rect == nullptr) return D3DERR_INVALIDCALL;
  // The rectangle is stored as given, even if it is inverted; applyViewportScissor cuts negative
  // sizes to 0.
  scissor_ = *rect;
  dirty_ |= kDirtyScissor;
  return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (stage >= textures_.size()) return D3DERR_INVALIDCALL;
  if (texture != nullptr && !owns(texture)) {
    LogLine("[IDirect3DDevice9::SetTexture] a texture of another or a released device");
    return D3DERR_INVALIDCALL;
  }
  // Binding the same texture again is dropped, so neither its reference count nor the dirty bits
  // change.
  if (textures_[stage] == texture) return D3D_OK;
  if (texture != nullptr) texture->AddRef();
  if (textures_[stage] != nullptr) textures_[stage]->Release();
  textures_[stage] = texture;
  // The program is marked because the key records for each stage whether it has no texture, a 2D
  // one or a cube.
  dirty_ |= kDirtyTextures | kDirtyProgram;
  return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (texture == nullptr || stage >= textures_.size()) return D3DERR_INVALIDCALL;
  *texture = textures_[stage];
  // The caller receives a reference of its own and has to release it. An empty stage succeeds with
  // null.
  if (*texture != nullptr) (*texture)->AddRef();
  return D3D_OK;
}

// What the dirty groups set.

void Device::applyBlend() {
  const GLApi& gl = Gl();
  const auto& rs = renderStates_;
  // When blending is off, the factors and the equation in GL may be out of date. That does no
  // harm, since turning it on marks this group and sends them all.
  if (rs[D3DRS_ALPHABLENDENABLE]) {
    glEnable(GL_BLEND);
    GLenum source, dest, sourceAlpha, destAlpha;
    blendPair(rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND], &source, &dest);
    // Without separate alpha blending the alpha channel follows the colour factors and operation.
    // GL always takes both pairs, so they are filled in either way.
    if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
      blendPair(rs[D3DRS_SRCBLENDALPHA], rs[D3DRS_DESTBLENDALPHA], &sourceAlpha, &destAlpha);
    } else {
      sourceAlpha = source;
      destAlpha = dest;
    }
    gl.BlendFuncSeparate(source, dest, sourceAlpha, destAlpha);
    gl.BlendEquationSeparate(
        blendOp(rs[D3DRS_BLENDOP]),
        blendOp(rs[D3DRS_SEPARATEALPHABLENDENABLE] ? rs[D3DRS_BLENDOPALPHA] : rs[D3DRS_BLENDOP]));
    // The packed 0xAARRGGBB colour is handed over as R, G, B, A; the default 0xFFFFFFFF gives 1.0
    // four times.
    const DWORD factor = rs[D3DRS_BLENDFACTOR];
    gl.BlendColor(((factor >> 16) & 0xFF) / 255.0f, ((factor >> 8) & 0xFF) / 255.0f,
                  (factor & 0xFF) / 255.0f, ((factor >> 24) & 0xFF) / 255.0f);
  } else {
    glDisable(GL_BLEND);
  }
  // The write mask holds with and without blending, so it stays outside the branch above.
  const DWORD write = rs[D3DRS_COLORWRITEENABLE];
  glColorMask((write & D3DCOLORWRITEENABLE_RED) != 0, (write & D3DCOLORWRITEENABLE_GREEN) != 0,
              (write & D3DCOLORWRITEENABLE_BLUE) != 0, (write & D3DCOLORWRITEENABLE_ALPHA) != 0);
  if (rs[D3DRS_DITHERENABLE])
    glEnable(GL_DITHER);
  else
    glDisable(GL_DITHER);
  if (rs[D3DRS_SRGBWRITEENABLE])
    glEnable(GL_FRAMEBUFFER_SRGB);
  else
    glDisable(GL_FRAMEBUFFER_SRGB);
}

void Device::applyDepthStencil() {
  const GLApi& gl = Gl();
  const auto& rs = renderStates_;
  // Without a depth surface the test is off whatever ZENABLE says, so this outcome depends on the
  // bound surface as well as on the render states.
  const bool depth = depthStencil_ != nullptr && rs[D3DRS_ZENABLE] != D3DZB_FALSE;
  if (depth) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(compareFunc(rs[D3DRS_ZFUNC]));
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // GL writes no depth while the depth test is disabled, so the mask may be set here in either
  // case.
  glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  if (rs[D3DRS_STENCILENABLE] && depthStencil_ != nullptr) {
    glEnable(GL_STENCIL_TEST);
    // Only the low eight bits of the reference are used. The compare mask next to it is passed on
    // in full.
    const GLint ref = static_cast<GLint>(rs[D3DRS_STENCILREF] & 0xFF);
    const GLuint mask = rs[D3DRS_STENCILMASK];
    // Direct3D's front faces are GL's front faces (see applyRaster); its
    // counter-clockwise set applies to the back faces when two-sided.
    gl.StencilFuncSeparate(GL_FRONT, compareFunc(rs[D3DRS_STENCILFUNC]), ref, mask);
    gl.StencilOpSeparate(GL_FRONT, stencilOp(rs[D3DRS_STENCILFAIL]),
                         stencilOp(rs[D3DRS_STENCILZFAIL]), stencilOp(rs[D3DRS_STENCILPASS]));
    // GL keeps separate stencil settings for each face. In one-sided mode the back faces must be
    // given the front's values explicitly, or they would go on with an earlier two-sided setup.
    const bool twoSided = rs[D3DRS_TWOSIDEDSTENCILMODE] != 0;
    gl.StencilFuncSeparate(
        GL_BACK, compareFunc(twoSided ? rs[D3DRS_CCW_STENCILFUNC] : rs[D3DRS_STENCILFUNC]), ref,
        mask);
    gl.StencilOpSeparate(GL_BACK,
                         stencilOp(twoSided ? rs[D3DRS_CCW_STENCILFAIL] : rs[D3DRS_STENCILFAIL]),
                         stencilOp(twoSided ? rs[D3DRS_CCW_STENCILZFAIL] : rs[D3DRS_STENCILZFAIL]),
                         stencilOp(twoSided ? rs[D3DRS_CCW_STENCILPASS] : rs[D3DRS_STENCILPASS]));
    gl.StencilMaskSeparate(GL_FRONT_AND_BACK, rs[D3DRS_STENCILWRITEMASK]);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
}

void Device::applyRaster() {
  const auto& rs = renderStates_;
  // Direct3D's front faces are clockwise on the screen. The top-left
  // origin turns the window's rows, and GL's facing rule turns with them:
  // a triangle clockwise on Direct3D's screen is clockwise to GL as well.
  glFrontFace(GL_CW);
  // With clockwise as the front, culling Direct3D's CW faces means GL_FRONT and culling its CCW
  // faces, the default, means GL_BACK. Any other value draws both sides.
  switch (rs[D3DRS_CULLMODE]) {
    case D3DCULL_CW:
      glEnable(GL_CULL_FACE);
      glCullFace(GL_FRONT);
      break;
    case D3DCULL_CCW:
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      break;
    default: glDisable(GL_CULL_FACE); break;
  }
  const DWORD fill = rs[D3DRS_FILLMODE];
  glPolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_POINT       ? GL_POINT
                                   : fill == D3DFILL_WIREFRAME ? GL_LINE
                                                               : GL_FILL);
  // DEPTHBIAS counts in depth values; GL's units are the format's steps.
  const float bias = bitsFloat(rs[D3DRS_DEPTHBIAS]);
  const float slope = bitsFloat(rs[D3DRS_SLOPESCALEDEPTHBIAS]);
  // A zero bias and slope switch the offset off, which is the state after a reset.
  if (bias != 0.0f || slope != 0.0f) {
    // Multiplying by 2 to the depth bits turns a depth value into steps: a bias of 0.0001 is about
    // 1678 steps at 24 bits and 6.55 at 16. The limit of 24 keeps the shift inside 32 bits for
    // deeper formats.
    const unsigned bits = depthStencil_ != nullptr ? depthStencil_->format().depthBits : 24;
    // GL has one switch for each polygon mode. Setting all three keeps the bias when FILLMODE is
    // wireframe or point.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glEnable(GL_POLYGON_OFFSET_POINT);
    glPolygonOffset(slope, bias * static_cast<float>(1u << std::min(bits, 24u)));
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_POLYGON_OFFSET_LINE);
    glDisable(GL_POLYGON_OFFSET_POINT);
  }
}

// Called at every draw; it tests the two bits itself, and applyState clears them afterwards. The
// rectangles go to GL without turning y, as the window's origin is the upper left.
void Device::applyViewportScissor() {
  if (dirty_ & kDirtyViewport) {
    glViewport(static_cast<GLint>(viewport_.X), static_cast<GLint>(viewport_.Y),
               static_cast<GLsizei>(viewport_.Width), static_cast<GLsizei>(viewport_.Height));
    glDepthRange(viewport_.MinZ, viewport_.MaxZ);
  }
  if (dirty_ & kDirtyScissor) {
    if (renderStates_[D3DRS_SCISSORTESTENABLE]) {
      glEnable(GL_SCISSOR_TEST);
      // GL rejects a negative size. An inverted rectangle, say left 50 and right 20, gets a width
      // of 0, and nothing passes the test.
      glScissor(scissor_.left, scissor_.top, std::max(0, scissor_.right - scissor_.left),
                std::max(0, scissor_.bottom - scissor_.top));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }
}

namespace {

GLenum addressMode(DWORD mode) {
  switch (mode) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    // Direct3D's clamp stops at the edge texels.
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    // WRAP and unlisted values repeat the texture.
    default: return GL_REPEAT;
  }
}

// GL folds the filter inside a level and the one between levels into a single value. Linear within
// a level and point between levels gives GL_LINEAR_MIPMAP_NEAREST.
GLenum minFilter(DWORD min, DWORD mip) {
  // Any filter above POINT counts as linear, anisotropic included; the degree of anisotropy is set
  // apart from this in applyTextures.
  const bool linear = min != D3DTEXF_POINT && min != D3DTEXF_NONE;
  // This must be one of the two filters without mipmaps, so that only the base level is read.
  if (mip == D3DTEXF_NONE) return linear ? GL_LINEAR : GL_NEAREST;
  if (mip == D3DTEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

}  // namespace

void Device::applyTextures() {
  const GLApi& gl = Gl();
  // The textures of all units are bound again when one has changed; sampler parameters, which take
  // many more calls, are sent only for the marked units.
  for (GLuint unit = 0; unit < textures_.size(); ++unit) {
    TextureStore* store = textures_[unit] != nullptr ? StoreOf(textures_[unit]) : nullptr;
    gl.ActiveTexture(GL_TEXTURE0 + unit);
    // A unit has separate bindings for 2D and cube textures. Both are written, one of them with 0,
    // so a texture of the other kind does not stay bound after a change.
    glBindTexture(GL_TEXTURE_2D, store != nullptr && !store->cube() ? store->texture() : 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, store != nullptr && store->cube() ? store->texture() : 0);
    if (!(dirtySamplers_ & (1u << unit))) continue;
    const auto& ss = samplerStates_[unit];
    const GLuint sampler = samplers_[unit];
    gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S,
                         static_cast<GLint>(addressMode(ss[D3DSAMP_ADDRESSU])));
    gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T,
                         static_cast<GLint>(addressMode(ss[D3DSAMP_ADDRESSV])));
    gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_R,
                         static_cast<GLint>(addressMode(ss[D3DSAMP_ADDRESSW])));
    gl.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                         ss[D3DSAMP_MAGFILTER] == D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR);
    gl.SamplerParameteri(
        sampler, GL_TEXTURE_MIN_FILTER,
        static_cast<GLint>(minFilter(ss[D3DSAMP_MINFILTER], ss[D3DSAMP_MIPFILTER])));
    // Either filter asking for anisotropy turns it on. The degree is held between 1 and what the
    // driver offers: with a limit of 16, a request of 0 becomes 1 and 32 becomes 16.
    const bool anisotropic = ss[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC ||
                             ss[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
    gl.SamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                         anisotropic ? std::clamp(static_cast<float>(ss[D3DSAMP_MAXANISOTROPY]),
                                                  1.0f, ProbeGL().maxAnisotropy)
                                     : 1.0f);
    float border[4];
    const DWORD colour = ss[D3DSAMP_BORDERCOLOR];
    border[0] = ((colour >> 16) & 0xFF) / 255.0f;
    border[1] = ((colour >> 8) & 0xFF) / 255.0f;
    border[2] = (colour & 0xFF) / 255.0f;
    border[3] = ((colour >> 24) & 0xFF) / 255.0f;
    gl.SamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    // The bias is another float kept as bits; reading the DWORD as a number would turn 1.0 into
    // over a billion levels.
    gl.SamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, bitsFloat(ss[D3DSAMP_MIPMAPLODBIAS]));
    // Textures of the sRGB formats decode only when the sampler asks.
    gl.SamplerParameteri(sampler, GL_TEXTURE_SRGB_DECODE_EXT,
                         ss[D3DSAMP_SRGBTEXTURE] ? GL_DECODE_EXT : GL_SKIP_DECODE_EXT);
    // MAXMIPLEVEL names the most detailed level sampled.
    gl.SamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(ss[D3DSAMP_MAXMIPLEVEL]));
  }
  // Leaves unit 0 active, so a later glBindTexture that picks no unit does not land on the last
  // one of this loop.
  gl.ActiveTexture(GL_TEXTURE0);
  dirtySamplers_ = 0;
  dirty_ &= ~kDirtyTextures;
}

// Brings GL in line with the stored state before a draw. It needs a current context, which
// prepareDraw arranges, and leaves the program, transform and constant bits to bindProgram.
void Device::applyState() {
  // The targets come first, so that the draw framebuffer is up to date when it is bound on the
  // next line. That binding is repeated at every draw, changed or not.
  if (dirty_ & kDirtyTargets) bindTargets();
  Gl().BindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer_);
  if (dirty_ & kDirtyBlend) applyBlend();
  if (dirty_ & kDirtyDepthStencil) applyDepthStencil();
  if (dirty_ & kDirtyRaster) applyRaster();
  if (dirty_ & kDirtyTextures) applyTextures();
  applyViewportScissor();
  // Only the groups applied above are cleared here; applyTextures has already cleared its own bit.
  // A group added to this method needs its bit in this mask, or it would be sent again at every
  // draw.
  dirty_ &= ~(kDirtyBlend | kDirtyDepthStencil | kDirtyRaster | kDirtyViewport | kDirtyScissor);
}

}  // namespace platform::d3d9::gl
