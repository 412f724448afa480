#include "orvix/kernel/install_tree.h"

#include <string>

#include "kernel_services.h"
#include "orvix/kernel/kernel_dir.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file_system.h"
#include "orvix/kernel/vfs/sys_files.h"
#include "platform/paths.h"

namespace orvix::kernel {

namespace {

// The resolved kernel directory; empty when it is unknown.
std::string ResolvedKernelDir() {
  const char* kernelDir = q5Kernel_GetKernelDir();
  if (kernelDir == nullptr || kernelDir[0] == '\0') return {};
  return platform::resolvedPath(kernelDir, "");
}

bool IsBelow(const std::string& path, const std::string& folder) {
  if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return false;
  // "/" is every path's folder; otherwise the next byte must start a segment.
  return path.size() == folder.size() || folder == "/" || path[folder.size()] == '/';
}

}  // namespace

bool IsInsideKernelDir(const char* osPath) {
  if (osPath == nullptr || osPath[0] == '\0') return false;
  // The spelling the disk file system would open (names match by any case).
  const std::string full = SysDiskPath(SysFullPath(osPath));
  if (full.empty()) return false;
  return IsBelow(platform::resolvedPath(full, ""), ResolvedKernelDir());
}

bool ConfineToKernelDir(const char* osPath, const char* caller) {
  if (IsInsideKernelDir(osPath)) return true;
  LogError("[%s] %s lies outside the installation folder %s, refused.\r\n", caller,
           osPath != nullptr ? osPath : "(null)", q5Kernel_GetKernelDir());
  return false;
}

bool ConfineVirtualPathToKernelDir(const char* virtualPath, const char* caller) {
  if (virtualPath == nullptr) return true;
  q5AbstractFS* root = KernelServices::rootFileSystem();
  if (root == nullptr) return true;
  bool exact = false;
  const std::string full = root->FullPath(virtualPath);
  VfsNode* node = root->FindNode(full, &exact);
  if (node == nullptr || node->fs == nullptr || node->fs->GetType() != VFS_TYPE_PHYSICS)
    return true;
  // The disk path is the mount's folder plus the rest of the virtual path.
  std::string real(node->rootPath.size() + full.size() + 4096, '\0');
  const uint32_t length =
      root->MountedPathToReal(full.c_str(), real.data(), static_cast<uint32_t>(real.size()));
  if (length == 0) return ConfineToKernelDir(nullptr, caller);
  real.resize(length);
  return ConfineToKernelDir(real.c_str(), caller);
}

}  // namespace orvix::kernel
