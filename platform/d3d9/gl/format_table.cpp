// The Direct3D 9 formats on GL.
#include "format_table.h"

#include <span>

namespace platform::d3d9::gl {
namespace {

// Describes Direct3D 9 formats in GL terms through one constant table that is searched linearly.
// Small builders make the entries: colour sets the common fields, depth and block start from its
// result, and srgb, bump and floating take a finished entry and return it with one more property,
// so they wrap the other calls. FindFormat hands out pointers into that table, and RowPitch and
// LevelRows combine an entry with a size in texels; their product is the byte size of a tightly
// packed level.
constexpr GLint kOne = GL_ONE;
constexpr GLint kZero = GL_ZERO;

// The last four arguments say what each sampled channel reads: a stored channel or a constant 0 or
// 1. L8, for example, stores one red byte and passes red, red, red, one, so a stored 255 samples
// as white with alpha 1. Properties without a parameter here keep the defaults of FormatInfo.
FormatInfo colour(D3DFORMAT format, GLenum internal, GLenum upload, GLenum type, unsigned bytes,
                  bool target, GLint r = GL_RED, GLint g = GL_GREEN, GLint b = GL_BLUE,
                  GLint a = GL_ALPHA) {
  FormatInfo info;
  info.format = format;
  info.internalFormat = internal;
  info.uploadFormat = upload;
  info.uploadType = type;
  info.swizzle[0] = r;
  info.swizzle[1] = g;
  info.swizzle[2] = b;
  info.swizzle[3] = a;
  info.bytes = bytes;
  info.renderTarget = target;
  return info;
}

// The bit counts are the ones given, not derived from the GL format: D24FS8 reports 24 depth bits
// although its storage holds a 32-bit float depth.
FormatInfo depth(D3DFORMAT format, GLenum internal, GLenum upload, GLenum type, unsigned bytes,
                 unsigned depthBits, unsigned stencilBits) {
  FormatInfo info = colour(format, internal, upload, type, bytes, false);
  info.depth = true;
  info.depthBits = depthBits;
  info.stencilBits = stencilBits;
  return info;
}

// Upload format and type stay 0 because GL takes compressed data by internal format alone. The
// sRGB form is passed in, since srgb() can only choose between the two uncompressed ones.
FormatInfo block(D3DFORMAT format, GLenum internal, GLenum srgbInternal, unsigned bytes) {
  FormatInfo info = colour(format, internal, 0, 0, bytes, false);
  info.block = true;
  info.srgb = true;
  info.srgbInternalFormat = srgbInternal;
  return info;
}

FormatInfo srgb(FormatInfo info) {
  info.srgb = true;
  // Everything but GL_RGB8 falls to the form with alpha, so only entries stored as GL_RGB8 or
  // GL_RGBA8 may be wrapped. The value also decides what StorageFormat returns, so wrapping an
  // entry changes the storage it gets.
  info.srgbInternalFormat = info.internalFormat == GL_RGB8 ? GL_SRGB8 : GL_SRGB8_ALPHA8;
  return info;
}
FormatInfo bump(FormatInfo info) {
  info.bump = true;
  return info;
}
FormatInfo floating(FormatInfo info) {
  info.floating = true;
  return info;
}

// Made on first use: format look-ups may come from other static objects.
std::span<const FormatInfo> formats() {
  // With GL_BGRA, the packed _REV types put blue in the lowest bits, which matches the Direct3D
  // layout: A8R8G8B8 is 0xAARRGGBB. Formats that differ only in meaning share storage: X1R5G5B5 is
  // kept like A1R5G5B5 but swizzles alpha to 1, and DXT2 and DXT4 use the GL formats of DXT3 and
  // DXT5.
  static const FormatInfo kFormats[] = {
      srgb(colour(D3DFMT_A8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, true)),
      // X formats keep no alpha: stored without it, they read alpha 1.
      srgb(colour(D3DFMT_X8R8G8B8, GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, true)),
      srgb(colour(D3DFMT_A8B8G8R8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, true)),
      srgb(colour(D3DFMT_X8B8G8R8, GL_RGB8, GL_RGBA, GL_UNSIGNED_BYTE, 4, true)),
      colour(D3DFMT_R8G8B8, GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, 3, false),
      colour(D3DFMT_R5G6B5, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, true),
      colour(D3DFMT_X1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, true, GL_RED,
             GL_GREEN, GL_BLUE, kOne),
      colour(D3DFMT_A1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, true),
      colour(D3DFMT_A4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, true),
      colour(D3DFMT_X4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, true, GL_RED,
             GL_GREEN, GL_BLUE, kOne),
      colour(D3DFMT_A2B10G10R10, GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, 4, true),
      colour(D3DFMT_A2R10G10B10, GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV, 4, true),
      colour(D3DFMT_A8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, false, kZero, kZero, kZero, GL_RED),
      colour(D3DFMT_L8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, false, GL_RED, GL_RED, GL_RED, kOne),
      colour(D3DFMT_A8L8, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2, false, GL_RED, GL_RED, GL_RED,
             GL_GREEN),
      colour(D3DFMT_L16, GL_R16, GL_RED, GL_UNSIGNED_SHORT, 2, false, GL_RED, GL_RED, GL_RED, kOne),
      colour(D3DFMT_G16R16, GL_RG16, GL_RG, GL_UNSIGNED_SHORT, 4, true, GL_RED, GL_GREEN, kOne,
             kOne),
      colour(D3DFMT_A16B16G16R16, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, 8, true),
      floating(
          colour(D3DFMT_R16F, GL_R16F, GL_RED, GL_HALF_FLOAT, 2, true, GL_RED, kOne, kOne, kOne)),
      floating(colour(D3DFMT_G16R16F, GL_RG16F, GL_RG, GL_HALF_FLOAT, 4, true, GL_RED, GL_GREEN,
                      kOne, kOne)),
      floating(colour(D3DFMT_A16B16G16R16F, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, true)),
      floating(colour(D3DFMT_R32F, GL_R32F, GL_RED, GL_FLOAT, 4, true, GL_RED, kOne, kOne, kOne)),
      floating(
          colour(D3DFMT_G32R32F, GL_RG32F, GL_RG, GL_FLOAT, 8, true, GL_RED, GL_GREEN, kOne, kOne)),
      floating(colour(D3DFMT_A32B32G32R32F, GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, true)),
      bump(colour(D3DFMT_V8U8, GL_RG8_SNORM, GL_RG, GL_BYTE, 2, false, GL_RED, GL_GREEN, kOne,
                  kOne)),
      bump(colour(D3DFMT_Q8W8V8U8, GL_RGBA8_SNORM, GL_RGBA, GL_BYTE, 4, false)),
      bump(colour(D3DFMT_V16U16, GL_RG16_SNORM, GL_RG, GL_SHORT, 4, false, GL_RED, GL_GREEN, kOne,
                  kOne)),
      block(D3DFMT_DXT1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT,
            8),
      block(D3DFMT_DXT2, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT,
            16),
      block(D3DFMT_DXT3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT,
            16),
      block(D3DFMT_DXT4, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT,
            16),
      block(D3DFMT_DXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT,
            16),
      depth(D3DFMT_D16, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2, 16, 0),
      depth(D3DFMT_D16_LOCKABLE, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2, 16,
            0),
      depth(D3DFMT_D24X8, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, 4, 24, 0),
      depth(D3DFMT_D24S8, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, 24, 8),
      depth(D3DFMT_D24FS8, GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL,
            GL_FLOAT_32_UNSIGNED_INT_24_8_REV, 8, 24, 8),
      depth(D3DFMT_D32, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, 4, 32, 0),
      depth(D3DFMT_D32F_LOCKABLE, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4, 24, 0),
  };
  // The span views a static array, so pointers taken from it outlive the call.
  return kFormats;
}

}  // namespace

// The first match wins, so a format should have a single entry. Callers do not own the result.
const FormatInfo* FindFormat(D3DFORMAT format) {
  for (const FormatInfo& info : formats())
    if (info.format == format) return &info;
  return nullptr;
}

unsigned RowPitch(const FormatInfo& info, unsigned width) {
  // Rounds up to whole blocks: 5 texels of DXT1 need (5 + 3) / 4 = 2 blocks, 16 bytes, and a
  // 1-texel mip level still takes one block.
  if (info.block) return ((width + 3) / 4) * info.bytes;
  // No padding is added: 3 texels of R8G8B8 give 9 bytes, where GL's default unpack alignment of 4
  // would step 12.
  return width * info.bytes;
}

unsigned LevelRows(const FormatInfo& info, unsigned height) {
  // A block row covers four texel rows, so a height of 10 gives 3 rows.
  return info.block ? (height + 3) / 4 : height;
}

}  // namespace platform::d3d9::gl
