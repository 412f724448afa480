#include "orvix/kernel/clock.h"

#include "platform/clock.h"

namespace orvix::kernel {
namespace {
// Taken during static initialisation, as the program starts.
const int64_t programStartSeconds = platform::calendarSeconds();
}  // namespace

uint32_t GetTickMs() { return platform::monotonicMilliseconds(); }

uint32_t GetTickMs2() { return GetTickMs(); }

uint32_t GetSecondsSinceStart() {
  return static_cast<uint32_t>(platform::calendarSeconds() - programStartSeconds);
}

}  // namespace orvix::kernel
