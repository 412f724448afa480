// DDS files: a file that decodes is written again as 32-bit pixels and must read back the same.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImageDecoder(data, size, orvix::basic::IMAGE_DDS, orvix::basic::IMAGE_DDS);
  return 0;
}
