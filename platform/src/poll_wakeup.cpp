// The poll wake-up on an eventfd: a counter that is readable while not 0.
#include "platform/poll_wakeup.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform {

PollWakeup::PollWakeup() : descriptor_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

PollWakeup::~PollWakeup() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void PollWakeup::signal() {
  if (signalled_.exchange(true)) return;  // a write is there, or the waiter has not cleared yet
  uint64_t one = 1;
  while (::write(descriptor_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

// Emptied before the flag drops: a signal that found the flag still set is
// older than the waiter's look at its work, which follows this.
void PollWakeup::clear() {
  uint64_t count = 0;
  while (::read(descriptor_, &count, sizeof count) < 0 && errno == EINTR) {
  }
  signalled_.store(false);
}

}  // namespace platform
