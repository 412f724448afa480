// TIFF files read through the stream callbacks.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImageDecoder(data, size, orvix::basic::IMAGE_TIFF, -1);
  return 0;
}
