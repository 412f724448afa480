// The OpenGL device's render-state setters: rasteriser, masks, alpha test,
// blending, depth and stencil, lighting, material and fog. Each maps its
// enumeration, refuses values outside it with its line, and honours
// markChanged.
#include <algorithm>
#include <cstring>

#include "gl_device/gl_device.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/render_config.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// Turns the engine's render-state values into OpenGL fixed-function calls, using small tables
// indexed by enumeration value. Getters such as GetCullMode and IsFogEnabled ask OpenGL and
// refresh a member, while GetFrontFace answers from memory because the winding sent to OpenGL may
// be the opposite one. The material, the asked-for colour material, the winding and the fog values
// stay on the device so that they can be loaded again or compared later. PrepareVertexColour ties
// these together before a draw: it reads which client arrays are on, so the streams must be set
// first, and then switches the colour material or reloads the material to suit.
bool Has(const char* extension) { return GetGLCapabilities()->has(extension); }

// Asked by every pass: kept until the capability table changes.
CachedExtension g_blendSubtract("GL_EXT_blend_subtract");
CachedExtension g_blendColor("GL_EXT_blend_color");
CachedExtension g_separateSpecular("GL_EXT_separate_specular_color");

// Yields the table entry at the value, or 0 when the value is negative or past the end: with the
// three fill modes, 2 gives GL_POINT while 3 and -1 give 0. Callers take 0 as refused, so a table
// that holds GL_ZERO, which is itself 0, needs an extra test at the call.
template <size_t N>
GLenum Lookup(const GLenum (&table)[N], int value) {
  return value >= 0 && static_cast<size_t>(value) < N ? table[value] : 0;
}

// Shared by the alpha, depth and stencil tests. The position is the enumeration's value, so the
// order must not change; value 0 is GL_LEQUAL. No entry is 0, not even GL_NEVER, so a zero from
// Lookup can only mean a value out of range.
constexpr GLenum kCompareFuncs[] = {GL_LEQUAL, GL_LESS,     GL_GEQUAL, GL_GREATER,
                                    GL_EQUAL,  GL_NOTEQUAL, GL_NEVER,  GL_ALWAYS};
// Entry 0 is GL_ZERO, whose value is 0, so Lookup alone cannot tell this valid factor from a
// refused one; SetBlendFunc tests for it separately. NeedsBlendColor depends on the
// constant-colour factors staying at 6, 7, 12 and 13.
constexpr GLenum kBlendFactors[] = {GL_ZERO,
                                    GL_ONE,
                                    GL_SRC_COLOR,
                                    GL_DST_COLOR,
                                    GL_SRC_ALPHA,
                                    GL_DST_ALPHA,
                                    GL_CONSTANT_COLOR,
                                    GL_CONSTANT_ALPHA,
                                    GL_ONE_MINUS_SRC_COLOR,
                                    GL_ONE_MINUS_DST_COLOR,
                                    GL_ONE_MINUS_SRC_ALPHA,
                                    GL_ONE_MINUS_DST_ALPHA,
                                    GL_ONE_MINUS_CONSTANT_COLOR,
                                    GL_ONE_MINUS_CONSTANT_ALPHA};
// GL_ZERO is a valid entry here as well, so SetStencilOp has to excuse it when it looks for zeros.
constexpr GLenum kStencilOps[] = {GL_KEEP,      GL_ZERO,   GL_REPLACE, GL_INCR_WRAP,
                                  GL_DECR_WRAP, GL_INVERT, GL_INCR,    GL_DECR};
constexpr GLenum kFogModes[] = {GL_EXP, GL_EXP2, GL_LINEAR};
constexpr GLenum kFillModes[] = {GL_FILL, GL_LINE, GL_POINT};
constexpr GLenum kShadeModes[] = {GL_SMOOTH, GL_FLAT};
constexpr GLenum kBlendOps[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_MAX, GL_MIN};

