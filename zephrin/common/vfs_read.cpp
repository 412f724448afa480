// Whole files read through the kernel's virtual file system.
#include "common/vfs_read.h"

#include "orvix/kernel/flat_files.h"

namespace zephrin {

bool readVirtualFile(const char* path, std::string& bytes) {
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path, 1);
  if (file == nullptr) return false;
  char chunk[4096];
  for (uint32_t count; (count = q5Kernel_ReadFile(file, chunk, sizeof chunk)) != 0;)
    bytes.append(chunk, count);
  q5Kernel_CloseFile(file);
  return true;
}

}  // namespace zephrin
