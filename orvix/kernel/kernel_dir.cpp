#include "orvix/kernel/kernel_dir.h"

#include <string>

#include "orvix/kernel/kernel_server.h"
#include "platform/paths.h"

namespace orvix::kernel {

const char* CapturedKernelDir() {
  static const std::string directory = platform::currentDirectory();
  return directory.c_str();
}

}  // namespace orvix::kernel

const char* q5Kernel_GetKernelDir() {
  if (orvix::kernel::q5KernelServer* server = q5Kernel_GetKernelServer())
    return server->GetKernelDir();
  return orvix::kernel::CapturedKernelDir();  // at process exit, after the server
}