// True for the factors that read the constant blend colour: 6 and 7, and their one-minus forms 12
// and 13. Values above 13 also answer true, so with the extension present it is the table check in
// SetBlendFunc that refuses them.
bool NeedsBlendColor(int factor) { return (factor >= 6 && factor <= 7) || factor >= 12; }

}  // namespace

void IGLDevice::EnableDither(bool enable) { Switch(GL_DITHER, enable); }

// Kinds 0, 1 and 2 are polygons, lines and points. Another value is ignored without a log line.
void IGLDevice::EnableAntialias(int primitiveKind, bool enable) {
  constexpr GLenum kKinds[] = {GL_POLYGON_SMOOTH, GL_LINE_SMOOTH, GL_POINT_SMOOTH};
  if (const GLenum kind = Lookup(kKinds, primitiveKind)) Switch(kind, enable);
}

void IGLDevice::SetLineWidth(float width, bool markChanged) {
  const RenderConfig* config = GetRenderConfig();
  // std::clamp is undefined when its upper bound is below its lower one, so the maximum is raised
  // to at least the minimum. With a minimum of 1 and a maximum of 0, every width becomes 1.
  glLineWidth(std::clamp(width, config->minLineWidth,
                         std::max(config->minLineWidth, config->maxLineWidth)));
  Mark(markChanged);
}

void IGLDevice::EnableNormalize(bool enable, bool markChanged) {
  Switch(GL_NORMALIZE, enable);
  Mark(markChanged);
}

void IGLDevice::SetCullMode(CullMode mode, bool markChanged) {
  if (mode == CULLMODE_FRONT || mode == CULLMODE_BACK) {
    gl_.enable(GL_CULL_FACE);
    glCullFace(mode == CULLMODE_FRONT ? GL_FRONT : GL_BACK);
  } else if (mode == CULLMODE_NONE) {
    gl_.disable(GL_CULL_FACE);
  } else {
    LogInfo("[IGLDevice::SetCullMode] Invalid arguments: %d.\n", static_cast<int>(mode));
  }
  // Reached after a refused mode too; the setters that return early, such as SetStencilFunc, skip
  // the mark instead.
  Mark(markChanged);
}

// Rebuilds the mode from two pieces of OpenGL state. The face setting survives while culling is
// disabled, so the enable flag is tested first; otherwise a disabled device would report the last
// face used. GL_FRONT_AND_BACK comes out as CULLMODE_ALL, a mode SetCullMode has no branch for.
CullMode IGLDevice::GetCullMode() {
  GLint face = GL_BACK;
  glGetIntegerv(GL_CULL_FACE_MODE, &face);
  if (!glIsEnabled(GL_CULL_FACE))
    cullMode_ = CULLMODE_NONE;
  else
    cullMode_ = face == GL_FRONT ? CULLMODE_FRONT : face == GL_BACK ? CULLMODE_BACK : CULLMODE_ALL;
  return static_cast<CullMode>(cullMode_);
}

void IGLDevice::SetFrontFace(FrontFace winding) {
  if (winding != FRONTFACE_CW && winding != FRONTFACE_CCW) {
    LogInfo("[IGLDevice::SetFrontFace] Invalid arguments: %d.\n", static_cast<int>(winding));
    return;
  }
  // The asked-for winding is stored before any flip, so GetFrontFace and InvertFrontFace work in
  // the caller's terms and a flip is never applied twice.
  frontFace_ = winding;
  ApplyFrontFace();
}

void IGLDevice::ApplyFrontFace() {
  // The inequality acts as an exclusive or: targetFlip_ reverses whichever winding was asked for.
  // Clockwise with the flip on gives GL_CCW, and counter-clockwise with it on gives GL_CW. The
  // result depends on both members, so a change to either needs this method run again.
  const bool clockwise = (frontFace_ == FRONTFACE_CW) != targetFlip_;
  glFrontFace(clockwise ? GL_CW : GL_CCW);
}

