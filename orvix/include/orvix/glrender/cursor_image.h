#pragma once
// The pixels of an image resource that SetCursorImage turns into the cursor
// texture. The render classes' registration installs the reader of the image
// layer's q5Image; without a reader, SetCursorImage with an image answers
// false.
#include <cstdint>

#include "orvix/kernel/resource.h"

namespace orvix::glrender {

struct CursorImage {
  const void* data = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t format = 0;
};

// False when the resource is not an image with pixels.
using CursorImageReader = bool (*)(orvix::kernel::q5Resource* image, CursorImage* out);
void SetCursorImageReader(CursorImageReader reader);
// The reader of q5Image resources: their pixels, size and format; false for
// another resource or an image without pixels.
bool ReadImageResource(orvix::kernel::q5Resource* image, CursorImage* out);

}  // namespace orvix::glrender
