// PNG files: a file that decodes is written again and must read back the same pixels.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImageDecoder(data, size, orvix::basic::IMAGE_PNG, orvix::basic::IMAGE_PNG);
  return 0;
}
