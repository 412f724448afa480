// The texture state of the active layer on the OpenGL device: target
// switches, the combiner through the three combine extensions or the plain
// environment modes, and texture-coordinate generation with its caches.
#include <string_view>

#include "gl_device/gl_device.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

// Asked on every stage change: kept until the capability table changes.
CachedExtension g_combine4("GL_NV_texture_env_combine4");
CachedExtension g_combineArb("GL_ARB_texture_env_combine");
CachedExtension g_combineExt("GL_EXT_texture_env_combine");
CachedExtension g_dot3Arb("GL_ARB_texture_env_dot3");
CachedExtension g_dot3Ext("GL_EXT_texture_env_dot3");
CachedExtension g_envAddExt("GL_EXT_texture_env_add");
CachedExtension g_envAddArb("GL_ARB_texture_env_add");
CachedExtension g_crossbar("GL_ARB_texture_env_crossbar");
CachedExtension g_texture3D("GL_EXT_texture3D");
CachedExtension g_cubeMap("GL_ARB_texture_cube_map");

// The combine extension that decides, or null without one.
const char* CombineExtension() {
  // The order matters when several are present: with both the NV and the ARB extension the answer
  // is the NV name, and CombineFunction then asks for the EXT dot product, not the ARB one.
  if (g_combine4()) return "GL_NV_texture_env_combine4";
  if (g_combineArb()) return "GL_ARB_texture_env_combine";
  if (g_combineExt()) return "GL_EXT_texture_env_combine";
  return nullptr;
}

// Gives the combiner function for one half of a stage. The extension must not be null, since a
// string_view is built from it; SetCombiner leaves before this call when there is none. An
// operation without a case of its own multiplies.
GLenum CombineFunction(TexOp op, const char* extension) {
  switch (op) {
    case TEXTUREOP_REPLACE: return GL_REPLACE;
    case TEXTUREOP_ADD: return GL_ADD;
    case TEXTUREOP_ADDSIGNED: return GL_ADD_SIGNED;
    case TEXTUREOP_LERP: return GL_INTERPOLATE;
    case TEXTUREOP_DOT3: {
      // Each dot product token belongs to its own combine extension, so the ARB one is used only
      // under ARB combine and the EXT one under the other two. Without the matching extension the
      // stage multiplies instead.
      const bool arb = std::string_view(extension) == "GL_ARB_texture_env_combine";
      if (arb && g_dot3Arb()) return GL_DOT3_RGBA_ARB;
      if (!arb && g_dot3Ext()) return GL_DOT3_RGBA_EXT;
      return GL_MODULATE;
    }
    default: return GL_MODULATE;
  }
}

// The nearest single environment mode when no combine extension exists. Signed addition becomes
// plain addition and so loses its half bias, and both fall back to multiplying without an add
// extension.
GLenum PlainMode(TexOp op, TexArg arg3) {
  switch (op) {
    case TEXTUREOP_REPLACE: return GL_REPLACE;
    case TEXTUREOP_MODULATE: return GL_MODULATE;
    case TEXTUREOP_ADD:
    case TEXTUREOP_ADDSIGNED: return g_envAddExt() || g_envAddArb() ? GL_ADD : GL_MODULATE;
    // GL_BLEND mixes towards the environment colour by the texture's colour, GL_DECAL mixes
    // towards the texture by its alpha, so the third argument, the weight, picks between them.
    case TEXTUREOP_LERP: return TexArgSource(arg3) == TEXTUREARG_CONSTANT ? GL_BLEND : GL_DECAL;
    default: return GL_REPLACE;
  }
}

// Constant and texture factor share one answer because a texture unit has a single environment
// colour; SetCombiner decides which of the two is loaded there.
GLenum ArgSource(int arg) {
  const int source = TexArgSource(arg);
  if (source == TEXTUREARG_PREVIOUS) return GL_PREVIOUS;
  if (source == TEXTUREARG_DIFFUSE) return GL_PRIMARY_COLOR;
  if (source == TEXTUREARG_CONSTANT || source == TEXTUREARG_TEXTUREFACTOR) return GL_CONSTANT;
  // Reading another unit's texture needs crossbar or combine4: TEXTUREARG_TEXTURE0 + 3 then gives
  // GL_TEXTURE0 + 3. Without either, the argument falls through to the stage's own texture.
  if (source >= TEXTUREARG_TEXTURE0 && source <= TEXTUREARG_TEXTURE7 &&
      (g_crossbar() || g_combine4()))
    return GL_TEXTURE0 + (source - TEXTUREARG_TEXTURE0);
  return GL_TEXTURE;
}

