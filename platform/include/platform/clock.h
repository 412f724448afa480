#pragma once
// Time sources of the host system.
#include <cstdint>
#include <ctime>

namespace platform {

// Milliseconds of a monotonic clock, low 32 bits: wraps to 0 after 2^32 ms,
// so callers compare ticks by unsigned subtraction.
uint32_t monotonicMilliseconds();

// Calendar time in whole seconds since 1970.
int64_t calendarSeconds();

// Broken-down local time of a calendar time; false when it cannot be converted.
bool localTime(int64_t seconds, std::tm& out);

// Suspends the calling thread for the given milliseconds.
void sleepMilliseconds(uint32_t milliseconds);

}  // namespace platform
