#pragma once
// The OpenGL and GLU entry points the texture code calls, looked up once
// when a texture manager is made: first in the capability table (the
// extensions' entry points, and any core function placed there, as tests do
// to count calls), then through the resolver for the core functions; GLU's
// mipmap builders default to the linked library. The extension flags the
// textures test are read at the same moment.
#include <cstdint>

#include "orvix/glrender/gl_capabilities.h"

namespace orvix::glrender {

struct GLTextureCalls {
  using Enum = uint32_t;
  void (*bindTexture)(Enum target, uint32_t name) = nullptr;
  void (*genTextures)(int32_t count, uint32_t* names) = nullptr;
  void (*deleteTextures)(int32_t count, const uint32_t* names) = nullptr;
  void (*texImage1D)(Enum, int32_t, int32_t, int32_t, int32_t, Enum, Enum, const void*) = nullptr;
  void (*texImage2D)(Enum, int32_t, int32_t, int32_t, int32_t, int32_t, Enum, Enum,
                     const void*) = nullptr;
  void (*texImage3D)(Enum, int32_t, Enum, int32_t, int32_t, int32_t, int32_t, Enum, Enum,
                     const void*) = nullptr;
  void (*texSubImage1D)(Enum, int32_t, int32_t, int32_t, Enum, Enum, const void*) = nullptr;
  void (*texSubImage2D)(Enum, int32_t, int32_t, int32_t, int32_t, int32_t, Enum, Enum,
                        const void*) = nullptr;
  void (*texSubImage3D)(Enum, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, Enum,
                        Enum, const void*) = nullptr;
  void (*compressedTexImage2D)(Enum, int32_t, Enum, int32_t, int32_t, int32_t, int32_t,
                               const void*) = nullptr;
  void (*compressedTexSubImage2D)(Enum, int32_t, int32_t, int32_t, int32_t, int32_t, Enum, int32_t,
                                  const void*) = nullptr;
  void (*getCompressedTexImage)(Enum, int32_t, void*) = nullptr;
  void (*texParameteri)(Enum, Enum, int32_t) = nullptr;
  void (*texParameterf)(Enum, Enum, float) = nullptr;
  void (*pixelStorei)(Enum, int32_t) = nullptr;
  void (*getIntegerv)(Enum, int32_t*) = nullptr;
  const uint8_t* (*getString)(Enum) = nullptr;
  void (*getTexImage)(Enum, int32_t, Enum, Enum, void*) = nullptr;
  void (*getTexLevelParameteriv)(Enum, int32_t, Enum, int32_t*) = nullptr;
  void (*copyTexImage1D)(Enum, int32_t, Enum, int32_t, int32_t, int32_t, int32_t) = nullptr;
  void (*copyTexImage2D)(Enum, int32_t, Enum, int32_t, int32_t, int32_t, int32_t,
                         int32_t) = nullptr;
  void (*copyTexSubImage1D)(Enum, int32_t, int32_t, int32_t, int32_t, int32_t) = nullptr;
  void (*copyTexSubImage2D)(Enum, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                            int32_t) = nullptr;
  void (*activeTexture)(Enum) = nullptr;
  int32_t (*build1DMipmaps)(Enum, int32_t, int32_t, Enum, Enum, const void*) = nullptr;
  int32_t (*build2DMipmaps)(Enum, int32_t, int32_t, int32_t, Enum, Enum, const void*) = nullptr;
  // Makes the levels below level 0 of the bound texture at once (null
  // without framebuffer objects).
  void (*generateMipmapChain)(Enum) = nullptr;
  // Whether the calling thread has a current context: every call above
  // does nothing on a thread without one.
  bool (*contextCurrent)() = nullptr;

  bool multitexture = false;
  bool cubeMap = false;
  bool texture3D = false;
  bool generateMipmap = false;
  bool anisotropic = false;
  bool borderClamp = false;
  bool mirroredRepeat = false;
  float maxAnisotropy = 1.0f;
  int32_t maxTextureSize = 0;
  int32_t max3DTextureSize = 0;

  // Fills every entry; false (logged) when a core function is missing.
  bool load(const GLCapabilities& table, GLProcResolver resolve);
};

}  // namespace orvix::glrender
