// Benchmarks print their own figures: the kernel's log lines stay off the
// console while they run, and a benchmark that starts the kernel keeps its
// run log in a private folder rather than below the working folder.
#pragma once

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"
#include "support/temp_dir.h"

namespace orvix::bench {

inline void SilenceConsoleLog() {
  orvix::kernel::LOGGER::instance().removeAppender(&orvix::kernel::Appender_Console::instance());
}

// Call before the kernel starts: "logdir" names a temporary folder that is
// removed at exit. Silences the console first, so that reading the
// configuration says nothing.
inline void KeepKernelLogPrivate() {
  SilenceConsoleLog();
  static const orvix::test::TempDir folder;
  orvix::kernel::CoreConfig::instance().setStringVar("logdir", folder.root().c_str());
}

}  // namespace orvix::bench