FrontFace IGLDevice::GetFrontFace() { return static_cast<FrontFace>(frontFace_); }

void IGLDevice::InvertFrontFace() {
  SetFrontFace(frontFace_ == FRONTFACE_CW ? FRONTFACE_CCW : FRONTFACE_CW);
}

void IGLDevice::SetShadeMode(ShadeMode mode, bool markChanged) {
  if (const GLenum model = Lookup(kShadeModes, mode))
    glShadeModel(model);
  else
    LogInfo("[IGLDevice::SetShadeMode] Invalid arguments: %d.\n", static_cast<int>(mode));
  Mark(markChanged);
}

void IGLDevice::SetFillMode(FillMode mode, bool markChanged) {
  if (const GLenum fill = Lookup(kFillModes, mode))
    glPolygonMode(GL_FRONT_AND_BACK, fill);
  else
    LogInfo("[IGLDevice::SetFillMode] Invalid arguments: %d.\n", static_cast<int>(mode));
  Mark(markChanged);
}

FillMode IGLDevice::GetFillMode() {
  // OpenGL writes two values for this query, front and back, so the array must hold two. Reading
  // the first is enough because SetFillMode sets both faces alike.
  GLint modes[2] = {GL_FILL, GL_FILL};
  glGetIntegerv(GL_POLYGON_MODE, modes);
  fillMode_ = modes[0] == GL_POINT  ? FILLMODE_POINT
              : modes[0] == GL_LINE ? FILLMODE_LINE
                                    : FILLMODE_SOLID;
  return static_cast<FillMode>(fillMode_);
}

void IGLDevice::SetPointSize(float size, bool markChanged) {
  glPointSize(size);
  Mark(markChanged);
}

void IGLDevice::EnablePolygonOffset(bool enable) {
  // OpenGL has a separate offset switch for each fill mode; setting the three together keeps the
  // offset in force when SetFillMode changes from solid to lines or points.
  Switch(GL_POLYGON_OFFSET_FILL, enable);
  Switch(GL_POLYGON_OFFSET_LINE, enable);
  Switch(GL_POLYGON_OFFSET_POINT, enable);
}

// The constant units term stays 0, so the offset comes from the polygon's depth slope times the
// factor.
void IGLDevice::SetPolygonOffset(float factor) { glPolygonOffset(factor, 0.0f); }

void IGLDevice::EnableClipping(bool, bool) {}

void IGLDevice::SetColorMask(bool r, bool g, bool b, bool a, bool markChanged) {
  glColorMask(r, g, b, a);
  Mark(markChanged);
}

void IGLDevice::EnableAlphaTest(bool enable, bool markChanged) {
  Switch(GL_ALPHA_TEST, enable);
  Mark(markChanged);
}

bool IGLDevice::IsAlphaTestEnabled() {
  alphaTestEnabled_ = glIsEnabled(GL_ALPHA_TEST);
  return alphaTestEnabled_ != 0;
}

void IGLDevice::SetAlphaFunc(CompareFunc func, float ref, bool markChanged) {
  if (const GLenum glFunc = Lookup(kCompareFuncs, func))
    glAlphaFunc(glFunc, ref);
  else
    LogInfo("[IGLDevice::SetAlphaFunc] Invalid arguments: %d, %f.\n", static_cast<int>(func),
            static_cast<double>(ref));
  Mark(markChanged);
}

void IGLDevice::EnableAlphaBlend(bool enable, bool markChanged) {
  Switch(GL_BLEND, enable);
  Mark(markChanged);
}

bool IGLDevice::IsAlphaBlendEnabled() {
  alphaBlendEnabled_ = glIsEnabled(GL_BLEND);
  return alphaBlendEnabled_ != 0;
}

