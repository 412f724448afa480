// The debugger's windows become the engine's front end before any test
// makes the manager.
#include <gtest/gtest.h>

#include "debugger_ui.h"

// What GTK, fontconfig and D-Bus keep until the process ends, named by
// library so that a leak of our own is still reported.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libgtk-3.so\nleak:libgdk-3.so\n";
}

// GTK's libraries keep no frame pointers: only the slow unwinder reaches
// the library that made a block, which the suppressions above name.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

class InstallWindows : public ::testing::Environment {
 public:
  void SetUp() override { orvix::script::debugger::ui::InstallDebuggerWindows(); }
};

[[maybe_unused]] ::testing::Environment* const installed =
    ::testing::AddGlobalTestEnvironment(new InstallWindows);

}  // namespace
