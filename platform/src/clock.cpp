/*
 * Reads the monotonic and the calendar clock, converts calendar seconds to local time and suspends
 * the calling thread.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace platform {

uint32_t monotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t ms =
      static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  // Wraps to 0 after 2^32 ms, about 49.7 days; unsigned subtraction still gives correct shorter
  // intervals.
  return static_cast<uint32_t>(ms);
}

int64_t calendarSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

bool localTime(int64_t seconds, std::tm& out) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  return localtime_r(&t, &out) != nullptr;
}

void sleepMilliseconds(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
