#pragma once
// One texture stage's colour and alpha operation, in the layout and value
// encoding of the device's stage operations: operation, three arguments
// (optionally with the modifier bits 0x4000 invert and 0x8000 alpha only)
// and the scale factor.
#include <cstdint>

namespace orvix::engine {

struct ColorOperate {
  int32_t _nOperate = 0;
  int32_t _nArg1 = 0;
  int32_t _nArg2 = 0;
  int32_t _nArg3 = 0;
  int32_t _nScaler = 0;
};

// A new pass's stages are all zero: both operations off.
struct TextureStage {
  ColorOperate _OpColor;
  ColorOperate _OpAlpha;
};

}  // namespace orvix::engine