// The alpha half of a combiner accepts only alpha operands, so there the alpha-only modifier makes
// no difference; in the colour half it spreads alpha over all three channels.
GLenum ArgOperand(int arg, bool alpha) {
  const bool invert = (arg & TEXTUREARGMOD_INVERT) != 0;
  if (alpha || (arg & TEXTUREARGMOD_ALPHAONLY) != 0)
    return invert ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
  return invert ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// Both tables are indexed by the TexCoord value, so their order must stay that of the enum. The
// public methods check the range before indexing.
constexpr GLenum kTexGenCoords[] = {GL_S, GL_T, GL_R, GL_Q};
constexpr GLenum kTexGenSwitches[] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                      GL_TEXTURE_GEN_Q};

}  // namespace

// The layer last asked for. OpenGL may still be on another unit until FlushLayer runs, so each
// method that touches unit state flushes first.
int IGLDevice::ActiveLayer() { return GetActiveTextureLayer(); }

// Switches one texture target on the active layer. Kinds 2 and 3 give no target without their
// extension, and the call then ends without a log line.
void IGLDevice::EnableTexture(TextureKind kind, bool enable) {
  GLenum target = 0;
  switch (static_cast<int>(kind)) {
    case 0: target = GL_TEXTURE_1D; break;
    case 1: target = GL_TEXTURE_2D; break;
    case 2: target = g_texture3D() ? GL_TEXTURE_3D : 0; break;
    case 3: target = g_cubeMap() ? GL_TEXTURE_CUBE_MAP : 0; break;
    default:
      LogInfo("[IGLDevice::EnableTexture] Invalid arguments: %d, %d.\n", static_cast<int>(kind),
              enable ? 1 : 0);
      return;
  }
  // Must come before glIsEnabled, which answers for the unit that OpenGL has active.
  FlushLayer();
  if (target == 0 || (glIsEnabled(target) != 0) == enable) return;
  Switch(target, enable);
  // DisableStage switches targets off behind a kept "disable" record. Once a target is on again
  // that record no longer describes the unit, and without forgetting it SetCombiner would skip the
  // next identical disable and leave the texture on.
  if (enable) ForgetCombiners(activeLayer_);
}

// A negative layer resets the records of all layers, a layer at or beyond kMaxLayers does nothing.
// Both halves, colour and alpha, are reset together.
void IGLDevice::ForgetCombiners(int layer) {
  if (layer < 0) {
    for (auto& layerKept : keptCombiners_) layerKept[0] = layerKept[1] = KeptCombiner{};
  } else if (layer < kMaxLayers) {
    keptCombiners_[layer][0] = keptCombiners_[layer][1] = KeptCombiner{};
  }
}

void IGLDevice::EnableTextureGen(enum TexCoord coord, bool enable, bool markChanged) {
  if (coord < TEXCOORD_S || coord > TEXCOORD_Q) {
    LogInfo("[IGLDevice::EnableTextureGen] Invalid arguments: %d, %d.\n", static_cast<int>(coord),
            enable ? 1 : 0);
    return;
  }
  FlushLayer();
  Switch(kTexGenSwitches[coord], enable);
  Mark(markChanged);
}

// Sets how one coordinate is generated on the active layer. The requested mode is cached per layer
// and coordinate, and the same mode again returns before any OpenGL call.
void IGLDevice::SetTextureGenMode(enum TexCoord coord, TexGenMode mode, bool markChanged) {
  if (coord < TEXCOORD_S || coord > TEXCOORD_Q || mode < TEXGEN_OFF || mode > TEXGEN_NORMAL_MAP) {
    LogInfo("[IGLDevice::SetTextureGenMode] Invalid arguments: %d, %d.\n", static_cast<int>(coord),
            static_cast<int>(mode));
    return;
  }
  int32_t& stored = texGenModes_[ActiveLayer() % kMaxLayers][coord];
  if (stored == mode) return;
  if (mode == TEXGEN_OFF) {
    EnableTextureGen(coord, false, markChanged);
    stored = TEXGEN_OFF;
    return;
  }
  // Reflection and normal maps need the cube map extension; without it they keep the sphere map
  // default set below. The cache still stores the mode asked for, so repeating the request is
  // skipped as well.
  const bool cube = g_cubeMap();
  GLint glMode = GL_SPHERE_MAP;
  if (mode == TEXGEN_OBJECT_LINEAR) glMode = GL_OBJECT_LINEAR;
  if (mode == TEXGEN_EYE_LINEAR) glMode = GL_EYE_LINEAR;
  if (mode == TEXGEN_REFLECTION_MAP && cube) glMode = GL_REFLECTION_MAP;
  if (mode == TEXGEN_NORMAL_MAP && cube) glMode = GL_NORMAL_MAP;
  FlushLayer();
  gl_.texGeni(kTexGenCoords[coord], GL_TEXTURE_GEN_MODE, glMode);
  // The switch is thrown only when leaving the off state, and after the mode is set, so generation
  // never starts with the old mode.
  if (stored == TEXGEN_OFF) EnableTextureGen(coord, true, markChanged);
  stored = mode;
}

