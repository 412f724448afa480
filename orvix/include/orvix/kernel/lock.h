#pragma once
// The kernel's lock interface and its three forms. Many engine classes derive
// from a lock so that the object itself can be locked.
#include <atomic>
#include <cstdint>
#include <mutex>

namespace orvix::kernel {

// The interface, and the form that locks nothing.
class LockNull {
 public:
  virtual ~LockNull() = default;
  virtual void lock() {}
  virtual void unlock() {}
  // Never waits; true when the lock was taken.
  virtual bool tryLock() { return true; }
};

// Re-entrant lock: the owning thread may lock it again and must unlock it as
// often.
class LockCS : public LockNull {
 public:
  LockCS() = default;
  LockCS(const LockCS&) = delete;
  LockCS& operator=(const LockCS&) = delete;
  void lock() override { mutex_.lock(); }
  void unlock() override { mutex_.unlock(); }
  bool tryLock() override { return mutex_.try_lock(); }

 private:
  std::recursive_mutex mutex_;
};

// One word, 0 free and 1 held. Not re-entrant. A waiting thread sleeps one
// millisecond between attempts instead of spinning on the processor.
class LockSpin : public LockNull {
 public:
  LockSpin() = default;
  LockSpin(const LockSpin&) = delete;
  LockSpin& operator=(const LockSpin&) = delete;
  void lock() override;
  void unlock() override { word_.store(0, std::memory_order_release); }
  bool tryLock() override;

 private:
  std::atomic<uint32_t> word_{0};
};

// Scope guard over any of the three forms.
class ScopedLock {
 public:
  explicit ScopedLock(LockNull& lock) : lock_(lock) { lock_.lock(); }
  ~ScopedLock() { lock_.unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  LockNull& lock_;
};

}  // namespace orvix::kernel
