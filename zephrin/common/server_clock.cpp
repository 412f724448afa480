#include "zephrin/server_clock.h"

#include "orvix/kernel/clock.h"

namespace zephrin {

SecondCounter::SecondCounter(TickSource tick) : tick_(tick) {}

uint32_t SecondCounter::now() const {
  return tick_ != nullptr ? tick_() : orvix::kernel::GetTickMs();
}

void SecondCounter::start(uint32_t base) {
  start_tick_ = now();
  base_seconds_ = base;
  running_ = true;
}

uint32_t SecondCounter::elapsedSeconds(uint32_t tick) const {
  if (!running_) return 0;
  const uint32_t at = tick != 0 ? tick : now();
  const uint32_t milliseconds = at - start_tick_;
  return static_cast<uint32_t>((static_cast<uint64_t>(milliseconds) + 500u) / 1000u);
}

uint32_t SecondCounter::totalSeconds(uint32_t tick) const {
  return elapsedSeconds(tick) + base_seconds_;
}

SecondCounter& serverClock() {
  static SecondCounter clock;
  return clock;
}

uint32_t getServerTime(uint32_t tick) { return serverClock().totalSeconds(tick); }

}  // namespace zephrin
