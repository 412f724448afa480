#include "orvix/kernel/lock.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace {

using namespace orvix::kernel;

bool tryLockOnOtherThread(LockNull& lock) {
  bool taken = false;
  std::thread other([&] {
    taken = lock.tryLock();
    if (taken) lock.unlock();
  });
  other.join();
  return taken;
}

TEST(LockNull, TryLockAlwaysSucceeds) {
  LockNull lock;
  lock.lock();
  EXPECT_TRUE(lock.tryLock());
  EXPECT_TRUE(tryLockOnOtherThread(lock));
}

TEST(LockCS, IsReentrantForOwnerOnly) {
  LockCS lock;
  lock.lock();
  EXPECT_TRUE(lock.tryLock());  // owner again
  EXPECT_FALSE(tryLockOnOtherThread(lock));
  lock.unlock();
  EXPECT_FALSE(tryLockOnOtherThread(lock));  // still held once
  lock.unlock();
  EXPECT_TRUE(tryLockOnOtherThread(lock));
}

TEST(LockSpin, FailsWhileHeldOnAnyThread) {
  LockSpin lock;
  lock.lock();
  EXPECT_FALSE(lock.tryLock());
  EXPECT_FALSE(tryLockOnOtherThread(lock));
  lock.unlock();
  EXPECT_TRUE(tryLockOnOtherThread(lock));
  EXPECT_TRUE(lock.tryLock());
  lock.unlock();
}

TEST(LockSpin, SerialisesCounterAcrossThreads) {
  LockSpin lock;
  int counter = 0;
  // Both workers start while the lock is held, so they contend for it from
  // their first turn on.
  std::latch started(3);
  auto work = [&] {
    started.arrive_and_wait();
    for (int i = 0; i < 2000; ++i) {
      ScopedLock guard(lock);
      ++counter;
    }
  };
  lock.lock();
  std::thread a(work), b(work);
  started.arrive_and_wait();
  lock.unlock();
  a.join();
  b.join();
  EXPECT_EQ(counter, 4000);
}

}  // namespace
