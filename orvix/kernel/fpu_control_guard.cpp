#include "orvix/kernel/fpu_control_guard.h"

#include "orvix/kernel/script_float_mode_held.h"

namespace orvix::kernel {
namespace {

// The holds alive on this thread; while there is one, the script mode is
// current and the guards inside neither read nor load the registers.
thread_local int t_scriptModeHolds = 0;

}  // namespace

FpuControlGuard::FpuControlGuard() {
  if (t_scriptModeHolds != 0) return;
  saved_ = platform::readFloatControl();
  changed_ = !platform::sameFloatMode(saved_, platform::kScriptFloatControl);
  if (changed_) platform::loadFloatControl(platform::kScriptFloatControl);
}

FpuControlGuard::~FpuControlGuard() {
  if (changed_) platform::loadFloatControl(saved_);
}

ScriptFloatModeHeld::ScriptFloatModeHeld() { ++t_scriptModeHolds; }

ScriptFloatModeHeld::~ScriptFloatModeHeld() { --t_scriptModeHolds; }

}  // namespace orvix::kernel
