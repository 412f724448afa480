#pragma once
// The completion port's queue of work and the way its workers wait for it.
// One worker at a time (the poller) waits in epoll_wait and drains a batch of
// socket events into the queue; the others wait in a list, each on a
// semaphore of its own. The queue wakes listed workers one by one, never
// more than the work in hand needs: one for the next queued item and one to
// take the poller's place while nobody polls. A worker that takes an item
// while more wait wakes the next one. With nobody listed, queued work kicks
// the poller out of epoll_wait through an eventfd.
#include <semaphore.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/completion_port.h"

namespace platform {

// When a wait gives up: never, or at a point of the steady clock.
struct WaitLimit {
  bool limited = false;
  std::chrono::steady_clock::time_point deadline;
  // Infinite: never; otherwise timeoutMs from now.
  static WaitLimit after(uint32_t timeoutMs);
};

// A finished operation (watchedId 0), or a socket's readiness to handle.
struct QueuedWork {
  uint64_t watchedId = 0;
  uint32_t events = 0;
  Completion completion;
};

class CompletionQueue {
 public:
  CompletionQueue();
  ~CompletionQueue();
  CompletionQueue(const CompletionQueue&) = delete;
  CompletionQueue& operator=(const CompletionQueue&) = delete;

  bool valid() const { return epoll_ >= 0 && kick_ >= 0; }
  int epoll() const { return epoll_; }

  // Queues a finished operation; wakes one worker when none is on its way.
  void push(const Completion& completion);
  // Takes the next item, polling or waiting as the worker's turn says, until
  // the limit: WaitObject0, WaitTimeout or WaitFailed.
  uint32_t take(QueuedWork* work, const WaitLimit& limit);
  CompletionPort::Waiting waiting();

 private:
  struct Waiter;
  class Wakes;
  using Lock = std::unique_lock<std::mutex>;

  // Picks the workers to wake for the work in hand (posted after unlocking).
  Wakes balance();
  // One turn as the poller; false when epoll_wait failed.
  bool poll(Lock& lock, const WaitLimit& limit);
  // Waits in the list; false when the deadline passed unwoken.
  bool waitInList(Lock& lock, const WaitLimit& limit);

  int epoll_ = -1;
  int kick_ = -1;
  std::mutex mutex_;
  std::deque<QueuedWork> items_;
  std::vector<Waiter*> waiters_;  // the last one in is woken first
  size_t woken_ = 0;              // woken, not yet back at work
  bool polling_ = false;
  bool kicked_ = false;
};

}  // namespace platform
