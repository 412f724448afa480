#include "orvix/kernel/fpu_control_guard.h"

namespace orvix::kernel {

FpuControlGuard::FpuControlGuard() : saved_(platform::readFloatControl()) {
  changed_ = !platform::sameFloatMode(saved_, platform::kScriptFloatControl);
  if (changed_) platform::loadFloatControl(platform::kScriptFloatControl);
}

FpuControlGuard::~FpuControlGuard() {
  if (changed_) platform::loadFloatControl(saved_);
}

}  // namespace orvix::kernel
