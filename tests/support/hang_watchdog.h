#pragma once
// Turns a test that hangs into a report: when the watchdog is still alive
// after its limit, every thread of the process prints its stack and the
// process aborts, well before the test runner's own time-out kills it
// without a word. Keep one as the first member of a fixture so that it
// watches set-up, the test body and tear-down.
//
// Under AddressSanitizer or MemorySanitizer the runtime prints each
// thread's stack. Other builds have no such printer, and ThreadSanitizer's
// allocates while it symbolises, which it reports as a fault when called
// from a signal handler: each thread records its own return addresses and
// the watchdog names them through libdw, so a program that keeps a
// watchdog links orvix_platform_debug.
#include <dirent.h>
#include <execinfo.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ORVIX_TEST_SANITIZER_STACKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define ORVIX_TEST_SANITIZER_STACKS 1
#endif
#endif

#ifdef ORVIX_TEST_SANITIZER_STACKS
#include <sanitizer/common_interface_defs.h>
#else
#include "platform/debug/stack_walk.h"
#endif

namespace orvix::test {

class HangWatchdog {
 public:
  explicit HangWatchdog(std::chrono::seconds limit = std::chrono::seconds(60))
      : thread_([this, limit] { watch(limit); }) {}
  ~HangWatchdog() {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  HangWatchdog(const HangWatchdog&) = delete;
  HangWatchdog& operator=(const HangWatchdog&) = delete;

 private:
  static std::atomic<bool>& printed() {
    static std::atomic<bool> flag{false};
    return flag;
  }

#ifdef ORVIX_TEST_SANITIZER_STACKS
  static void prepareStackPrinting() {}
  static void printOwnStack(int) {
    __sanitizer_print_stack_trace();
    printed().store(true);
  }
  static void printRecordedStack() {}
#else
  // Filled by the signalled thread itself; only backtrace() runs in the
  // handler, the names are looked up afterwards on the watchdog's thread.
  struct RecordedStack {
    void* addresses[128];
    int depth;
  };
  static RecordedStack& recorded() {
    static RecordedStack stack{};
    return stack;
  }
  // backtrace() loads the unwinder on its first call, which must not
  // happen inside a signal handler.
  static void prepareStackPrinting() {
    void* first[1];
    backtrace(first, 1);
  }
  static void printOwnStack(int) {
    RecordedStack& stack = recorded();
    stack.depth = backtrace(stack.addresses, static_cast<int>(std::size(stack.addresses)));
    printed().store(true);
  }
  static void printRecordedStack() {
    const RecordedStack& stack = recorded();
    std::vector<uintptr_t> addresses;
    for (int i = 0; i < stack.depth; ++i)
      addresses.push_back(reinterpret_cast<uintptr_t>(stack.addresses[i]));
    std::string error;
    const std::vector<platform::StackFrame> frames =
        platform::describeOwnReturnAddresses(addresses, &error);
    if (frames.size() != addresses.size()) {
      std::fprintf(stderr, "    (no names: %s)\n", error.c_str());
      for (size_t i = 0; i < addresses.size(); ++i)
        std::fprintf(stderr, "    #%zu 0x%zx\n", i, static_cast<size_t>(addresses[i]));
      return;
    }
    for (size_t i = 0; i < frames.size(); ++i) {
      const platform::StackFrame& frame = frames[i];
      std::fprintf(stderr, "    #%zu 0x%zx in %s %s:%u (%s)\n", i, static_cast<size_t>(frame.pc),
                   frame.function.empty() ? "??" : frame.function.c_str(),
                   frame.file.empty() ? "??" : frame.file.c_str(), frame.line,
                   frame.module.c_str());
    }
  }
#endif

  void watch(std::chrono::seconds limit) {
    std::unique_lock<std::mutex> hold(mutex_);
    if (wake_.wait_for(hold, limit, [this] { return done_; })) return;
    std::fprintf(stderr, "hang watchdog: still running after %lld s; the stacks of all threads:\n",
                 static_cast<long long>(limit.count()));
    prepareStackPrinting();
    struct sigaction action {};
    action.sa_handler = &HangWatchdog::printOwnStack;
    sigaction(SIGUSR2, &action, nullptr);
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    if (DIR* tasks = opendir("/proc/self/task")) {
      while (const dirent* entry = readdir(tasks)) {
        const pid_t thread = static_cast<pid_t>(std::atoi(entry->d_name));
        if (thread <= 0 || thread == self) continue;
        std::fprintf(stderr, "-- thread %d\n", thread);
        printed().store(false);
        if (syscall(SYS_tgkill, getpid(), thread, SIGUSR2) != 0) continue;
        // Symbolising takes a while; a thread blocked with the signal masked
        // is not waited for past a few seconds.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!printed().load() && std::chrono::steady_clock::now() < giveUp)
          std::this_thread::yield();
        if (printed().load()) printRecordedStack();
      }
      closedir(tasks);
    }
    std::fflush(stderr);
    std::abort();
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace orvix::test
