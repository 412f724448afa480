#pragma once
// The kernel's thread, semaphore and wait functions: a thin flat layer over
// the operating-system layer's handles. Handles are platform::Handle values
// (0 is never valid); times are milliseconds, platform::Infinite for none.
// Wait results are platform::WaitObject0 + index, platform::WaitTimeout or
// platform::WaitFailed.
#include <cstddef>
#include <cstdint>

#include "platform/handles.h"

// Starts a thread on the routine at once; the handle becomes signalled when
// the routine returns. The stack size (0: default) is a hint. Writes the
// thread id when threadId is not null. Returns 0 on failure.
platform::Handle q5Kernel_BeginThread(platform::ThreadRoutine routine, size_t stackSize,
                                      void* argument, uint32_t* threadId);

// Closes a thread handle (the thread itself goes on). On failure logs an
// Error line and returns false.
bool q5Kernel_CloseHandleThread(platform::Handle thread);

// Ends a thread. A thread cannot be killed safely, so this asks it to stop:
// the routine polls platform::threadStopRequested() and returns, and its exit
// code becomes exitCode. Returns false for a handle that is not a thread.
bool q5Kernel_TerminateThread(platform::Handle thread, unsigned exitCode);

uint32_t q5Kernel_WaitForSingleObject(platform::Handle handle, uint32_t timeoutMs);

// Waits until every handle is signalled.
uint32_t q5Kernel_WaitForAllObjects(const platform::Handle* handles, size_t count,
                                    uint32_t timeoutMs);

// Waits for one (waitAll false) or all of the handles.
uint32_t q5Kernel_WaitForMultipleObjects(size_t count, const platform::Handle* handles,
                                         bool waitAll, uint32_t timeoutMs);

void q5Kernel_Sleep(uint32_t milliseconds);

// An unnamed counting semaphore; 0 when initial > maximum or maximum <= 0.
platform::Handle q5Kernel_CreateSemaphore(long initialCount, long maximumCount);

// Closes any handle; false for a handle that is not open.
bool q5Kernel_CloseHandle(platform::Handle handle);

// Adds count to the semaphore; false (and no change) beyond its maximum, for
// a count <= 0 or a bad handle. previousCount may be null.
bool q5Kernel_ReleaseSemaphore(platform::Handle semaphore, long count, long* previousCount);