// Turns generation on for the first count coordinates and off for the rest; the first parameter is
// not used. A count of 2 switches S and T on, R and Q off.
void IGLDevice::SetTextureTransformFlags(int, int count) {
  int32_t& stored = texCoordCounts_[ActiveLayer() % kMaxLayers];
  if (stored == count) return;
  // A count outside 1 to 4 switches all four off, yet the raw count is what is stored and compared
  // next time.
  const int on = count >= 1 && count <= 4 ? count : 0;
  for (int coord = 0; coord < 4; ++coord)
    EnableTextureGen(static_cast<enum TexCoord>(coord), coord < on, false);
  stored = count;
}

// OpenGL multiplies an eye plane by the inverse of the modelview matrix in force at this call, so
// the camera and world transforms must be set beforehand. The pointer must lead to four floats.
void IGLDevice::SetTextureGenEyePlane(enum TexCoord coord, const float* plane4, bool markChanged) {
  if (coord < TEXCOORD_S || coord > TEXCOORD_Q) {
    LogInfo("[IGLDevice::SetTextureGenEyePlane] Invalid coord: %d.\n", static_cast<int>(coord));
    return;
  }
  FlushLayer();
  glTexGenfv(kTexGenCoords[coord], GL_EYE_PLANE, plane4);
  Mark(markChanged);
}

// Unlike the eye plane, an object plane is kept by OpenGL as given, so the modelview matrix of the
// moment has no influence.
void IGLDevice::SetTextureGenObjectPlane(enum TexCoord coord, const float* plane4,
                                         bool markChanged) {
  if (coord < TEXCOORD_S || coord > TEXCOORD_Q) {
    LogInfo("[IGLDevice::SetTextureGenObjectPlane] Invalid coord: %d.\n", static_cast<int>(coord));
    return;
  }
  FlushLayer();
  glTexGenfv(kTexGenCoords[coord], GL_OBJECT_PLANE, plane4);
  Mark(markChanged);
}

// There is one constant colour for the device but one environment colour per unit. This call loads
// only the active unit; SetCombiner loads the kept colour for other stages as they are set to read
// it.
void IGLDevice::SetTextureConstColor(float r, float g, float b, float a, bool markChanged) {
  constColor_[0] = r;
  constColor_[1] = g;
  constColor_[2] = b;
  constColor_[3] = a;
  FlushLayer();
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constColor_);
  Mark(markChanged);
}

void IGLDevice::LoadTextureFactor() {
  FlushLayer();
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, textureFactor_);
}

// Runs for the active unit, which SetCombiner has already flushed to. With combine4 the given half
// is first made to hand on the previous stage's result, then the texture targets go off.
void IGLDevice::DisableStage(bool alpha) {
  if (g_combine4()) {
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, GL_REPLACE);
    // The operand and source tokens for arguments 0, 1 and 2 are consecutive in OpenGL, so adding
    // i reaches each one.
    for (int i = 0; i < 3; ++i) {
      glTexEnvi(GL_TEXTURE_ENV, (alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB) + i,
                alpha ? GL_SRC_ALPHA : GL_SRC_COLOR);
      glTexEnvi(GL_TEXTURE_ENV, (alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB) + i, GL_PREVIOUS);
    }
  }
  gl_.disable(GL_TEXTURE_1D);
  gl_.disable(GL_TEXTURE_2D);
  gl_.disable(GL_TEXTURE_3D);
  if (g_cubeMap()) gl_.disable(GL_TEXTURE_CUBE_MAP);
}

