/*
 * A spin lock on one atomic word, 0 free and 1 held, sleeping between failed attempts.
 */
#include "orvix/kernel/lock.h"

#include "platform/clock.h"

namespace orvix::kernel {

bool LockSpin::tryLock() {
  uint32_t expected = 0;
  return word_.compare_exchange_strong(expected, 1, std::memory_order_acquire);
}

void LockSpin::lock() {
  while (!tryLock()) platform::sleepMilliseconds(1);
}

}  // namespace orvix::kernel
