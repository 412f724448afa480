// The frame bracket of the render device: the busy flag that other threads
// wait on, the frees that wait for the frame's end, the frame number and the
// per-frame draw counters.
#include <thread>

#include "orvix/glrender/render_device.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

namespace {

void runQueued(std::vector<std::function<void()>>& queue) {
  std::vector<std::function<void()>> frees;
  frees.swap(queue);
  for (std::function<void()>& free : frees) free();
}

}  // namespace

bool IRenderDevice::BeginFrame() {
  WaitRenderIdle();
  {
    std::lock_guard<std::mutex> lock(frameLock_);
    frameInProgress_ = true;
    drawingThread_ = std::this_thread::get_id();
    renderBusy_.store(1, std::memory_order_release);
  }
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
  std::lock_guard<std::mutex> lock(frameLock_);
  runQueued(pendingFrees_);
  frameInProgress_ = false;
  drawingThread_ = std::thread::id();
  renderBusy_.store(0, std::memory_order_release);
}

void IRenderDevice::HandOverFrame() {
  std::lock_guard<std::mutex> lock(frameLock_);
  frameInProgress_ = true;
  drawingThread_ = std::thread::id();
}

// The thread that frees may hold locks the drawing thread needs to finish
// its frame (the last release of a kernel object runs under the object
// lock): it queues and returns, and never waits for the frame.
void IRenderDevice::FreeBesideFrame(std::function<void()> free) {
  std::lock_guard<std::mutex> lock(frameLock_);
  if (frameInProgress_ && drawingThread_ != std::this_thread::get_id()) {
    pendingFrees_.push_back(std::move(free));
    return;
  }
  free();
}

void IRenderDevice::RunPendingFrees() {
  std::lock_guard<std::mutex> lock(frameLock_);
  runQueued(pendingFrees_);
}

size_t IRenderDevice::PendingFrees() {
  std::lock_guard<std::mutex> lock(frameLock_);
  return pendingFrees_.size();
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
