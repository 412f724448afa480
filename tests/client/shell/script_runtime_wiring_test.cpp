// The client fills the script runtime's points: the kernel's script state
// slot and manager shutdown, and the script debugger's hooks; and the
// toolkit's install fills the popup menu's script step and the view's
// interface report.
#include "client/shell/script_runtime_wiring.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <string>

#include "client/shell/point_census.h"
#include "orvix/engine/gui/gui_script.h"
#include "orvix/engine/view_scripts.h"
#include "orvix/kernel/kernel_hooks.h"
#include "orvix/kernel/points.h"
#include "point_filled.h"
#include "script/script_hooks.h"

namespace client::shell {
namespace {

namespace ok = orvix::kernel;

using test::PointFilled;

// The hooks are process-wide, so each test wires them for real and TearDown undoes the wiring;
// otherwise later tests in the same process would run with the client's hooks.
class ScriptRuntimeWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    ok::ResetPointsForTest();
    DeclareClientPoints();
  }
  void TearDown() override {
    ok::SetKernelScriptHooks(savedKernel_);
    orvix::script::SetScriptRuntimeHooks(savedRuntime_);
    // No earlier value of these is saved, so they are cleared to null instead of being put back.
    lua_setdebuggerhooks(nullptr, nullptr);
    using orvix::engine::EngineScriptStep;
    // These steps are cleared too, not restored: a later test that needs one has to install it
    // again.
    for (EngineScriptStep step :
         {EngineScriptStep::kWidget, EngineScriptStep::kDialogs, EngineScriptStep::kPopupMenu})
      orvix::engine::SetEngineScriptStep(step, nullptr);
    ok::ResetPointsForTest();
  }

 private:
  // Both copies are taken by value while the fixture is constructed, before SetUp and the test
  // body, so they hold the state from before the wiring.
  ok::KernelScriptHooks savedKernel_ = ok::GetKernelScriptHooks();
  orvix::script::ScriptRuntimeHooks savedRuntime_ = orvix::script::GetScriptRuntimeHooks();
};

TEST_F(ScriptRuntimeWiring, FillsTheKernelsScriptHooksAndTheDebuggersSwitch) {
  WireScriptRuntime();
  EXPECT_TRUE(PointFilled("KernelScriptHooks.allocScriptStateSlot"));
  EXPECT_TRUE(PointFilled("KernelScriptHooks.shutdownScriptManager"));
  EXPECT_TRUE(PointFilled("ScriptRuntimeHooks.debuggerEnabled"));
  const orvix::script::ScriptRuntimeHooks& hooks = orvix::script::GetScriptRuntimeHooks();
  // Fatal on purpose: the next check calls through this pointer, and a null one would crash the
  // run.
  ASSERT_NE(hooks.debuggerEnabled, nullptr);
  EXPECT_FALSE(hooks.debuggerEnabled()) << "the debugger stays off until a script switches it on";
  EXPECT_NE(hooks.registerScriptFunctions, nullptr) << "\"EnableDebug\" joins the registration";
}

TEST_F(ScriptRuntimeWiring, TheToolkitsInstallFillsThePopupMenuStepAndTheInterfaceReport) {
  // WireScriptRuntime is not called here, so the toolkit's install has to fill the points without
  // it.
  orvix::engine::InstallGUIScriptSteps();
  EXPECT_TRUE(PointFilled("EngineScriptStep.kPopupMenu"));
  EXPECT_TRUE(PointFilled("ViewReportHooks.gui"));
}

}  // namespace
}  // namespace client::shell
