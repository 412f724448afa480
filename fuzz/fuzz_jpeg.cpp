// JPEG files: errors anywhere in the stream end at the codec's own recovery point.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImageDecoder(data, size, orvix::basic::IMAGE_JPEG, -1);
  return 0;
}
