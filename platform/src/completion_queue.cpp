// The completion port's queue of work and its poller and waiting workers.
#include "completion_queue.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/handles.h"

namespace platform {
namespace {

// The kick's tag in the epoll set; sockets are watched under ids from 1.
constexpr uint64_t kKickId = 0;
// Socket events the poller drains in one turn.
constexpr int kBatch = 64;

using Clock = std::chrono::steady_clock;

}  // namespace

CompletionQueue::CompletionQueue() {
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  kick_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (!valid()) return;
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.u64 = kKickId;
  if (epoll_ctl(epoll_, EPOLL_CTL_ADD, kick_, &event) == 0) return;
  ::close(kick_);
  kick_ = -1;
}

CompletionQueue::~CompletionQueue() {
  if (epoll_ >= 0) ::close(epoll_);
  if (kick_ >= 0) ::close(kick_);
}

void CompletionQueue::push(const Completion& completion) {
  std::lock_guard<std::mutex> guard(mutex_);
  items_.push_back({0, 0, completion});
  wakeOne();
}

CompletionPort::Waiting CompletionQueue::waiting() {
  std::lock_guard<std::mutex> guard(mutex_);
  return {polling_ ? 1 : 0, static_cast<int>(waiters_.size())};
}

void CompletionQueue::wakeOne() {
  if (!waiters_.empty()) {
    wake(1);
    return;
  }
  if (!polling_ || kicked_) return;
  kicked_ = true;
  uint64_t one = 1;
  while (::write(kick_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void CompletionQueue::wake(size_t count) {
  for (; count > 0 && !waiters_.empty(); --count) {
    Waiter* waiter = waiters_.back();
    waiters_.pop_back();
    waiter->woken = true;
    // Under the lock: the waiter's condition lives on its stack.
    waiter->wake.notify_one();
  }
}

uint32_t CompletionQueue::take(QueuedWork* work, uint32_t timeoutMs) {
  if (!valid()) return WaitFailed;
  const bool limited = timeoutMs != Infinite;
  const Deadline deadline = Clock::now() + std::chrono::milliseconds(limited ? timeoutMs : 0);
  Lock lock(mutex_);
  for (;;) {
    if (!items_.empty()) {
      *work = items_.front();
      items_.pop_front();
      return WaitObject0;
    }
    if (polling_) {
      if (!waitInList(lock, limited, deadline)) return WaitTimeout;
      continue;
    }
    size_t found = 0;
    if (!poll(lock, limited, deadline, &found)) {
      wake(1);  // someone else watches the sockets
      return WaitFailed;
    }
    if (!items_.empty()) {
      // This worker takes one item; one waiter for each other item found,
      // and one to be the next poller.
      wake(std::max<size_t>(found, 1));
      continue;
    }
    if (limited && Clock::now() >= deadline) {
      wake(1);
      return WaitTimeout;
    }
  }
}

bool CompletionQueue::poll(Lock& lock, bool limited, Deadline deadline, size_t* found) {
  int wait = -1;
  if (limited) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    wait = static_cast<int>(std::clamp<decltype(left)>(left, 0, 0x7FFFFFFF));
  }
  polling_ = true;
  lock.unlock();
  epoll_event events[kBatch];
  int count = epoll_wait(epoll_, events, kBatch, wait);
  int error = errno;
  lock.lock();
  polling_ = false;
  if (count < 0) return error == EINTR;
  for (int i = 0; i < count; ++i) {
    if (events[i].data.u64 == kKickId) {
      uint64_t value;
      while (::read(kick_, &value, sizeof value) < 0 && errno == EINTR) {
      }
      kicked_ = false;
      continue;
    }
    items_.push_back({events[i].data.u64, events[i].events, {}});
    ++*found;
  }
  return true;
}

bool CompletionQueue::waitInList(Lock& lock, bool limited, Deadline deadline) {
  Waiter self;
  waiters_.push_back(&self);
  while (!self.woken) {
    if (!limited) {
      self.wake.wait(lock);
    } else if (self.wake.wait_until(lock, deadline) == std::cv_status::timeout && !self.woken) {
      waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &self));
      return false;
    }
  }
  return true;
}

}  // namespace platform
