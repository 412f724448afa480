#include "platform/handles.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

// All waitable objects share one mutex and one condition variable. Every
// state change notifies all waiters, who re-check their own handles. That is
// simple and correct for waits on several objects at once, and the engine
// waits on few objects at a time.

namespace platform {
namespace {

enum class Kind { Thread, Semaphore, Event };

struct Waitable {
  explicit Waitable(Kind k) : kind(k) {}
  Kind kind;
  // thread
  bool finished = false;
  unsigned exitCode = 0;
  std::atomic<bool> stopRequested{false};
  // semaphore
  long count = 0;
  long maximum = 0;
  // event
  bool manualReset = false;
  bool signalled = false;
};

struct Registry {
  std::mutex mutex;
  std::condition_variable changed;
  std::unordered_map<Handle, std::shared_ptr<Waitable>> objects;
  Handle nextHandle = 4;
};

Registry& registry() {
  static Registry* instance = new Registry;  // outlives detached threads
  return *instance;
}

thread_local Waitable* currentThread = nullptr;
thread_local uint32_t currentId = 0;
std::atomic<uint32_t> nextThreadId{1};

Handle add(std::shared_ptr<Waitable> object) {
  Registry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  const Handle handle = reg.nextHandle;
  reg.nextHandle += 4;
  reg.objects.emplace(handle, std::move(object));
  return handle;
}

// Caller holds the registry mutex.
std::shared_ptr<Waitable> find(Registry& reg, Handle handle) {
  auto it = reg.objects.find(handle);
  return it == reg.objects.end() ? nullptr : it->second;
}

bool isSignalled(const Waitable& w) {
  switch (w.kind) {
    case Kind::Thread: return w.finished;
    case Kind::Semaphore: return w.count > 0;
    case Kind::Event: return w.signalled;
  }
  return false;
}

void consume(Waitable& w) {
  if (w.kind == Kind::Semaphore) --w.count;
  if (w.kind == Kind::Event && !w.manualReset) w.signalled = false;
}

}  // namespace

Handle beginThread(ThreadRoutine routine, size_t stackSize, void* argument, uint32_t* threadId) {
  if (routine == nullptr) return 0;
  auto state = std::make_shared<Waitable>(Kind::Thread);
  const uint32_t id = nextThreadId.fetch_add(1);
  const Handle handle = add(state);
  try {
    // The stack size is a hint the standard thread cannot take; the default
    // stack of this system is larger than any the engine asks for.
    std::thread([state, routine, argument, id] {
      currentThread = state.get();
      currentId = id;
      const unsigned code = routine(argument);
      Registry& reg = registry();
      std::lock_guard<std::mutex> guard(reg.mutex);
      // A thread asked to stop ends with the code the request gave, as a
      // forced end would.
      if (!state->stopRequested.load()) state->exitCode = code;
      state->finished = true;
      reg.changed.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    closeHandle(handle);
    return 0;
  }
  if (threadId != nullptr) *threadId = id;
  return handle;
}

bool requestThreadStop(Handle thread, unsigned exitCode) {
  Registry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  auto w = find(reg, thread);
  if (!w || w->kind != Kind::Thread) return false;
  if (!w->finished) w->exitCode = exitCode;
  w->stopRequested.store(true);
  return true;
}

bool threadStopRequested() {
  return currentThread != nullptr && currentThread->stopRequested.load();
}

bool threadExitCode(Handle thread, unsigned* exitCode) {
  Registry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  auto w = find(reg, thread);
  if (!w || w->kind != Kind::Thread || !w->finished) return false;
  if (exitCode != nullptr) *exitCode = w->exitCode;
  return true;
}

uint32_t processorCount() {
  long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<uint32_t>(count) : 0;
}

uint32_t currentThreadId() {
  if (currentId == 0) currentId = nextThreadId.fetch_add(1);
  return currentId;
}

Handle createSemaphore(long initialCount, long maximumCount) {
  if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) return 0;
  auto w = std::make_shared<Waitable>(Kind::Semaphore);
  w->count = initialCount;
  w->maximum = maximumCount;
  return add(std::move(w));
}

bool releaseSemaphore(Handle semaphore, long count, long* previousCount) {
  Registry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  auto w = find(reg, semaphore);
  if (!w || w->kind != Kind::Semaphore || count <= 0) return false;
  if (count > w->maximum - w->count) return false;
  if (previousCount != nullptr) *previousCount = w->count;
  w->count += count;
  reg.changed.notify_all();
  return true;
}

Handle createEvent(bool manualReset, bool initiallySignalled) {
  auto w = std::make_shared<Waitable>(Kind::Event);
  w->manualReset = manualReset;
  w->signalled = initiallySignalled;
  return add(std::move(w));
}

static bool setEventState(Handle event, bool signalled) {
  Registry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  auto w = find(reg, event);
  if (!w || w->kind != Kind::Event) return false;
  w->signalled = signalled;
  if (signalled) reg.changed.notify_all();
  return true;
}

bool setEvent(Handle event) { return setEventState(event, true); }

bool resetEvent(Handle event) { return setEventState(event, false); }

bool closeHandle(Handle handle) {
  Registry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  return reg.objects.erase(handle) == 1;
}

namespace {
std::atomic<void (*)()> blockingWaitHook{nullptr};
}  // namespace

void setBlockingWaitHook(void (*hook)()) { blockingWaitHook.store(hook); }

uint32_t waitForObjects(const Handle* handles, size_t count, bool waitAll, uint32_t timeoutMs) {
  if (handles == nullptr || count == 0) return WaitFailed;
  Registry& reg = registry();
  std::unique_lock<std::mutex> guard(reg.mutex);
  std::vector<std::shared_ptr<Waitable>> objects;
  objects.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    auto w = find(reg, handles[i]);
    if (!w) return WaitFailed;
    // Waiting for all of a list that names one object twice would consume
    // it twice (a semaphore's count would go below zero): refused.
    if (waitAll)
      for (const auto& seen : objects)
        if (seen == w) return WaitFailed;
    objects.push_back(std::move(w));
  }

  // Returns the result when the wait is satisfied (and consumes), else -1.
  auto trySatisfy = [&]() -> int64_t {
    if (waitAll) {
      for (auto& w : objects)
        if (!isSignalled(*w)) return -1;
      for (auto& w : objects) consume(*w);
      return WaitObject0;
    }
    for (size_t i = 0; i < objects.size(); ++i) {
      if (isSignalled(*objects[i])) {
        consume(*objects[i]);
        return static_cast<int64_t>(WaitObject0 + i);
      }
    }
    return -1;
  };

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const int64_t result = trySatisfy();
    if (result >= 0) return static_cast<uint32_t>(result);
    if (timeoutMs == 0) return WaitTimeout;
    if (void (*hook)() = blockingWaitHook.load()) hook();
    if (timeoutMs == Infinite) {
      reg.changed.wait(guard);
    } else if (reg.changed.wait_until(guard, deadline) == std::cv_status::timeout) {
      const int64_t last = trySatisfy();
      return last >= 0 ? static_cast<uint32_t>(last) : WaitTimeout;
    }
  }
}

}  // namespace platform
