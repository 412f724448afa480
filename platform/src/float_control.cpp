#include "platform/float_control.h"

#include <cfenv>

namespace platform {
namespace {
constexpr uint32_t kMxcsrStatusBits = 0x3F;
}

bool sameFloatMode(const FloatControl& a, const FloatControl& b) {
  return a.x87 == b.x87 && (a.mxcsr & ~kMxcsrStatusBits) == (b.mxcsr & ~kMxcsrStatusBits);
}

#if defined(__x86_64__) || defined(__i386__)

FloatControl readFloatControl() {
  FloatControl control;
  __asm__ volatile("fnstcw %0" : "=m"(control.x87));
  __asm__ volatile("stmxcsr %0" : "=m"(control.mxcsr));
  return control;
}

void loadFloatControl(const FloatControl& control) {
  uint16_t x87 = control.x87;
  uint32_t mxcsr = control.mxcsr;
  __asm__ volatile("fldcw %0" : : "m"(x87));
  __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
}

#else

// Without x87 and SSE the rounding mode is the one mode the script core
// depends on; it is kept in the x87 field's rounding bits (10 and 11) so the
// guard's comparison works the same way.
namespace {
constexpr uint16_t kRoundingBits[4] = {0x0000, 0x0400, 0x0800, 0x0C00};
}

FloatControl readFloatControl() {
  FloatControl control = kScriptFloatControl;
  const int mode = std::fegetround();
  const int modes[4] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  for (int i = 0; i < 4; ++i)
    if (mode == modes[i])
      control.x87 = static_cast<uint16_t>((control.x87 & ~0x0C00) | kRoundingBits[i]);
  return control;
}

void loadFloatControl(const FloatControl& control) {
  const int modes[4] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  std::fesetround(modes[(control.x87 >> 10) & 3]);
}

#endif

}  // namespace platform
