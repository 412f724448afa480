#pragma once
// Background loads in the tests. A load queued for a loader thread may
// finish reading its file before the caller first looks at it, and that
// look then answers the loaded result at once: a case that checks the "not
// yet" answer holds the loaded resources back from the device (the
// kernel's upload gate) until it lets them go, or holds the loader thread
// itself at the end of its task. Cases of a suite share
// a process, so each starts and ends with no load in flight, no finished
// request still holding its resource, and the frame's upload time at 0.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"

namespace orvix::test {

// While it lives, checkLoaded answers false for every resource whose file
// has been read: a background load stays "not yet".
class HeldUploads {
 public:
  HeldUploads() { orvix::kernel::SetDeviceUploadGate(&holdBack); }
  ~HeldUploads() { release(); }
  void release() { orvix::kernel::SetDeviceUploadGate(nullptr); }
  HeldUploads(const HeldUploads&) = delete;
  HeldUploads& operator=(const HeldUploads&) = delete;

 private:
  static bool holdBack(orvix::kernel::ovRes*) { return true; }
};

// Ends what background loads leave behind: the task hook and the upload
// gate are removed, the loader threads are joined (a load still reading is
// finished, queued ones are dropped) and the finished requests give up
// their resources; the upload time of the "frame" starts again at 0, as the
// kernel's frame clock does every frame.
inline void SettleBackgroundLoads() {
  orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
  loader.setTaskHook(nullptr);
  orvix::kernel::SetDeviceUploadGate(nullptr);
  loader.stop();
  orvix::kernel::loadToDeviceTicks.store(0);
}

// Holds the loader thread that runs the hook until the test lets it go:
// the test sees what exists while a load has read its source and has not
// been handed back yet. Every wait is bounded.
class LoaderThreadLatch {
 public:
  static LoaderThreadLatch& instance() {
    static LoaderThreadLatch latch;
    return latch;
  }
  // Holds the tasks that holds() takes (every task without it): a
  // test that waits for one resource's task names it, so that the end of
  // another load still in flight is not taken for it.
  using Which = std::function<bool(orvix::kernel::q5Resource*)>;
  void install(Which holds = {}) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reached_ = false;
      released_ = false;
      holds_ = std::move(holds);
    }
    orvix::kernel::ResLoader::instance().setTaskHook(
        [](orvix::kernel::q5Resource* resource) { instance().hold(resource); });
  }
  bool waitReached() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return reached_; });
  }
  void release() {
    orvix::kernel::ResLoader::instance().setTaskHook(nullptr);
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  void hold(orvix::kernel::q5Resource* resource) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (holds_ && !holds_(resource)) return;
    reached_ = true;
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  bool reached_ = false;
  bool released_ = false;
  Which holds_;
};

}  // namespace orvix::test
