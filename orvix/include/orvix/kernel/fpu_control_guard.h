#pragma once
// Gives the script core its floating-point mode for the lifetime of the
// guard and the caller its own mode back afterwards. Every stretch of native
// code that calls into scripts holds one. Only the calling thread's
// registers change.
#include "platform/float_control.h"

namespace orvix::kernel {

class FpuControlGuard {
 public:
  // Saves the thread's mode and loads the script mode when it differs.
  FpuControlGuard();
  // Loads the saved mode back when it differed.
  ~FpuControlGuard();
  FpuControlGuard(const FpuControlGuard&) = delete;
  FpuControlGuard& operator=(const FpuControlGuard&) = delete;

 private:
  platform::FloatControl saved_;
  bool changed_ = false;
};

}  // namespace orvix::kernel
