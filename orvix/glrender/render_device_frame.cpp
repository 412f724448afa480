// The frame bracket of the render device: the busy flag that other threads
// wait on, the frame number and the per-frame draw counters.
#include <thread>

#include "orvix/glrender/render_device.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

bool IRenderDevice::BeginFrame() {
  WaitRenderIdle();
  renderBusy_.store(1, std::memory_order_release);
  if (!firstFrameSeen_) {
    firstFrameSeen_ = true;
    firstFrameTime_ = Tick();
  }
  counters_ = FrameCounters{};
  RestoreLights();
  return true;
}

void IRenderDevice::EndFrame() {
  ++frameNumber_;
  lastCounters_ = counters_;
  renderBusy_.store(0, std::memory_order_release);
}

// Returning early would let the caller free what the frame still uses, so
// the wait has no time-out; a frame that stays in progress (a render thread
// that died in mid-frame) is reported once.
void IRenderDevice::WaitRenderIdle() {
  if (renderBusy_.load(std::memory_order_acquire) == 0) return;
  const uint32_t start = Tick();
  bool reported = false;
  while (renderBusy_.load(std::memory_order_acquire) != 0) {
    if (!reported && Tick() - start >= kIdleReportMs) {
      reported = true;
      orvix::kernel::LogError(
          "[IRenderDevice::WaitRenderIdle] A frame has been in progress for %u ms; still "
          "waiting.\r\n",
          kIdleReportMs);
    }
    std::this_thread::yield();
  }
}

void IRenderDevice::CountDraw(int primitives, bool indexed) {
  if (primitives <= 0) return;
  counters_.primitives += static_cast<uint32_t>(primitives);
  ++(indexed ? counters_.indexedDrawCalls : counters_.drawCalls);
}

}  // namespace orvix::glrender
