#include "orvix/kernel/kernel_dir.h"

#include <string>

#include "platform/paths.h"

const char* q5Kernel_GetKernelDir() {
  static const std::string directory = platform::currentDirectory();
  return directory.c_str();
}
