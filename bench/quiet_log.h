// Benchmarks print their own figures: the kernel's log lines stay off the
// console while they run.
#pragma once

#include "orvix/kernel/logger.h"

namespace orvix::bench {

inline void SilenceConsoleLog() {
  orvix::kernel::LOGGER::instance().removeAppender(&orvix::kernel::Appender_Console::instance());
}

}  // namespace orvix::bench
