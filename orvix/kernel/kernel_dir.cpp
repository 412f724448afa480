#include "orvix/kernel/kernel_dir.h"

#include <string>

#include "platform/paths.h"

namespace orvix::kernel {

const char* CapturedKernelDir() {
  static const std::string directory = platform::currentDirectory();
  return directory.c_str();
}

}  // namespace orvix::kernel

// The kernel server takes the same text at its initialisation and answers it
// from GetKernelDir, so no server is needed (nor built) here.
const char* q5Kernel_GetKernelDir() { return orvix::kernel::CapturedKernelDir(); }
