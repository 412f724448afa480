#pragma once
// Whole seconds counted from a starting moment on the kernel's millisecond
// tick, added to a base: the server clock that item expiry and the screens
// read, started at every login with the server's time.
#include <cstdint>

namespace zephrin {

// The millisecond tick a counter reads; the kernel's tick unless a test
// hands in its own.
using TickSource = uint32_t (*)();

class SecondCounter {
 public:
  explicit SecondCounter(TickSource tick = nullptr);

  // Starts counting now from base seconds (a later start restarts).
  void start(uint32_t base);
  // Whole seconds since the start at tick (0: now), rounded half up; the
  // tick difference is unsigned, so one wrap of the tick is counted right.
  // 0 before the first start.
  uint32_t elapsedSeconds(uint32_t tick = 0) const;
  // elapsedSeconds(tick) + the base, wrapping in 32 bits.
  uint32_t totalSeconds(uint32_t tick = 0) const;
  bool running() const { return running_; }

 private:
  uint32_t now() const;

  TickSource tick_;
  uint32_t start_tick_ = 0;
  uint32_t base_seconds_ = 0;
  bool running_ = false;
};

// The process-wide server clock, made on first use (base 0, not running).
SecondCounter& serverClock();
// serverClock().totalSeconds(tick).
uint32_t getServerTime(uint32_t tick = 0);

}  // namespace zephrin
