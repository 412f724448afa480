#pragma once
// The fixed-function lighting material: diffuse, specular, ambient and
// emission colours and the shininess, in that order (the device hands them to
// the pipeline in this order, and the binary form stores them so).
#include "orvix/glrender/binary_form.h"

namespace orvix::glrender {

class Material {
 public:
  float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float specular[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float emission[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float shininess = 0.0f;

  // Binary form (68 bytes). read: false, with an Error line and nothing
  // changed, when fewer bytes are left; seek: false and no move then.
  void write(q5File* file) const;
  bool read(StreamBuffer* buffer);
  static bool seek(StreamBuffer* buffer);
};

}  // namespace orvix::glrender
