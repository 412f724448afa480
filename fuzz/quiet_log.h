#pragma once
// Malformed inputs log Error lines by design; a fuzz run keeps the console
// and the debugger output quiet so that only findings are printed.
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"
#include "support/temp_dir.h"

inline void silenceLogForFuzzing() {
  auto& logger = orvix::kernel::LOGGER::instance();
  logger.removeAppender(&orvix::kernel::Appender_Console::instance());
  logger.removeAppender(&orvix::kernel::Appender_OutputDebug::instance());
}

// For a program that starts the kernel: the run's log file goes to a private
// temporary folder, removed at exit, rather than below the working folder.
// Silences the console first, so that reading the configuration says nothing.
inline void keepKernelLogPrivate() {
  silenceLogForFuzzing();
  static const orvix::test::TempDir folder;
  orvix::kernel::CoreConfig::instance().setStringVar("logdir", folder.root().c_str());
}
