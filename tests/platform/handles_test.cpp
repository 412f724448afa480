/*
 * Drives semaphores, events and threads through one kind of handle and one wait call,
 * waitForObjects, which can wait for one object or for all of them. Waiting changes state: it
 * takes a semaphore count or resets an automatic event, so the order of waits in each test
 * matters. Threads are stopped by request and have to poll for it. Atomic flags, not sleeps, tell
 * a test when another thread has reached the point it needs.
 */
#include "platform/handles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/clock.h"

namespace {

using namespace platform;

TEST(Semaphore, HonoursItsMaximumCount) {
  // Starts at 1 with a maximum of 2, so exactly one more release fits.
  Handle sem = createSemaphore(1, 2);
  ASSERT_NE(sem, 0u);
  long previous = -1;
  EXPECT_TRUE(releaseSemaphore(sem, 1, &previous));
  // The count before the release, not after it.
  EXPECT_EQ(previous, 1);
  EXPECT_FALSE(releaseSemaphore(sem, 1, nullptr));  // would exceed 2
  EXPECT_EQ(waitForObjects(&sem, 1, false, 0), WaitObject0);
  EXPECT_EQ(waitForObjects(&sem, 1, false, 0), WaitObject0);
  // The two waits above used up the count of 2; a third success would mean the refused release had
  // still added one.
  EXPECT_EQ(waitForObjects(&sem, 1, false, 0), WaitTimeout);
  EXPECT_TRUE(closeHandle(sem));
}

TEST(Semaphore, RejectsBadArguments) {
  // The starting count may not exceed the maximum, and the maximum may not be zero.
  EXPECT_EQ(createSemaphore(3, 2), 0u);
  EXPECT_EQ(createSemaphore(0, 0), 0u);
  Handle sem = createSemaphore(0, 5);
  EXPECT_FALSE(releaseSemaphore(sem, 0, nullptr));
  EXPECT_FALSE(releaseSemaphore(sem, 6, nullptr));
  closeHandle(sem);
  EXPECT_FALSE(releaseSemaphore(sem, 1, nullptr));  // closed
}

TEST(Events, ManualStaysSignalledAutoResets) {
  // The first flag chooses manual reset, the second the starting state: this one starts
  // unsignalled, the next signalled.
  Handle manual = createEvent(true, false);
  Handle automatic = createEvent(false, true);
  EXPECT_EQ(waitForObjects(&manual, 1, false, 0), WaitTimeout);
  setEvent(manual);
  EXPECT_EQ(waitForObjects(&manual, 1, false, 0), WaitObject0);
  EXPECT_EQ(waitForObjects(&manual, 1, false, 0), WaitObject0);
  EXPECT_EQ(waitForObjects(&automatic, 1, false, 0), WaitObject0);
  // The first successful wait reset the automatic event, so the second finds nothing; the manual
  // event above passed both.
  EXPECT_EQ(waitForObjects(&automatic, 1, false, 0), WaitTimeout);
  resetEvent(manual);
  EXPECT_EQ(waitForObjects(&manual, 1, false, 0), WaitTimeout);
  closeHandle(manual);
  closeHandle(automatic);
}

TEST(Waits, AnyReturnsIndexOfFirstSignalledAllNeedsEvery) {
  Handle events[3] = {createEvent(true, false), createEvent(true, true), createEvent(true, true)};
  // Events 1 and 2 are both signalled, and the lowest index wins.
  EXPECT_EQ(waitForObjects(events, 3, false, 0), WaitObject0 + 1);
  // Event 0 is still unsignalled, so waiting for all times out even though the other two are
  // ready.
  EXPECT_EQ(waitForObjects(events, 3, true, 10), WaitTimeout);
  setEvent(events[0]);
  EXPECT_EQ(waitForObjects(events, 3, true, 0), WaitObject0);
  for (Handle h : events) closeHandle(h);
}

TEST(Waits, BadHandleOrCountFails) {
  Handle bogus = 12345678;
  EXPECT_EQ(waitForObjects(&bogus, 1, false, 0), WaitFailed);
  EXPECT_EQ(waitForObjects(nullptr, 0, false, 0), WaitFailed);
  EXPECT_FALSE(closeHandle(bogus));
}

// The pointer carries the number itself and is never dereferenced.
unsigned returnArgument(void* argument) {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(argument));
}

// Reports that it is running, then spins until asked to stop. The flag belongs to the caller and
// must stay alive until the thread has ended.
unsigned runUntilStopped(void* argument) {
  auto* started = static_cast<std::atomic<bool>*>(argument);
  started->store(true);
  started->notify_all();
  while (!threadStopRequested()) std::this_thread::yield();
  return 99;
}

