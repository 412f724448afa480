// The engine pixel formats a texture uploads, with their OpenGL formats.
#include "gl_pixel_formats.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "orvix/basic/pixel_format.h"

namespace orvix::glrender {

bool FindGLPixelFormat(int32_t engineFormat, GLPixelFormat& out) {
  using namespace orvix::basic;
  switch (engineFormat) {
    case PF_RGBA8:
    case PF_RGBX8: out = {GL_RGBA, 4, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT}; return true;
    case PF_RGB8: out = {GL_RGB, 3, GL_COMPRESSED_RGB_S3TC_DXT1_EXT}; return true;
    // The blue-first layouts the BMP and DDS decoders give.
    case PF_BGRA8: out = {GL_BGRA, 4, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT}; return true;
    case PF_BGR8: out = {GL_BGR, 3, GL_COMPRESSED_RGB_S3TC_DXT1_EXT}; return true;
    case PF_A8: out = {GL_ALPHA, GL_ALPHA, GL_COMPRESSED_ALPHA_ARB}; return true;
    case PF_L8: out = {GL_LUMINANCE, GL_LUMINANCE, GL_COMPRESSED_LUMINANCE_ARB}; return true;
    case PF_L8A8:
      out = {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_COMPRESSED_LUMINANCE_ALPHA_ARB};
      return true;
    // The float render targets (shadow depths), one channel handed over
    // as 32-bit floats.
    case PF_R16F: out = {GL_RED, GL_R16F, GL_R16F, GL_FLOAT}; return true;
    case PF_R32F: out = {GL_RED, GL_R32F, GL_R32F, GL_FLOAT}; return true;
    // Scene depth copies (depth and stencil packed), read back as depth.
    case PF_D24S8:
      out = {GL_DEPTH_STENCIL, GL_DEPTH24_STENCIL8, GL_DEPTH24_STENCIL8, GL_UNSIGNED_INT_24_8};
      return true;
    default: return false;
  }
}

}  // namespace orvix::glrender
