#pragma once
// A wake-up for a thread that waits in pollSockets: any thread signals it,
// and the waiting thread polls its entry among its sockets. Signals given
// before the waiter clears it stay until then, so a signal never falls
// between the waiter's look at its work and its wait.
#include <atomic>

#include "platform/sockets.h"

namespace platform {

class PollWakeup {
 public:
  PollWakeup();
  ~PollWakeup();
  PollWakeup(const PollWakeup&) = delete;
  PollWakeup& operator=(const PollWakeup&) = delete;

  // False when the system gave no descriptor for it (then polls holding its
  // entry are never woken by it).
  bool valid() const { return descriptor_ >= 0; }
  // Makes the poll that holds the entry return, now or at its next start.
  // Any thread; signals before the next clear count as one.
  void signal();
  // Takes the signals given so far. The waiter clears, then looks at its
  // work, then polls: what is signalled after the clear wakes that poll.
  void clear();
  // The entry to put among the sockets of a poll (it asks for reading).
  SocketPoll pollEntry() const { return {descriptor_, true, false, false, false, false}; }

 private:
  int descriptor_ = -1;
  // True from a signal to the next clear: later signals need no write.
  std::atomic<bool> signalled_{false};
};

}  // namespace platform
