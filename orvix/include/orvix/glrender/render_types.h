#pragma once
// The enumerations of the render device: one set of values for the device,
// the render-pass records and the shader text. Every value is a plain 32-bit
// integer; a device maps it to its platform's constant.
#include <cstdint>

namespace orvix::glrender {

enum TransformType : int32_t {
  TRANSFORM_CAMERA = 0,  // eye to world; the device keeps its inverse as the view
  TRANSFORM_WORLD = 1,
  TRANSFORM_PROJECTION = 2,
  TRANSFORM_TEXTURE = 3,  // of the active texture layer
  // Derived matrices that GetTransform also answers.
  TRANSFORM_MODELVIEW = 4,
  TRANSFORM_MODELVIEW_PROJECTION = 5,
  TRANSFORM_INVERSE_WORLD = 6,
  TRANSFORM_VIEW = 7,
  TRANSFORM_INVERSE_PROJECTION = 8,
  TRANSFORM_INVERSE_MODELVIEW = 9,
  TRANSFORM_INVERSE_MODELVIEW_PROJECTION = 10,
};

enum CullMode : int32_t {
  CULLMODE_FRONT = 0,
  CULLMODE_BACK = 1,
  CULLMODE_NONE = 2,
  CULLMODE_ALL = 3
};

enum FrontFace : int32_t { FRONTFACE_CW = 0, FRONTFACE_CCW = 1 };

enum ShadeMode : int32_t { SHADEMODE_SMOOTH = 0, SHADEMODE_FLAT = 1 };

enum FillMode : int32_t { FILLMODE_SOLID = 0, FILLMODE_LINE = 1, FILLMODE_POINT = 2 };

enum CompareFunc : int32_t {
  COMPAREFUNC_LESSEQUAL = 0,
  COMPAREFUNC_LESS = 1,
  COMPAREFUNC_GREATEREQUAL = 2,
  COMPAREFUNC_GREATER = 3,
  COMPAREFUNC_EQUAL = 4,
  COMPAREFUNC_NOTEQUAL = 5,
  COMPAREFUNC_NEVER = 6,
  COMPAREFUNC_ALWAYS = 7,
};

enum BlendFactor : int32_t {
  BLENDFUNC_ZERO = 0,
  BLENDFUNC_ONE = 1,
  BLENDFUNC_SRCCOLOR = 2,
  BLENDFUNC_DSTCOLOR = 3,
  BLENDFUNC_SRCALPHA = 4,
  BLENDFUNC_DSTALPHA = 5,
  BLENDFUNC_CONSTCOLOR = 6,
  BLENDFUNC_CONSTALPHA = 7,
  BLENDFUNC_INV_SRCCOLOR = 8,
  BLENDFUNC_INV_DSTCOLOR = 9,
  BLENDFUNC_INV_SRCALPHA = 10,
  BLENDFUNC_INV_DSTALPHA = 11,
  BLENDFUNC_INV_CONSTCOLOR = 12,
  BLENDFUNC_INV_CONSTALPHA = 13,
};

enum BlendOp : int32_t { BLENDOP_ADD = 0, BLENDOP_SUBTRACT = 1, BLENDOP_MAX = 2, BLENDOP_MIN = 3 };

// 3 and 4 wrap on OpenGL and saturate on Direct3D 9; 6 and 7 the other way.
enum StencilOp : int32_t {
  STENCILOP_KEEP = 0,
  STENCILOP_ZERO = 1,
  STENCILOP_REPLACE = 2,
  STENCILOP_INCR = 3,
  STENCILOP_DECR = 4,
  STENCILOP_INVERT = 5,
  STENCILOP_INCR_OTHER = 6,
  STENCILOP_DECR_OTHER = 7,
};

enum FogMode : int32_t { FOGMODE_EXP = 0, FOGMODE_EXP2 = 1, FOGMODE_LINEAR = 2 };

// Which material colour follows the vertex colour.
enum ColorMaterial : int32_t {
  COLORMATERIAL_NONE = 0,
  COLORMATERIAL_DIFFUSE = 1,
  COLORMATERIAL_EMISSION = 2,
  COLORMATERIAL_AMBIENT = 3,
};

// Drawing counts primitives, not vertices.
enum PrimitiveType : int32_t {
  PRIMITIVE_QUADS = 0,
  PRIMITIVE_QUAD_STRIP = 1,
  PRIMITIVE_TRIANGLES = 2,
  PRIMITIVE_TRIANGLE_STRIP = 3,
  PRIMITIVE_TRIANGLE_FAN = 4,
  PRIMITIVE_LINES = 5,
  PRIMITIVE_LINE_STRIP = 6,
  PRIMITIVE_LINE_LOOP = 7,
  PRIMITIVE_POINTS = 8,
};

// The texture combiner of a stage.
enum TexOp : int32_t {
  TEXTUREOP_DISABLE = 0,
  TEXTUREOP_REPLACE = 1,
  TEXTUREOP_MODULATE = 2,
  TEXTUREOP_MODULATE2X = 3,  // no script name
  TEXTUREOP_MODULATE4X = 4,
  TEXTUREOP_ADD = 5,
  TEXTUREOP_ADDSIGNED = 6,
  TEXTUREOP_DOT3 = 7,
  TEXTUREOP_LERP = 8,
  TEXTUREOP_SUB = 9,
  TEXTUREOP_BLENDDIFFUSEALPHA = 10,
  TEXTUREOP_BLENDTEXTUREALPHA = 11,
  TEXTUREOP_BLENDFACTORALPHA = 12,
  TEXTUREOP_BLENDTEXTUREALPHAPM = 13,
  TEXTUREOP_BLENDCURRENTALPHA = 14,
  TEXTUREOP_MULADD = 15,
  TEXTUREOP_BUMPENVMAP = 16,
  TEXTUREOP_BUMPENVMAPLUMINANCE = 17,
};

// A combiner argument: the source in the low bits, two modifier bits above.
enum TexArg : int32_t {
  TEXTUREARG_NONE = 0,
  TEXTUREARG_PREVIOUS = 1,
  TEXTUREARG_DIFFUSE = 2,
  TEXTUREARG_TEXTURE = 3,
  TEXTUREARG_CONSTANT = 4,
  TEXTUREARG_TEXTURE0 = 5,
  TEXTUREARG_TEXTURE7 = 12,
  TEXTUREARG_TEXTUREFACTOR = 13,
  TEXTUREARGMOD_INVERT = 0x4000,
  TEXTUREARGMOD_ALPHAONLY = 0x8000,
};

// The source of an argument, both modifier bits cleared.
constexpr int32_t TexArgSource(int32_t arg) {
  return arg & ~(TEXTUREARGMOD_INVERT | TEXTUREARGMOD_ALPHAONLY);
}

enum TexCoord : int32_t { TEXCOORD_S = 0, TEXCOORD_T = 1, TEXCOORD_R = 2, TEXCOORD_Q = 3 };

// 4 and 5 fall back to the sphere map without cube-map support.
enum TexGenMode : int32_t {
  TEXGEN_OFF = 0,
  TEXGEN_OBJECT_LINEAR = 1,
  TEXGEN_EYE_LINEAR = 2,
  TEXGEN_SPHERE_MAP = 3,
  TEXGEN_REFLECTION_MAP = 4,
  TEXGEN_NORMAL_MAP = 5,
};

// Vertex and index buffer placement.
enum BufferUsage : int32_t { BUFFER_STATIC = 0, BUFFER_DYNAMIC = 1, BUFFER_SYSTEM_MEMORY = 2 };

// The four kinds of texture map.
enum TexMapType : int32_t {
  TEXMAP_NORMAL = 0,
  TEXMAP_NORMALIZATION_CUBE = 1,
  TEXMAP_ANIMATED = 2,
  TEXMAP_LIGHTING = 3,
};

// Values that the texture and image layers define; the device only passes
// them on.
enum TextureKind : int32_t;
enum PixelFormat : int32_t;
enum PixelType : int32_t;
enum FilterMode : int32_t;
enum WrapMode : int32_t;

// The vertex-stream mask: the vertex format of arrays, passes and vertex
// declarations. Texture-coordinate set n takes the two bits 31 - 2n and
// 30 - 2n, whose value is its number of components (1 to 3).
enum StreamMask : uint32_t {
  STREAM_POSITION = 0x1,
  STREAM_NORMAL = 0x2,
  STREAM_COLOR0 = 0x4,
  STREAM_COLOR1 = 0x8,
  STREAM_FOGCOORD = 0x10,  // also the vertex weight
  STREAM_BLENDED_POSITION = 0x20,
};

constexpr uint32_t StreamTexCoordBits(int set, uint32_t components) {
  return (components & 3u) << (30 - 2 * set);
}

}  // namespace orvix::glrender
