#pragma once
// The installation's own tree: the kernel directory and everything below it.
// Folders and files of the disk that data or scripts name (mounts from
// "/data/config/vfsex.xml", mounts and file opens of scripts) must lie inside
// it, because both can come from the patch server. Native code that mounts
// folders of its own choosing does not go through these checks.
#include <string>

namespace orvix::kernel {

// True when the disk path (relative paths against the kernel's working
// folder, "\" read as "/") lies inside the kernel directory once every
// symbolic link of its existing part is followed and "." and ".." are
// applied. False for null or empty paths and when the kernel directory is
// unknown.
bool IsInsideKernelDir(const char* osPath);

// IsInsideKernelDir; a refused path logs the Error line
// "[<caller>] <path> lies outside the installation folder <kernel dir>, refused.\r\n".
bool ConfineToKernelDir(const char* osPath, const char* caller);

// For a virtual path that a disk folder mounted in the root file system
// serves: ConfineToKernelDir of the disk path behind it. Paths of the
// in-memory tree, of packs and of the remote store pass.
bool ConfineVirtualPathToKernelDir(const char* virtualPath, const char* caller);

}  // namespace orvix::kernel
