#pragma once
// Uploads to the device wait for a later frame when the kernel's clock says
// the current frame ran long or spent its upload time. Earlier tests of the
// process run kernel frames far apart, or uploads with no frame between: a
// frame on a clock that stands still starts a frame of no length and no
// uploads, so a test's own loads reach the device as they would in a fresh
// process.
#include <cstdint>

#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/kernel_start.h"

namespace orvix::test {

inline void startEvenKernelFrame() {
  orvix::kernel::q5KernelServer* kernel = q5Kernel_GetKernelServer();
  static uint32_t stillTick = 0;
  stillTick = kernel->GetLastTick();
  kernel->setClock({[] { return stillTick; }, nullptr, nullptr});
  q5Kernel_UpdateFrame();
  kernel->setClock({});
}

}  // namespace orvix::test