// Programs the colour or the alpha half of the active stage: first the environment colour it
// reads, then the comparison with the kept operation, then the combiner or plain mode.
void IGLDevice::SetCombiner(bool alpha, TexOp op, TexArg arg1, TexArg arg2, TexArg arg3,
                            float scale) {
  FlushLayer();
  const int layer = GetActiveTextureLayer();
  const bool readsFactor =
      op != TEXTUREOP_DISABLE && (TexArgSource(arg1) == TEXTUREARG_TEXTUREFACTOR ||
                                  TexArgSource(arg2) == TEXTUREARG_TEXTUREFACTOR ||
                                  TexArgSource(arg3) == TEXTUREARG_TEXTUREFACTOR);
  const bool readsConstant =
      op != TEXTUREOP_DISABLE &&
      (TexArgSource(arg1) == TEXTUREARG_CONSTANT || TexArgSource(arg2) == TEXTUREARG_CONSTANT ||
       TexArgSource(arg3) == TEXTUREARG_CONSTANT);
  if (layer >= 0 && layer < kMaxLayers) {
    // The factor wins when a half reads both factor and constant, as only one colour fits in the
    // unit. This runs before the early return below because the colour may have changed while the
    // operation stayed the same.
    factorReaders_[layer][alpha ? 1 : 0] = readsFactor;
    if (readsFactor)
      LoadTextureFactor();
    else if (readsConstant)
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constColor_);
  }
  // The same operation again changes nothing that OpenGL holds: the
  // factor or constant colour it reads was loaded above.
  if (layer >= 0 && layer < kMaxLayers) {
    KeptCombiner& kept = keptCombiners_[layer][alpha ? 1 : 0];
    const uint64_t generation = GetGLCapabilities()->generation();
    // The generation is part of the key, so a changed capability table sends the operation again
    // even when all its arguments are equal.
    if (kept.generation == generation && kept.op == op && kept.arg1 == arg1 && kept.arg2 == arg2 &&
        kept.arg3 == arg3 && kept.scale == scale)
      return;
    kept = {generation, op, arg1, arg2, arg3, scale};
  }
  const char* extension = CombineExtension();
  if (extension == nullptr) {
    // A plain environment mode covers colour and alpha together, so the colour call alone sets it.
    if (alpha) return;
    if (op == TEXTUREOP_DISABLE) return DisableStage(alpha);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, PlainMode(op, arg3));
    return;
  }
  // Set before the disable case too, since the pass-through that DisableStage writes with combine4
  // takes effect only in combine mode.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  if (op == TEXTUREOP_DISABLE) return DisableStage(alpha);
  glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB,
            CombineFunction(op, extension));
  const int args[3] = {arg1, arg2, arg3};
  for (int i = 0; i < 3; ++i) {
    glTexEnvi(GL_TEXTURE_ENV, (alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB) + i,
              ArgOperand(args[i], alpha));
    // An absent argument leaves the unit's former source in place. That has no effect where the
    // function ignores the slot: GL_REPLACE reads only argument 0.
    if (TexArgSource(args[i]) != TEXTUREARG_NONE)
      glTexEnvi(GL_TEXTURE_ENV, (alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB) + i,
                ArgSource(args[i]));
  }
  // OpenGL takes only 1, 2 and 4 and ignores any other scale with an error,
  // which would leave the stage's previous scale in force; a new pass's
  // stages carry 0. Other values scale by 1, as the Direct3D 9 device,
  // which reads no scale, does.
  const float applied = scale == 2.0f || scale == 4.0f ? scale : 1.0f;
  glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, applied);
}

void IGLDevice::SetTextureBlendColorOp(TexOp op, TexArg arg1, TexArg arg2, TexArg arg3, float scale,
                                       bool markChanged) {
  // The message does not end the call: the operation still goes to SetCombiner, where it has no
  // case and becomes multiplying with a combine extension, replacing without.
  if (op == TEXTUREOP_BUMPENVMAP || op == TEXTUREOP_BUMPENVMAPLUMINANCE)
    orvix::kernel::LogError(
        "IGLDevice::SetTextureBlendColorOp TEXTUREBLENDOP_BUMPENVMAP || "
        "TEXTUREBLENDOP_BUMPENVMAPLUMINANCE not supported.\r\n");
  SetCombiner(false, op, arg1, arg2, arg3, scale);
  Mark(markChanged);
}

void IGLDevice::SetTextureBlendAlphaOp(TexOp op, TexArg arg1, TexArg arg2, TexArg arg3, float scale,
                                       bool markChanged) {
  // Without a combine extension this changes no environment mode; only the environment colour and
  // the kept records can change.
  SetCombiner(true, op, arg1, arg2, arg3, scale);
  Mark(markChanged);
}

}  // namespace orvix::glrender
