#include "zephrin/function_timer.h"

#include "orvix/kernel/logger.h"
#include "zephrin/frame_tick.h"

namespace zephrin {

CFunctionTimer::CFunctionTimer(const char* label, uint32_t limitMs)
    : start_(frameTickMs()), limit_(limitMs), label_(label != nullptr ? label : "") {}

CFunctionTimer::~CFunctionTimer() { check(); }

void CFunctionTimer::check(const char* label) const {
  const uint32_t elapsed = frameTickMs() - start_;
  if (elapsed <= limit_) return;
  const char* name = label != nullptr && label[0] != '\0' ? label : label_.c_str();
  orvix::kernel::LogInfo("[CFunctionTimer::check]<time log>It takes %d ms to execute %s\r\n",
                         static_cast<int>(elapsed), name);
}

}  // namespace zephrin
