#pragma once
// One texture combiner setting: the operation, three arguments and an integer
// scale of the result.
#include <cstdint>

#include "orvix/glrender/binary_form.h"
#include "orvix/glrender/render_types.h"

namespace orvix::glrender {

class ShaderOpInfo {
 public:
  int32_t op = TEXTUREOP_MODULATE;
  int32_t arg1 = TEXTUREARG_PREVIOUS;
  int32_t arg2 = TEXTUREARG_TEXTURE;
  int32_t arg3 = TEXTUREARG_NONE;
  int32_t scale = 1;

  // The number of arguments the operation uses: 1 replace; 2 modulate, add,
  // add-signed and dot product; 3 lerp; 0 for every other value.
  static int ArgumentCount(int32_t op);

  // Binary form (20 bytes); read and seek as Material's.
  void write(q5File* file) const;
  bool read(StreamBuffer* buffer);
  static bool seek(StreamBuffer* buffer);
};

}  // namespace orvix::glrender
