/*
 * Forwards thread, wait, semaphore and sleep calls to the platform layer, whose results come back
 * unchanged.
 */
#include "orvix/kernel/threads.h"

#include "orvix/kernel/logger.h"
#include "platform/clock.h"

platform::Handle q5Kernel_BeginThread(platform::ThreadRoutine routine, size_t stackSize,
                                      void* argument, uint32_t* threadId) {
  return platform::beginThread(routine, stackSize, argument, threadId);
}

// Unlike q5Kernel_CloseHandle, this logs a failed close; both return the result.
bool q5Kernel_CloseHandleThread(platform::Handle thread) {
  const bool closed = platform::closeHandle(thread);
  if (!closed)
    orvix::kernel::LogError("[q5Kernel_CloseHandleThread]close %d failed \n",
                            static_cast<int>(thread));
  return closed;
}

// Despite the name, this passes on a stop request, and the result is that of the request.
bool q5Kernel_TerminateThread(platform::Handle thread, unsigned exitCode) {
  return platform::requestThreadStop(thread, exitCode);
}

// The parameter's own address serves as an array of one handle, so the wait-for-all flag makes no
// difference here.
uint32_t q5Kernel_WaitForSingleObject(platform::Handle handle, uint32_t timeoutMs) {
  return platform::waitForObjects(&handle, 1, false, timeoutMs);
}

uint32_t q5Kernel_WaitForAllObjects(const platform::Handle* handles, size_t count,
                                    uint32_t timeoutMs) {
  return platform::waitForObjects(handles, count, true, timeoutMs);
}

// The count comes before the handles here but after them in q5Kernel_WaitForAllObjects and in the
// platform call; keep the order in mind when changing a caller.
uint32_t q5Kernel_WaitForMultipleObjects(size_t count, const platform::Handle* handles,
                                         bool waitAll, uint32_t timeoutMs) {
  return platform::waitForObjects(handles, count, waitAll, timeoutMs);
}

void q5Kernel_Sleep(uint32_t milliseconds) { platform::sleepMilliseconds(milliseconds); }

platform::Handle q5Kernel_CreateSemaphore(long initialCount, long maximumCount) {
  return platform::createSemaphore(initialCount, maximumCount);
}

bool q5Kernel_CloseHandle(platform::Handle handle) { return platform::closeHandle(handle); }

bool q5Kernel_ReleaseSemaphore(platform::Handle semaphore, long count, long* previousCount) {
  return platform::releaseSemaphore(semaphore, count, previousCount);
}
