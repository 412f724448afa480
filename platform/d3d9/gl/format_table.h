#pragma once
// The layer's format table: for each Direct3D 9 format it takes, the GL
// internal format, the upload format and type, the swizzle that makes the
// missing channels read as Direct3D 9 reads them, its size, and what it
// can be used for.
#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/d3d9/d3d9_formats.h"

namespace platform::d3d9::gl {

struct FormatInfo {
  D3DFORMAT format = D3DFMT_UNKNOWN;
  GLenum internalFormat = 0;
  GLenum uploadFormat = 0;
  GLenum uploadType = 0;
  GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  // Bytes per texel, or per 4 x 4 block for block formats.
  unsigned bytes = 0;
  bool block = false;
  bool renderTarget = false;
  bool depth = false;
  unsigned depthBits = 0;
  unsigned stencilBits = 0;
  bool srgb = false;  // sRGB reads and writes
  // The sRGB form of the internal format: the same bits, which samplers
  // decode only when SRGBTEXTURE asks and targets encode only while
  // SRGBWRITEENABLE is on.
  GLenum srgbInternalFormat = 0;
  bool bump = false;  // signed, for the bump-map operations
  bool floating = false;
};

// The entry of the format; null for a format the layer does not take.
const FormatInfo* FindFormat(D3DFORMAT format);

// Bytes of one row of `width` texels (of 4 x 4 blocks for block formats),
// and of the rows of a `height` texels high level.
unsigned RowPitch(const FormatInfo& info, unsigned width);
unsigned LevelRows(const FormatInfo& info, unsigned height);

// The internal format storage takes: the sRGB form where there is one.
inline GLenum StorageFormat(const FormatInfo& info) {
  return info.srgbInternalFormat != 0 ? info.srgbInternalFormat : info.internalFormat;
}

// The adapter's one display format.
constexpr D3DFORMAT kDisplayFormat = D3DFMT_X8R8G8B8;

}  // namespace platform::d3d9::gl