void IGLDevice::SetBlendOp(BlendOp op, bool markChanged) {
  // The entry point is null when the driver lacks it, so it is tested before the operation is
  // looked at. Without it even plain addition is refused, and the state is not marked.
  if (gl_.blendEquation == nullptr) {
    LogInfo("[IGLDevice::SetBlendOp] No hardware support for blend min max.\n");
    return;
  }
  if (op == BLENDOP_SUBTRACT && !g_blendSubtract()) {
    LogInfo("[IGLDevice::SetBlendOp] No hardware support for blend subtract.\n");
    return;
  }
  if (const GLenum equation = Lookup(kBlendOps, op))
    gl_.blendEquation(equation);
  else
    LogInfo("[IGLDevice::SetBlendOp] Invalid arguments: %d.\n", static_cast<int>(op));
  Mark(markChanged);
}

void IGLDevice::SetBlendFunc(BlendFactor src, BlendFactor dst, bool markChanged) {
  // Both factors are checked before anything is sent, so one bad factor leaves the previous pair
  // in force. The answer is fetched once for the two passes of the loop.
  const bool blendColor = g_blendColor();
  for (int factor : {static_cast<int>(src), static_cast<int>(dst)}) {
    if (NeedsBlendColor(factor) && !blendColor) {
      LogInfo("[IGLDevice::SetBlendFunc] Need to have GL_EXT_blend_color extension.\n");
      return;
    }
    // The enumeration ends at 13; nothing beyond it reaches glBlendFunc.
    if (Lookup(kBlendFactors, factor) == 0 && factor != BLENDFUNC_ZERO) {
      LogInfo("[IGLDevice::SetBlendFunc] Invalid arguments: %d, %d.\n", static_cast<int>(src),
              static_cast<int>(dst));
      return;
    }
  }
  // A zero from Lookup can only be GL_ZERO by now, since the loop has turned away values outside
  // the table.
  gl_.blendFunc(Lookup(kBlendFactors, src), Lookup(kBlendFactors, dst));
  Mark(markChanged);
}

void IGLDevice::SetBlendFactor(float r, float g, float b, float a, bool markChanged) {
  if (gl_.blendColor == nullptr) {
    LogInfo("[IGLDevice::SetBlendFactor] Need extension GL_EXT_blend_color.\n");
    return;
  }
  gl_.blendColor(r, g, b, a);
  Mark(markChanged);
}

void IGLDevice::EnableZTest(bool enable, bool markChanged) {
  Switch(GL_DEPTH_TEST, enable);
  Mark(markChanged);
}

void IGLDevice::EnableZWrite(bool enable, bool markChanged) {
  glDepthMask(enable);
  Mark(markChanged);
}

void IGLDevice::SetZFunc(CompareFunc func, bool markChanged) {
  if (const GLenum glFunc = Lookup(kCompareFuncs, func))
    glDepthFunc(glFunc);
  else
    LogInfo("[IGLDevice::SetZFunc] Invalid arguments: %d.\n", static_cast<int>(func));
  Mark(markChanged);
}

void IGLDevice::SetDepthBias(float bias, bool markChanged) {
  if (bias == depthBias_) return;
  depthBias_ = bias;
  gl_.pixelTransferf(GL_DEPTH_BIAS, bias);
  Mark(markChanged);
}

void IGLDevice::EnableStencilTest(bool enable, bool markChanged) {
  Switch(GL_STENCIL_TEST, enable);
  Mark(markChanged);
}

void IGLDevice::EnableTwoSidedStencil(bool enable, bool markChanged) {
  // The stencil-face entry point stands for the two-sided extension: when it is null the switch is
  // skipped without a log line, though the mark still follows.
  if (gl_.activeStencilFace != nullptr) Switch(GL_STENCIL_TEST_TWO_SIDE_EXT, enable);
  Mark(markChanged);
}

void IGLDevice::SetActiveStencilFace(int face, bool markChanged) {
  // Face 0 is the front and 1 the back; other values change nothing. Stencil settings made
  // afterwards go to the selected face.
  if (gl_.activeStencilFace != nullptr && (face == 0 || face == 1))
    gl_.activeStencilFace(face == 0 ? GL_FRONT : GL_BACK);
  Mark(markChanged);
}

