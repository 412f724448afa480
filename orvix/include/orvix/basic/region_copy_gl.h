#pragma once
// The OpenGL texture region copy with colour modulation: a rectangle of one
// texture level is read back, decoded to 32-bit work pixels, multiplied by a
// colour, encoded in the destination's format and written into another
// texture. The image library links no OpenGL: the render device hands in
// the entry points it loaded.
#include <cstdint>

namespace orvix::basic {

// OpenGL entry points with their OpenGL meaning (enums as plain numbers).
struct GlTextureApi {
  void (*bindTexture)(uint32_t target, uint32_t texture);
  void (*getTexLevelParameteriv)(uint32_t target, int32_t level, uint32_t name, int32_t* value);
  void (*getTexImage)(uint32_t target, int32_t level, uint32_t format, uint32_t type, void* pixels);
  void (*getCompressedTexImage)(uint32_t target, int32_t level, void* data);
  void (*texSubImage2D)(uint32_t target, int32_t level, int32_t x, int32_t y, int32_t width,
                        int32_t height, uint32_t format, uint32_t type, const void* pixels);
  void (*compressedTexSubImage2D)(uint32_t target, int32_t level, int32_t x, int32_t y,
                                  int32_t width, int32_t height, uint32_t format, int32_t size,
                                  const void* data);
};

// A width or height of 0 takes the source's; a source corner outside the
// source becomes 0. False, with nothing written, when the rectangle does not
// fit either level or a format is not one of RGB, RGBA and S3TC (whose
// rectangles are addressed in whole blocks and must be 4 pixels at least).
// RGB and RGBA rows are turned into blue-first work pixels and back, so
// colours keep their channels between block and plain textures and the
// modulation's red applies to red.
bool UpdateTexImageColorGL(const GlTextureApi& gl, uint32_t destination, uint32_t source,
                           int32_t level, int32_t destinationX, int32_t destinationY, int32_t width,
                           int32_t height, int32_t sourceX, int32_t sourceY, float red, float green,
                           float blue, float alpha, int32_t mode);

}  // namespace orvix::basic
