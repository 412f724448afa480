#include "orvix/kernel/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "support/capture_appender.h"

namespace {

using namespace platform;
using orvix::test::CaptureAppender;

struct Counter {
  Handle semaphore = 0;
  std::atomic<int> done{0};
};

// Takes the semaphore once, counts, and returns its own number.
unsigned takeOnce(void* argument) {
  auto* counter = static_cast<Counter*>(argument);
  if (q5Kernel_WaitForSingleObject(counter->semaphore, Infinite) != WaitObject0) return 1;
  ++counter->done;
  return 0;
}

unsigned loopUntilStopped(void* argument) {
  static_cast<std::atomic<bool>*>(argument)->store(true);
  while (!threadStopRequested()) q5Kernel_Sleep(1);
  return 5;
}

TEST(KernelThreads, WorkersProceedAsTheSemaphoreIsReleased) {
  Counter counter;
  counter.semaphore = q5Kernel_CreateSemaphore(0, 3);
  ASSERT_NE(counter.semaphore, 0u);
  Handle workers[3];
  for (Handle& worker : workers) {
    uint32_t id = 0;
    worker = q5Kernel_BeginThread(takeOnce, 0, &counter, &id);
    ASSERT_NE(worker, 0u);
    EXPECT_NE(id, 0u);
  }
  EXPECT_EQ(q5Kernel_WaitForAllObjects(workers, 3, 20), WaitTimeout);
  EXPECT_EQ(counter.done.load(), 0);
  long previous = -1;
  EXPECT_TRUE(q5Kernel_ReleaseSemaphore(counter.semaphore, 3, &previous));
  EXPECT_EQ(previous, 0);
  EXPECT_EQ(q5Kernel_WaitForAllObjects(workers, 3, Infinite), WaitObject0);
  EXPECT_EQ(counter.done.load(), 3);
  for (Handle worker : workers) {
    unsigned code = 9;
    EXPECT_TRUE(threadExitCode(worker, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(q5Kernel_CloseHandleThread(worker));
  }
  EXPECT_TRUE(q5Kernel_CloseHandle(counter.semaphore));
}

TEST(KernelThreads, ReleaseBeyondMaximumFails) {
  Handle semaphore = q5Kernel_CreateSemaphore(1, 2);
  EXPECT_FALSE(q5Kernel_ReleaseSemaphore(semaphore, 2, nullptr));
  EXPECT_TRUE(q5Kernel_ReleaseSemaphore(semaphore, 1, nullptr));
  EXPECT_FALSE(q5Kernel_ReleaseSemaphore(semaphore, 1, nullptr));
  EXPECT_TRUE(q5Kernel_CloseHandle(semaphore));
  EXPECT_FALSE(q5Kernel_CloseHandle(semaphore));
  EXPECT_EQ(q5Kernel_CreateSemaphore(2, 1), 0u);
}

TEST(KernelThreads, WaitForMultipleReportsTheSignalledIndex) {
  Handle semaphores[2] = {q5Kernel_CreateSemaphore(0, 1), q5Kernel_CreateSemaphore(1, 1)};
  EXPECT_EQ(q5Kernel_WaitForMultipleObjects(2, semaphores, false, 0), WaitObject0 + 1);
  EXPECT_EQ(q5Kernel_WaitForMultipleObjects(2, semaphores, false, 0), WaitTimeout);
  q5Kernel_ReleaseSemaphore(semaphores[0], 1, nullptr);
  q5Kernel_ReleaseSemaphore(semaphores[1], 1, nullptr);
  EXPECT_EQ(q5Kernel_WaitForMultipleObjects(2, semaphores, true, 0), WaitObject0);
  EXPECT_EQ(q5Kernel_WaitForMultipleObjects(2, semaphores, false, 0), WaitTimeout);
  EXPECT_EQ(q5Kernel_WaitForSingleObject(0, 0), WaitFailed);
  for (Handle h : semaphores) q5Kernel_CloseHandle(h);
}

TEST(KernelThreads, TerminateStopsTheThreadCooperatively) {
  std::atomic<bool> started{false};
  Handle thread = q5Kernel_BeginThread(loopUntilStopped, 0, &started, nullptr);
  while (!started.load()) q5Kernel_Sleep(1);
  EXPECT_EQ(q5Kernel_WaitForSingleObject(thread, 10), WaitTimeout);
  EXPECT_TRUE(q5Kernel_TerminateThread(thread, 77));
  EXPECT_EQ(q5Kernel_WaitForSingleObject(thread, Infinite), WaitObject0);
  unsigned code = 0;
  EXPECT_TRUE(threadExitCode(thread, &code));
  EXPECT_EQ(code, 77u);
  EXPECT_TRUE(q5Kernel_CloseHandleThread(thread));
  EXPECT_FALSE(q5Kernel_TerminateThread(thread, 1));  // closed
}

TEST(KernelThreads, BeginWithoutRoutineFails) {
  EXPECT_EQ(q5Kernel_BeginThread(nullptr, 0, nullptr, nullptr), 0u);
}

TEST(KernelThreads, ClosingAnInvalidThreadHandleLogsAndFails) {
  CaptureAppender capture;
  EXPECT_FALSE(q5Kernel_CloseHandleThread(4242));
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("<Error>", 0), 0u);
  const std::string message = "[q5Kernel_CloseHandleThread]close 4242 failed \n";
  ASSERT_GE(lines[0].size(), message.size());
  EXPECT_EQ(lines[0].substr(lines[0].size() - message.size()), message);
}

}  // namespace
