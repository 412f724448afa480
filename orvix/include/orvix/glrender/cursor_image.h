#pragma once
// The pixels of an image resource that SetCursorImage turns into the cursor
// texture. The image layer registers the reader at start-up; without one,
// SetCursorImage with an image answers false.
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

}  // namespace orvix::glrender
