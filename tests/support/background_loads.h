#pragma once
// Background loads in the character tests. A load queued for a loader
// thread may finish reading its file before the caller first looks at it,
// and that look then answers the loaded result at once: a case that checks
// the "not yet" answer holds the loaded resources back from the device
// (the kernel's upload gate) until it lets them go. Cases of a suite share
// a process, so each starts and ends with no load in flight, no finished
// request still holding its resource, and the frame's upload time at 0.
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

}  // namespace orvix::test
