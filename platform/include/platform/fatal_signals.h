#pragma once
// Fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) caught on the
// faulting thread's alternate signal stack, so that even a stack overflow
// reaches the handler.
#include <cstdint>

namespace platform {

// What is known of a fatal signal when it arrives.
struct FatalSignalInfo {
  int signal = 0;
  int code = 0;                  // the signal's si_code
  uintptr_t faultAddress = 0;    // si_addr
  uintptr_t programCounter = 0;  // where the thread was stopped
  uintptr_t stackPointer = 0;    // the thread's stack pointer then
  int access = -1;               // an invalid access: 0 read, 1 write, -1 unknown
  int threadId = 0;              // the system's thread id of the faulting thread
  int processId = 0;
};

// Runs inside the signal handler: only async-signal-safe work is allowed
// (no allocation, no locks, no stdio). When it returns, the signal's default
// action ends the process.
using FatalSignalHandler = void (*)(const FatalSignalInfo& info);

// Installs the handler for the five signals, process-wide. A second call
// replaces the handler. False when the system refuses.
bool installFatalSignalHandler(FatalSignalHandler handler);

// Gives the calling thread an alternate signal stack of its own, once per
// thread; it is freed when the thread ends. False when none could be made.
bool ensureAlternateSignalStack();

// Blocks the calling thread for good (a second faulting thread waits while
// the first one's report ends the process). Async-signal-safe.
[[noreturn]] void parkThread();

// Ends the process at once with the exit code (no exit handlers run).
[[noreturn]] void endProcessNow(int code);

}  // namespace platform
