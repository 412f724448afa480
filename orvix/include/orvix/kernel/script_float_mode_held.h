#pragma once
// A stretch of native code that makes many script calls in a row and loads
// no floating-point mode of its own in between (a tooltip body, a page of
// texts): the script mode is made current once, at the start, and the
// FpuControlGuard of every script call inside on the same thread takes it
// as current instead of reading the control registers again. The caller's
// mode comes back at the end. Code inside that needs another mode must not
// run under one.
#include "orvix/kernel/fpu_control_guard.h"

namespace orvix::kernel {

class ScriptFloatModeHeld {
 public:
  // Makes the script mode current (as a guard does) and holds it.
  ScriptFloatModeHeld();
  // Ends the hold and loads the caller's mode back when it differed.
  ~ScriptFloatModeHeld();
  ScriptFloatModeHeld(const ScriptFloatModeHeld&) = delete;
  ScriptFloatModeHeld& operator=(const ScriptFloatModeHeld&) = delete;

 private:
  FpuControlGuard guard_;
};

}  // namespace orvix::kernel
