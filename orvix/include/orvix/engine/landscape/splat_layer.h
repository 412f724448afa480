#pragma once
// One detail layer of the ground as the drawing code holds it: the
// description's record and the layer's alpha image (none for layer 0).
#include <cstdint>
#include <string>

#include "orvix/basic/q5_image.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine::landscape {

struct SplatLayer {
  std::string texture;
  std::string alphaFile;
  int32_t tile = 10;
  int32_t collide = 0;
  // Copies share the image (counted).
  orvix::utils::AutoRef<orvix::basic::q5Image> alphaImage;
};

}  // namespace orvix::engine::landscape