void IGLDevice::SetStencilOp(StencilOp fail, StencilOp zfail, StencilOp pass, bool markChanged) {
  const bool wrap = Has("GL_EXT_stencil_wrap");
  GLenum mapped[3];
  // The operations are gathered in the order glStencilOp takes them: stencil fail, depth fail,
  // pass. They are mapped and checked one by one before the call, so a refusal of any leaves the
  // earlier three in place.
  const int ops[3] = {fail, zfail, pass};
  for (int i = 0; i < 3; ++i) {
    mapped[i] = Lookup(kStencilOps, ops[i]);
    if ((ops[i] == STENCILOP_INCR || ops[i] == STENCILOP_DECR) && !wrap) {
      LogInfo("[IGLDevice::SetStencilOp] Need extension GL_EXT_stencil_wrap.\n");
      return;
    }
    if (mapped[i] == 0 && ops[i] != STENCILOP_ZERO) {
      LogInfo("[IGLDevice::SetStencilOp] Invalid arguments: %d, %d, %d.\n", ops[0], ops[1], ops[2]);
      return;
    }
  }
  glStencilOp(mapped[0], mapped[1], mapped[2]);
  Mark(markChanged);
}

void IGLDevice::SetStencilFunc(CompareFunc func, int ref, uint32_t mask, bool markChanged) {
  const GLenum glFunc = Lookup(kCompareFuncs, func);
  if (glFunc == 0) {
    LogInfo("[IGLDevice::SetStencilFunc] Invalid arguments: %d, %d, %d.\n", static_cast<int>(func),
            ref, static_cast<int>(mask));
    return;
  }
  glStencilFunc(glFunc, ref, mask);
  Mark(markChanged);
}

void IGLDevice::SetStencilMask(uint32_t mask, bool markChanged) {
  glStencilMask(mask);
  Mark(markChanged);
}

