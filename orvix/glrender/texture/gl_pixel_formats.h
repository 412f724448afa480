#pragma once
// The OpenGL formats of the engine pixel formats a texture uploads.
#include <cstdint>

namespace orvix::glrender {

struct GLPixelFormat {
  uint32_t format;              // of the pixels handed over
  uint32_t internalFormat;      // what the texture stores
  uint32_t compressedInternal;  // with the compressed flag, and for copies
  uint32_t type = 0x1401;       // of each component handed over (GL_UNSIGNED_BYTE)
};

// False for an engine format with no OpenGL counterpart.
bool FindGLPixelFormat(int32_t engineFormat, GLPixelFormat& out);

}  // namespace orvix::glrender
