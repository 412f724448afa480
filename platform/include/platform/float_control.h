#pragma once
// The calling thread's floating-point control registers. On x86-64 these are
// the x87 control word and the SSE control and status register (MXCSR);
// elsewhere the C library's floating-point environment stands in for both.
#include <cstdint>

namespace platform {

struct FloatControl {
  uint16_t x87 = 0;    // x87 control word
  uint32_t mxcsr = 0;  // SSE control and status register
};

// The mode the script core runs in: every exception masked, 53-bit double
// precision, round to nearest, denormals kept (no flush to zero).
constexpr FloatControl kScriptFloatControl{0x027F, 0x1F80};

// True when the control parts of the two values are equal (MXCSR's sticky
// exception flags, bits 0 to 5, are status, not mode).
bool sameFloatMode(const FloatControl& a, const FloatControl& b);

// Reads the calling thread's registers.
FloatControl readFloatControl();
// Loads the registers of the calling thread.
void loadFloatControl(const FloatControl& control);

}  // namespace platform