// Unpacks alpha from the top byte, then red, green and blue, into floats from 0 to 1. For
// 0xFF804000 that gives red 128/255, about 0.50, green 64/255, about 0.25, blue 0 and alpha 1.
void IGLDevice::SetTextureFactor(uint32_t argb) {
  textureFactor_[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
  textureFactor_[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
  textureFactor_[2] = static_cast<float>(argb & 0xFF) / 255.0f;
  textureFactor_[3] = static_cast<float>(argb >> 24) / 255.0f;
  // The texture environment belongs to a texture unit, so the new factor is loaded into each layer
  // with a reader flagged in factorReaders_. That moves the active layer, which is remembered here
  // and put back after the loop; later texture calls would otherwise reach the wrong unit.
  const int active = GetActiveTextureLayer();
  for (int layer = 0; layer < kMaxLayers; ++layer) {
    if (!factorReaders_[layer][0] && !factorReaders_[layer][1]) continue;
    ActivateTextureLayer(layer);
    LoadTextureFactor();
  }
  ActivateTextureLayer(active);
}

void IGLDevice::EnableLighting(bool enable, bool markChanged) {
  // Compares with OpenGL's own state rather than a remembered flag, so a change made elsewhere is
  // noticed.
  if (IsLightingEnabled() != enable) Switch(GL_LIGHTING, enable);
  Mark(markChanged);
}

bool IGLDevice::IsLightingEnabled() {
  lightingQueried_ = glIsEnabled(GL_LIGHTING);
  return lightingQueried_;
}

void IGLDevice::SetAmbientLight(uint32_t color, bool markChanged) {
  // Red is in the lowest byte here, unlike in SetTextureFactor, where it is in bits 16 to 23. The
  // value 0x000000FF is therefore full red with alpha 0.
  const float ambient[4] = {(color & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                            ((color >> 16) & 0xFF) / 255.0f, (color >> 24) / 255.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  Mark(markChanged);
}

void IGLDevice::EnableLocalViewer(bool enable, bool markChanged) {
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, enable ? 1 : 0);
  Mark(markChanged);
}

void IGLDevice::EnableSeparateSpecular(bool enable, bool markChanged) {
  if (!g_separateSpecular()) return;
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
                enable ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
  Mark(markChanged);
}

void IGLDevice::SetColorMaterial(ColorMaterial mode, bool markChanged) {
  // Entry 0 is a filler: COLORMATERIAL_NONE is handled by the first branch, and the zero makes
  // Lookup refuse that place.
  constexpr GLenum kFaces[] = {0, GL_DIFFUSE, GL_EMISSION, GL_AMBIENT};
  if (mode == COLORMATERIAL_NONE) {
    // Records the request, not the current switch: PrepareVertexColour may turn the colour
    // material off for a stream without colours and needs this to know what to bring back.
    colorMaterial_ = mode;
    const bool wasOn = glIsEnabled(GL_COLOR_MATERIAL) != GL_FALSE;
    // Must come before LoadMaterial, because OpenGL ignores glMaterial for the tracked property
    // while the colour material is on. If it was already off, nothing has overwritten the material
    // and the reload is skipped.
    gl_.disable(GL_COLOR_MATERIAL);
    // The colour material left its last vertex colour in the material.
    if (wasOn) LoadMaterial();
  } else if (const GLenum face = Lookup(kFaces, mode)) {
    colorMaterial_ = mode;
    // The tracked property is chosen before enabling. In the other order, enabling would at once
    // copy the current colour into whichever property was tracked before.
    glColorMaterial(GL_FRONT_AND_BACK, face);
    gl_.enable(GL_COLOR_MATERIAL);
  } else {
    LogInfo("[IGLDevice::SetColorMaterial] Invalid arguments: %d.\n", static_cast<int>(mode));
  }
  Mark(markChanged);
}

void IGLDevice::EnableFog(bool enable, bool markChanged) {
  if (IsFogEnabled() != enable) Switch(GL_FOG, enable);
  Mark(markChanged);
}

bool IGLDevice::IsFogEnabled() {
  fogEnabled_ = glIsEnabled(GL_FOG);
  return fogEnabled_ != 0;
}

// The fog setters keep the values in the base's cache as well, which the
// fog getters answer and GPU programs' fog constants are read from; a
// changed value renews the fog stamp. The colour's alpha is kept as 1, as
// reading it back from OpenGL gives.
void IGLDevice::SetFogColor(float r, float g, float b, float a, bool markChanged) {
  const float color[4] = {r, g, b, a};
  glFogfv(GL_FOG_COLOR, color);
  const float kept[4] = {r, g, b, 1.0f};
  // Compares the bytes of all four floats. Setting the same red, green and blue with another alpha
  // leaves the stamp alone, since the kept alpha is fixed at 1.
  if (std::memcmp(kept, fogColor_, sizeof kept) != 0) {
    std::memcpy(fogColor_, kept, sizeof kept);
    FogChanged();
  }
  Mark(markChanged);
}

// Stores a fog value and renews the stamp only when it differs, so setting the same distance again
// does not make programs' fog constants look out of date.
void IGLDevice::keepFogValue(float& kept, float value) {
  if (kept == value) return;
  kept = value;
  FogChanged();
}

void IGLDevice::GetFogColorGL(float* r, float* g, float* b, float* a) {
  float color[4];
  glGetFloatv(GL_FOG_COLOR, color);
  // Matches the alpha SetFogColor keeps, so the comparison below finds a real colour change and
  // not merely a different alpha. The cache is brought in line with OpenGL before the answer is
  // given.
  color[3] = 1.0f;
  if (std::memcmp(color, fogColor_, sizeof color) != 0) {
    std::memcpy(fogColor_, color, sizeof color);
    FogChanged();
  }
  float* out[4] = {r, g, b, a};
  // A caller may pass null for a component it does not want.
  for (int i = 0; i < 4; ++i)
    if (out[i] != nullptr) *out[i] = fogColor_[i];
}

void IGLDevice::SetFogStart(float start, bool markChanged) {
  glFogf(GL_FOG_START, start);
  keepFogValue(fogStart_, start);
  Mark(markChanged);
}

void IGLDevice::SetFogEnd(float end, bool markChanged) {
  glFogf(GL_FOG_END, end);
  keepFogValue(fogEnd_, end);
  Mark(markChanged);
}

void IGLDevice::SetFogDensity(float density, bool markChanged) {
  glFogf(GL_FOG_DENSITY, density);
  keepFogValue(fogDensity_, density);
  Mark(markChanged);
}

void IGLDevice::SetFogMode(FogMode mode, bool markChanged) {
  if (const GLenum fog = Lookup(kFogModes, mode)) {
    glFogi(GL_FOG_MODE, static_cast<GLint>(fog));
    // Stored only for an accepted mode, so a refused one leaves both this member and OpenGL's mode
    // as they were.
    fogMode_ = mode;
  } else
    LogInfo("[IGLDevice::SetFogMode] Invalid arguments: %d.\n", static_cast<int>(mode));
  Mark(markChanged);
}

void IGLDevice::SetMaterial(const Material* material, bool markChanged) {
  if (material != nullptr) {
    // The device keeps its own copy, so LoadMaterial can send it again after vertex colours have
    // overwritten part of OpenGL's material, without the caller's object still existing. A null
    // material leaves the current one in place.
    material_ = *material;
    LoadMaterial();
  }
  Mark(markChanged);
}

void IGLDevice::LoadMaterial() {
  glMaterialfv(GL_FRONT, GL_DIFFUSE, material_.diffuse);
  glMaterialfv(GL_FRONT, GL_SPECULAR, material_.specular);
  glMaterialfv(GL_FRONT, GL_AMBIENT, material_.ambient);
  glMaterialfv(GL_FRONT, GL_EMISSION, material_.emission);
  glMaterialf(GL_FRONT, GL_SHININESS, material_.shininess);
}

// OpenGL's colour material takes the current colour even when no colour
// array is on, so a stream without colours would light with the last colour
// given instead of the material. Such a stream draws with the colour
// material off and the global colour (white unless set) as its vertices'
// colour; a stream with colours gets the asked-for colour material back.
void IGLDevice::PrepareVertexColour() {
  const bool colours = (enabledArrays_ & STREAM_COLOR0) != 0;
  // The colour material follows vertex colours only when the stream has them and a mode was asked
  // for. With a diffuse mode set, a stream without colours turns it off, and the next stream with
  // colours turns it on again; colorMaterial_ stays unchanged throughout.
  const bool follow = colours && colorMaterial_ != COLORMATERIAL_NONE;
  if (follow != (glIsEnabled(GL_COLOR_MATERIAL) != GL_FALSE)) {
    if (follow) {
      gl_.enable(GL_COLOR_MATERIAL);
    } else {
      gl_.disable(GL_COLOR_MATERIAL);
      // The last vertex colour is still in the tracked property after the switch, so the stored
      // material is sent again, once tracking is off and OpenGL accepts it.
      LoadMaterial();
    }
  }
  // Comes after the switch above: the colour material is off by now whenever the stream has no
  // colours, so the global colour cannot run into the material.
  if (!colours) glColor4ubv(globalColor_);
}

// Passes call it for every bump-mapped stage of every draw: reported once.
void IGLDevice::SetBumpMapping_HeightMapPara(float, float, float, float, float, float) {
  if (bumpParametersReported_) return;
  bumpParametersReported_ = true;
  LogError("IGLDevice::SetBumpMapping_HeightMapPara not support\r\n");
}

}  // namespace orvix::glrender
