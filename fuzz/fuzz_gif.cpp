// GIF files: every frame table and LZW stream the decoder accepts gives a stable image.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImageDecoder(data, size, orvix::basic::IMAGE_GIF, -1);
  return 0;
}
