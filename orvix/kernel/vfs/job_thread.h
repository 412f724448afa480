#pragma once
// A thread of the file systems' own (the remote store's background fetcher,
// a file pack's job) that runs one function and is joined, never cut off:
// whoever stops it asks the function to end and then waits for it.
#include <functional>

#include "orvix/kernel/threads.h"

namespace orvix::kernel {

class JobThread {
 public:
  JobThread() = default;
  ~JobThread() { join(); }
  JobThread(const JobThread&) = delete;
  JobThread& operator=(const JobThread&) = delete;

  // Starts the thread (default stack size); false when one was started
  // already or the system refused.
  bool start(std::function<void()> body) {
    if (handle_ != 0) return false;
    body_ = std::move(body);
    handle_ = q5Kernel_BeginThread(&JobThread::main, 0, this, nullptr);
    return handle_ != 0;
  }
  // Waits for the function to return; nothing when it never started.
  void join() {
    if (handle_ == 0) return;
    q5Kernel_WaitForSingleObject(handle_, platform::Infinite);
    q5Kernel_CloseHandle(handle_);
    handle_ = 0;
  }
  bool started() const { return handle_ != 0; }

 private:
  static unsigned main(void* self) {
    static_cast<JobThread*>(self)->body_();
    return 0;
  }

  std::function<void()> body_;
  platform::Handle handle_ = 0;
};

}  // namespace orvix::kernel
