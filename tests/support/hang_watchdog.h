#pragma once
// Turns a test that hangs into a report: when the watchdog is still alive
// after its limit, every thread of the process prints its stack and the
// process aborts, well before the test runner's own time-out kills it
// without a word. Keep one as the first member of a fixture so that it
// watches set-up, the test body and tear-down.
#include <dirent.h>
#include <sanitizer/common_interface_defs.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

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
  static void printOwnStack(int) {
    __sanitizer_print_stack_trace();
    printed().store(true);
  }

  void watch(std::chrono::seconds limit) {
    std::unique_lock<std::mutex> hold(mutex_);
    if (wake_.wait_for(hold, limit, [this] { return done_; })) return;
    std::fprintf(stderr, "hang watchdog: still running after %lld s; the stacks of all threads:\n",
                 static_cast<long long>(limit.count()));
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
