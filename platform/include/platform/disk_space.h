#pragma once
// Free space and the write test of folders. Both have a test seam: tests
// run as root, which ignores permission bits, and cannot make a disk full.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Bytes an unprivileged user may still write on the file system that holds
// the path (statvfs: available blocks × fragment size). False when the path
// cannot be examined.
bool freeSpaceBytes(const std::string& path, uint64_t& out);

enum class FolderWrite { kWritable, kNotWritable };
// Creates "_t_e_s_t_.tmp" in the folder with O_CREAT|O_EXCL. EACCES, EPERM
// and EROFS mean the folder is not writable; any other outcome counts as
// writable. A file the test created is removed again.
FolderWrite testFolderWrite(const std::string& folder);

// Test seams: a source of free space, and the error number a write test of
// a folder meets (0: try for real). Empty functions restore the system's.
void setFreeSpaceSource(std::function<bool(const std::string& path, uint64_t& out)> source);
void setWriteTestError(std::function<int(const std::string& folder)> source);

}  // namespace platform
