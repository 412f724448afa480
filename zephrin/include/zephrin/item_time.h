#pragma once
// The arithmetic of item times: 32-bit two's complement, never undefined.
#include <cstdint>

namespace zephrin {

// |time| as an unsigned number (the most negative time gives 2^31).
uint32_t timeMagnitude(int32_t time);
int32_t timePlus(int32_t time, uint32_t seconds);
int32_t timeMinus(int32_t time, uint32_t seconds);

}  // namespace zephrin
