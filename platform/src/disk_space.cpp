// Free space through statvfs and the folder write test.
#include "platform/disk_space.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace platform {

namespace {

struct Seams {
  std::mutex mutex;
  std::function<bool(const std::string&, uint64_t&)> freeSpace;
  std::function<int(const std::string&)> writeError;
};

Seams& seams() {
  static Seams instance;
  return instance;
}

}  // namespace

bool freeSpaceBytes(const std::string& path, uint64_t& out) {
  {
    // The source runs with the lock held, so it must not call back into these functions: the mutex
    // is not recursive.
    std::lock_guard<std::mutex> guard(seams().mutex);
    if (seams().freeSpace) return seams().freeSpace(path, out);
  }
  struct statvfs info {};
  if (::statvfs(path.c_str(), &info) != 0) return false;
  // Blocks open to unprivileged users, counted in fragments: 1000 of 4096 bytes give 4096000.
  out = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
  return true;
}

FolderWrite testFolderWrite(const std::string& folder) {
  std::string probe = folder;
  if (probe.empty() || probe.back() != '/') probe += '/';
  probe += "_t_e_s_t_.tmp";
  int error = 0;
  {
    std::lock_guard<std::mutex> guard(seams().mutex);
    if (seams().writeError) error = seams().writeError(folder);
  }
  if (error == 0) {
    // With O_EXCL a file already bearing this name is neither opened nor unlinked; the open fails
    // with EEXIST, which counts as writable below.
    const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
      ::close(descriptor);
      ::unlink(probe.c_str());
      return FolderWrite::kWritable;
    }
    error = errno;
  }
  // Only a refusal by permissions or a read-only file system means not writable; a full disk does
  // not.
  return error == EACCES || error == EPERM || error == EROFS ? FolderWrite::kNotWritable
                                                             : FolderWrite::kWritable;
}

void setFreeSpaceSource(std::function<bool(const std::string&, uint64_t&)> source) {
  std::lock_guard<std::mutex> guard(seams().mutex);
  seams().freeSpace = std::move(source);
}

void setWriteTestError(std::function<int(const std::string&)> source) {
  std::lock_guard<std::mutex> guard(seams().mutex);
  seams().writeError = std::move(source);
}

}  // namespace platform
