#pragma once
// The states of a Skin2 pass that one draw may take otherwise than the pass
// holds them: blending, the alpha test, depth writes and the depth function,
// lighting and the lighting material. The render callbacks change such a
// record for the draw they wrap instead of the material's shared pass, which
// the main thread reads while it collects the next frame; the pass then puts
// the record's states on the device in place of its own.
#include <cstdint>

#include "orvix/glrender/material.h"

namespace orvix::engine {

struct PassDrawStates {
  bool light = true;
  bool alphaBlend = false;
  int32_t srcBlend = 4;
  int32_t destBlend = 10;
  bool zWrite = true;
  int32_t zFunc = 0;
  bool alphaTest = false;
  int32_t alphaFunc = 2;
  float alphaRef = 0.503f;
  orvix::glrender::Material material;
};

}  // namespace orvix::engine
