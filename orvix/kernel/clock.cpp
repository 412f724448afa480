#include "orvix/kernel/clock.h"

#include "platform/clock.h"

namespace orvix::kernel {
namespace {
// Taken on first use, which the initialiser below makes as the program
// starts; a use during static initialisation takes it then.
int64_t programStartSeconds() {
  static const int64_t start = platform::calendarSeconds();
  return start;
}
[[maybe_unused]] const int64_t g_startTaken = programStartSeconds();
}  // namespace

uint32_t GetTickMs() { return platform::monotonicMilliseconds(); }

uint32_t GetTickMs2() { return GetTickMs(); }

uint32_t GetSecondsSinceStart() {
  return static_cast<uint32_t>(platform::calendarSeconds() - programStartSeconds());
}

uint32_t GetClockSeconds() { return static_cast<uint32_t>(platform::calendarSeconds()); }

}  // namespace orvix::kernel
