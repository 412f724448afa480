// The debugger joins the runtime before any test makes the manager.
#include <gtest/gtest.h>

#include "script_debugger/debugger_install.h"

namespace {

class InstallDebugger : public ::testing::Environment {
 public:
  void SetUp() override { orvix::script::debugger::InstallScriptDebugger(); }
};

[[maybe_unused]] ::testing::Environment* const installed =
    ::testing::AddGlobalTestEnvironment(new InstallDebugger);

}  // namespace
