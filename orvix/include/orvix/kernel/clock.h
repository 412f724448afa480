#pragma once
// The program's time base.
#include <cstdint>

namespace orvix::kernel {

// Milliseconds of a monotonic clock; wraps to 0 after 2^32 ms, so compare two
// ticks by unsigned 32-bit subtraction.
uint32_t GetTickMs();
// The same clock under a second name.
uint32_t GetTickMs2();

// Whole seconds of calendar time since the program started (low 32 bits).
uint32_t GetSecondsSinceStart();
// Whole seconds of calendar time since 1970 (low 32 bits): never 0 in
// practice, so a stored value of 0 can mean "not taken yet".
uint32_t GetClockSeconds();

}  // namespace orvix::kernel
