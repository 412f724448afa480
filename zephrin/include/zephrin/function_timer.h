#pragma once
// A scope guard that writes an Info line when the work in its scope took
// longer than its limit:
//   "[CFunctionTimer::check]<time log>It takes <ms> ms to execute <label>"
// It reads the frame clock (zephrin/frame_tick.h); the difference of two
// ticks is unsigned, so a wrap of the tick is harmless.
#include <cstdint>
#include <string>

namespace zephrin {

class CFunctionTimer {
 public:
  CFunctionTimer(const char* label, uint32_t limitMs);
  // Checks with the timer's own label.
  ~CFunctionTimer();
  CFunctionTimer(const CFunctionTimer&) = delete;
  CFunctionTimer& operator=(const CFunctionTimer&) = delete;

  // Writes the line when more than the limit has passed since the start,
  // naming the given label, else the timer's own (null or empty given).
  void check(const char* label = nullptr) const;

  uint32_t startTick() const { return start_; }
  uint32_t limit() const { return limit_; }
  const std::string& label() const { return label_; }

 private:
  uint32_t start_;
  uint32_t limit_;
  std::string label_;
};

}  // namespace zephrin
