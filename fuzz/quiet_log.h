#pragma once
// Malformed inputs log Error lines by design; a fuzz run keeps the console
// and the debugger output quiet so that only findings are printed.
#include "orvix/kernel/logger.h"

inline void silenceLogForFuzzing() {
  auto& logger = orvix::kernel::LOGGER::instance();
  logger.removeAppender(&orvix::kernel::Appender_Console::instance());
  logger.removeAppender(&orvix::kernel::Appender_OutputDebug::instance());
}
