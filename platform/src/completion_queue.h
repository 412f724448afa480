#pragma once
// The completion port's queue of work and the way its workers wait for it.
// One worker at a time (the poller) waits in epoll_wait and drains up to a
// batch of socket events into the queue; the others wait on a condition of
// their own, in a list, and each queued item wakes exactly one of them. A
// worker that leaves the poller's role to do work hands the role on to one
// waiting worker, so the sockets are always watched while anyone is idle.
// An item posted while no worker waits in the list kicks the poller out of
// epoll_wait through an eventfd.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/completion_port.h"

namespace platform {

// A finished operation (event 0), or a socket's readiness to be handled.
struct QueuedWork {
  uint64_t watchedId = 0;  // 0: completion holds a finished operation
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

  // Queues a finished operation and wakes one waiting worker (or the poller).
  void push(const Completion& completion);
  // Takes the next item, polling or waiting as the worker's turn says, until
  // the deadline: WaitObject0, WaitTimeout or WaitFailed.
  uint32_t take(QueuedWork* work, uint32_t timeoutMs);
  // Workers now in take: the poller (0 or 1) and those waiting in the list.
  CompletionPort::Waiting waiting();

 private:
  struct Waiter {
    std::condition_variable wake;
    bool woken = false;
  };
  using Lock = std::unique_lock<std::mutex>;
  using Deadline = std::chrono::steady_clock::time_point;

  // Pops one waiter and wakes it; with none, kicks a blocked poller.
  void wakeOne();
  void wake(size_t count);
  // One turn as the poller; false when epoll_wait failed.
  bool poll(Lock& lock, bool limited, Deadline deadline, size_t* found);
  // Waits in the list; false when the deadline passed unwoken.
  bool waitInList(Lock& lock, bool limited, Deadline deadline);

  int epoll_ = -1;
  int kick_ = -1;
  std::mutex mutex_;
  std::deque<QueuedWork> items_;
  std::vector<Waiter*> waiters_;  // the last one in is woken first
  bool polling_ = false;
  bool kicked_ = false;
};

}  // namespace platform
