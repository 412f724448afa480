// Any bytes through the probing codec, as an image of unknown extension decodes.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImageDecoder(data, size, orvix::basic::IMAGE_ANY, -1);
  return 0;
}