TEST(Threads, HandleSignalsWhenRoutineReturns) {
  uint32_t id = 0;
  Handle thread = beginThread(returnArgument, 0, reinterpret_cast<void*>(42), &id);
  ASSERT_NE(thread, 0u);
  EXPECT_NE(id, 0u);
  // The exit code is read only after this wait, since a running thread has none to give.
  EXPECT_EQ(waitForObjects(&thread, 1, false, Infinite), WaitObject0);
  unsigned code = 0;
  EXPECT_TRUE(threadExitCode(thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_TRUE(closeHandle(thread));
}

TEST(Threads, StopIsCooperative) {
  std::atomic<bool> started{false};
  Handle thread = beginThread(runUntilStopped, 0, &started, nullptr);
  started.wait(false);
  // The routine is known to be running, so the handle must stay unsignalled until a stop is
  // requested.
  EXPECT_EQ(waitForObjects(&thread, 1, false, 20), WaitTimeout);
  EXPECT_FALSE(threadStopRequested());  // the test's own thread was not asked
  // Only asks: the thread ends when its routine sees the request and returns, so the wait below is
  // still needed.
  EXPECT_TRUE(requestThreadStop(thread, 7));
  EXPECT_EQ(waitForObjects(&thread, 1, false, Infinite), WaitObject0);
  closeHandle(thread);
}

TEST(Threads, StoppedThreadEndsWithTheRequestedCode) {
  std::atomic<bool> started{false};
  Handle thread = beginThread(runUntilStopped, 0, &started, nullptr);
  started.wait(false);
  unsigned code = 0;
  EXPECT_FALSE(threadExitCode(thread, &code));  // still running
  EXPECT_TRUE(requestThreadStop(thread, 7));
  EXPECT_EQ(waitForObjects(&thread, 1, false, Infinite), WaitObject0);
  EXPECT_TRUE(threadExitCode(thread, &code));
  EXPECT_EQ(code, 7u);  // not the routine's 99
  closeHandle(thread);
}

TEST(Threads, StopOfSomethingElseFails) {
  Handle sem = createSemaphore(0, 1);
  EXPECT_FALSE(requestThreadStop(sem, 1));
  EXPECT_FALSE(requestThreadStop(987654, 1));
  closeHandle(sem);
}

TEST(Waits, AllOverOneHandleTwiceFailsAndConsumesNothing) {
  Handle sem = createSemaphore(1, 1);
  const Handle twice[2] = {sem, sem};
  EXPECT_EQ(waitForObjects(twice, 2, true, 0), WaitFailed);
  // Succeeds only if the failed wait left the count of 1 alone; it then takes that count, so the
  // last wait times out.
  EXPECT_EQ(waitForObjects(twice, 2, false, 0), WaitObject0);  // any: fine
  EXPECT_EQ(waitForObjects(&sem, 1, false, 0), WaitTimeout);
  closeHandle(sem);
}

// The hook takes no argument, so the flag it raises has to live outside the test.
std::atomic<bool> waiterBlocking{false};
void noteWaiterBlocking() {
  waiterBlocking.store(true);
  waiterBlocking.notify_all();
}

// The release comes only once the waiter is blocked: a wake-up lost between
// the waiter's look at the count and its sleep would hang here.
TEST(Waits, WaiterWakesWhenAnotherThreadReleases) {
  Handle sem = createSemaphore(0, 1);
  // Lowered before the hook is set, so the releaser cannot run ahead on a value left from an
  // earlier run.
  waiterBlocking.store(false);
  setBlockingWaitHook(&noteWaiterBlocking);
  std::thread releaser([sem] {
    waiterBlocking.wait(false);
    releaseSemaphore(sem, 1, nullptr);
  });
  EXPECT_EQ(waitForObjects(&sem, 1, false, Infinite), WaitObject0);
  setBlockingWaitHook(nullptr);
  releaser.join();
  EXPECT_TRUE(waiterBlocking.load());
  closeHandle(sem);
}

TEST(Threads, IdsDifferBetweenThreads) {
  // Static so that the lambda can use it without a capture; a capturing lambda would not convert
  // to a plain function pointer.
  static std::atomic<uint32_t> seen{0};
  auto routine = [](void*) -> unsigned {
    seen = currentThreadId();
    return 0;
  };
  uint32_t reported = 0;
  Handle thread = beginThread(routine, 0, nullptr, &reported);
  // The thread stores its id before it ends, so the value is settled once this wait returns.
  waitForObjects(&thread, 1, false, Infinite);
  closeHandle(thread);
  EXPECT_EQ(seen.load(), reported);
  EXPECT_NE(currentThreadId(), reported);
}

TEST(Clock, MonotonicTicksAdvance) {
  const uint32_t first = monotonicMilliseconds();
  sleepMilliseconds(5);
  // Unsigned subtraction stays right when the counter wraps: from 4294967294 to 3 is 5. One
  // millisecond less than the sleep is accepted, because both readings are whole milliseconds.
  EXPECT_GE(static_cast<uint32_t>(monotonicMilliseconds() - first), 4u);
}

}  // namespace

namespace {

TEST(Processors, AtLeastOneIsCounted) { EXPECT_GE(platform::processorCount(), 1u); }

}  // namespace
