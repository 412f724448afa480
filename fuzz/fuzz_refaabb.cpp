// Arbitrary text as a "refaabb" value. Oracle: a refused text leaves the box
// untouched; a read box holds six finite numbers and, written with "%.9g",
// reads back to the same six floats.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "orvix/engine/node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  float box[6] = {7, 7, 7, 7, 7, 7};
  if (!orvix::engine::parseReferenceBox(text.c_str(), box)) {
    for (float value : box)
      if (value != 7.0f) std::abort();
    return 0;
  }
  for (float value : box)
    if (!std::isfinite(value)) std::abort();
  char written[512];
  std::snprintf(written, sizeof(written), "%.9g,%.9g,%.9g,%.9g,%.9g,%.9g", box[0], box[1], box[2],
                box[3], box[4], box[5]);
  float again[6];
  if (!orvix::engine::parseReferenceBox(written, again)) std::abort();
  for (int i = 0; i < 6; ++i)
    if (again[i] != box[i]) std::abort();
  return 0;
}
