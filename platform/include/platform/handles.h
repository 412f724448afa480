#pragma once
// Waitable handles: threads, counting semaphores and events, with waits on
// one or several of them and time-outs. The numeric results are those that
// engine code compares against (WaitObject0 + index, WaitTimeout, WaitFailed).
#include <cstddef>
#include <cstdint>

namespace platform {

using Handle = uintptr_t;  // 0 is never a valid handle

constexpr uint32_t Infinite = 0xFFFFFFFFu;
constexpr uint32_t WaitObject0 = 0x00000000u;
constexpr uint32_t WaitTimeout = 0x00000102u;
constexpr uint32_t WaitFailed = 0xFFFFFFFFu;

using ThreadRoutine = unsigned (*)(void* argument);

// Starts a thread at once. Returns its handle (0 on failure) and its id.
// The handle becomes signalled when the routine returns.
Handle beginThread(ThreadRoutine routine, size_t stackSize, void* argument, uint32_t* threadId);

// There is no safe way to kill a thread: this asks it to stop. The thread
// sees the request through threadStopRequested() and ends by returning; its
// exit code is then the one given here, not the routine's result.
// False for a handle that is not a thread.
bool requestThreadStop(Handle thread, unsigned exitCode);

// True when the calling thread was started by beginThread and asked to stop.
bool threadStopRequested();

// The exit code of a finished thread; false while it runs or for a bad handle.
bool threadExitCode(Handle thread, unsigned* exitCode);

// The number of processors online; 0 when the system does not say.
uint32_t processorCount();

// A small number identifying the calling thread, unique within the process.
uint32_t currentThreadId();

// Counting semaphore; 0 when initial > maximum or maximum <= 0.
Handle createSemaphore(long initialCount, long maximumCount);

// Adds count to the semaphore. False (count unchanged) for a bad handle, a
// count <= 0 or when the result would exceed the maximum.
bool releaseSemaphore(Handle semaphore, long count, long* previousCount);

// Event: manual-reset events stay signalled until reset; auto-reset events
// release one waiter and reset themselves.
Handle createEvent(bool manualReset, bool initiallySignalled);
bool setEvent(Handle event);
bool resetEvent(Handle event);

// Closes any handle. A running thread goes on running. False for a bad handle.
bool closeHandle(Handle handle);

// Waits until one (waitAll false) or all (waitAll true) handles are
// signalled, or the time-out in milliseconds passes (Infinite: no time-out).
// Acquiring a semaphore takes one from its count; an auto-reset event resets.
// Returns WaitObject0 + index of the first signalled handle (for waitAll,
// WaitObject0), WaitTimeout, or WaitFailed for a bad handle or count, or
// for waitAll over a list that holds one handle twice.
uint32_t waitForObjects(const Handle* handles, size_t count, bool waitAll, uint32_t timeoutMs);

// Called by a wait that found none of its handles signalled, just before it
// blocks, with the lock of every handle held: a signal given after the hook
// returned reaches the blocked wait. For tests that must know a waiter is
// blocked; the hook must not call the functions of this header. Null
// removes it.
void setBlockingWaitHook(void (*hook)());

}  // namespace platform
