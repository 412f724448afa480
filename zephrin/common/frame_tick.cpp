#include "zephrin/frame_tick.h"

#include <atomic>

#include "orvix/kernel/clock.h"

namespace zephrin {
namespace {
std::atomic<TickSource> gSource{nullptr};
}  // namespace

uint32_t frameTickMs() {
  const TickSource source = gSource.load(std::memory_order_relaxed);
  return source != nullptr ? source() : orvix::kernel::GetTickMs();
}

void setFrameTickSource(TickSource source) { gSource.store(source, std::memory_order_relaxed); }

}  // namespace zephrin
