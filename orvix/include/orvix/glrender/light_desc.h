#pragma once
// One entry of the device's light table, 22 32-bit words.
#include <cstdint>

namespace orvix::glrender {

enum LightType : int32_t {
  LIGHT_UNUSED = 0,
  LIGHT_POINT = 1,
  LIGHT_SPOT = 2,
  LIGHT_DIRECTIONAL = 3,
};

struct LightDesc {
  int32_t type = LIGHT_UNUSED;
  float position[3] = {0.0f, 0.0f, 0.0f};
  float direction[3] = {-1.0f, 0.0f, 0.0f};
  float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float specular[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float attenuation[3] = {0.0f, 1.0f, 0.0f};  // constant, linear, quadratic
  float spotCutoff = 45.0f;                   // degrees
  float spotExponent = 0.0f;
  float range = 10.0f;
  uint8_t enabled = 1;
  uint8_t padding[3] = {0, 0, 0};
};

static_assert(sizeof(LightDesc) == 22 * 4, "a light entry is 22 words");

}  // namespace orvix::glrender
