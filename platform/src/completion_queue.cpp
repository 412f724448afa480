// The completion port's queue of work and its poller and waiting workers.
#include "completion_queue.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/handles.h"

namespace platform {
namespace {

// The kick's tag in the epoll set; sockets are watched under ids from 1.
constexpr uint64_t kKickId = 0;
// Socket events the poller drains in one turn.
constexpr int kBatch = 64;
// Workers woken ahead for queued items; each that takes one wakes the next.
constexpr size_t kWokenAhead = 1;

using Clock = std::chrono::steady_clock;

timespec monotonicTime(Clock::time_point when) {
  auto since = when.time_since_epoch();
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
  auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
  return {static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

// Waits for the semaphore's post; false when the limit came first.
bool waitPosted(sem_t* semaphore, const WaitLimit& limit) {
  timespec until = monotonicTime(limit.deadline);
  for (;;) {
    int result =
        limit.limited ? sem_clockwait(semaphore, CLOCK_MONOTONIC, &until) : sem_wait(semaphore);
    if (result == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

WaitLimit WaitLimit::after(uint32_t timeoutMs) {
  if (timeoutMs == Infinite) return {};
  return {true, Clock::now() + std::chrono::milliseconds(timeoutMs)};
}

// A listed worker. The semaphore is posted once, after the queue's lock is
// let go, so the woken worker does not wake only to wait for that lock.
// The worker leaves only after taking that post: the waker may still be
// about to give it.
struct CompletionQueue::Waiter {
  sem_t ready;
  bool woken = false;
  Waiter() { sem_init(&ready, 0, 0); }
  ~Waiter() { sem_destroy(&ready); }
};

// The workers picked under the lock, woken once it is let go.
class CompletionQueue::Wakes {
 public:
  void add(Waiter* waiter) { waiters_[count_++] = waiter; }
  void kick(int eventfd) { kick_ = eventfd; }
  void post() {
    for (size_t i = 0; i < count_; ++i) sem_post(&waiters_[i]->ready);
    if (kick_ < 0) return;
    uint64_t one = 1;
    while (::write(kick_, &one, sizeof one) < 0 && errno == EINTR) {
    }
  }

 private:
  Waiter* waiters_[kWokenAhead + 1];
  size_t count_ = 0;
  int kick_ = -1;
};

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
  Lock lock(mutex_);
  items_.push_back({0, 0, completion});
  Wakes wakes = balance();
  lock.unlock();
  wakes.post();
}

CompletionPort::Waiting CompletionQueue::waiting() {
  std::lock_guard<std::mutex> guard(mutex_);
  return {polling_ ? 1 : 0, static_cast<int>(waiters_.size())};
}

// Enough workers on their way for the next queued item and, while nobody
// polls, for the poller's place. Queued work that no worker is on its way to
// kicks the poller.
CompletionQueue::Wakes CompletionQueue::balance() {
  Wakes wakes;
  size_t needed = std::min(items_.size(), kWokenAhead) + (polling_ ? 0 : 1);
  while (woken_ < needed && !waiters_.empty()) {
    Waiter* waiter = waiters_.back();
    waiters_.pop_back();
    waiter->woken = true;
    ++woken_;
    wakes.add(waiter);
  }
  if (!items_.empty() && woken_ == 0 && polling_ && !kicked_) {
    kicked_ = true;
    wakes.kick(kick_);
  }
  return wakes;
}

uint32_t CompletionQueue::take(QueuedWork* work, const WaitLimit& limit) {
  if (!valid()) return WaitFailed;
  Lock lock(mutex_);
  uint32_t result = WaitObject0;
  for (;;) {
    if (!items_.empty()) {
      *work = items_.front();
      items_.pop_front();
      break;
    }
    if (polling_) {
      if (waitInList(lock, limit)) continue;
      return WaitTimeout;  // not picked: no wake is owed to anyone
    }
    if (!poll(lock, limit)) {
      result = WaitFailed;
      break;
    }
    if (items_.empty() && limit.limited && Clock::now() >= limit.deadline) {
      result = WaitTimeout;
      break;
    }
  }
  // Leaving with work or for good: someone else takes the rest and the poll.
  Wakes wakes = balance();
  lock.unlock();
  wakes.post();
  return result;
}

bool CompletionQueue::poll(Lock& lock, const WaitLimit& limit) {
  int wait = -1;
  if (limit.limited) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(limit.deadline - Clock::now()).count();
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
    if (events[i].data.u64 != kKickId) {
      items_.push_back({events[i].data.u64, events[i].events, {}});
      continue;
    }
    uint64_t value;
    while (::read(kick_, &value, sizeof value) < 0 && errno == EINTR) {
    }
    kicked_ = false;
  }
  return true;
}

bool CompletionQueue::waitInList(Lock& lock, const WaitLimit& limit) {
  Waiter self;
  waiters_.push_back(&self);
  lock.unlock();
  bool posted = waitPosted(&self.ready, limit);
  lock.lock();
  if (!posted && !self.woken) {
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &self));
    return false;
  }
  if (!posted) {
    // Picked just as the time ran out: the post is on its way.
    lock.unlock();
    waitPosted(&self.ready, WaitLimit{});
    lock.lock();
  }
  --woken_;
  return true;
}

}  // namespace platform
