#include "platform/pack_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform::packio {

PackFile::~PackFile() { close(); }

PackFile::PackFile(PackFile&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}

PackFile& PackFile::operator=(PackFile&& other) noexcept {
  if (this != &other) {
    close();
    file_ = std::exchange(other.file_, nullptr);
  }
  return *this;
}

bool PackFile::open(const char* path, const char* mode) {
  close();
  if (path == nullptr || mode == nullptr) return false;
  file_ = std::fopen(path, mode);
  if (file_ == nullptr) return false;
  // A folder opens fine for reading on this system but can't be read.
  struct stat info {};
  if (fstat(fileno(file_), &info) != 0 || !S_ISREG(info.st_mode)) {
    close();
    return false;
  }
  return true;
}

void PackFile::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

int64_t PackFile::size() {
  if (file_ == nullptr) return -1;
  if (fseeko(file_, 0, SEEK_END) != 0) return -1;
  const off_t end = ftello(file_);
  return end < 0 ? -1 : static_cast<int64_t>(end);
}

size_t PackFile::readAt(uint64_t offset, void* buffer, size_t count) {
  if (file_ == nullptr || buffer == nullptr || count == 0) return 0;
  if (offset > static_cast<uint64_t>(INT64_MAX)) return 0;
  if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
  return std::fread(buffer, 1, count, file_);
}

bool PackFile::write(const void* data, size_t count) {
  if (file_ == nullptr) return false;
  if (count == 0) return true;
  return data != nullptr && std::fwrite(data, 1, count, file_) == count;
}

bool readWholeFile(const char* path, std::vector<uint8_t>& out, uint64_t maxSize) {
  PackFile file;
  if (!file.open(path, "rb")) return false;
  const int64_t size = file.size();
  if (size < 0 || static_cast<uint64_t>(size) > maxSize) return false;
  out.resize(static_cast<size_t>(size));
  if (size == 0) return true;
  return file.readAt(0, out.data(), out.size()) == out.size();
}

bool writeWholeFile(const char* path, const void* data, size_t size) {
  PackFile file;
  if (!file.open(path, "wb")) return false;
  return file.write(data, size);
}

bool makeParentDirs(const char* path) {
  if (path == nullptr) return false;
  std::string text(path);
  const size_t last = text.find_last_of('/');
  if (last == std::string::npos || last == 0) return true;
  for (size_t at = 1; at <= last; ++at) {
    if (at != last && text[at] != '/') continue;
    const std::string folder = text.substr(0, at);
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return ::stat(text.substr(0, last).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeWritable(const char* path) {
  struct stat info {};
  if (path == nullptr || ::stat(path, &info) != 0) return false;
  return ::chmod(path, (info.st_mode & 07777) | S_IWUSR) == 0;
}

bool setFileTime(const char* path, uint32_t seconds) {
  if (path == nullptr) return false;
  timeval times[2]{};
  times[0].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_sec = static_cast<time_t>(seconds);
  return ::utimes(path, times) == 0;
}

bool fileModifiedTime(const char* path, uint64_t& seconds) {
  struct stat info {};
  if (path == nullptr || ::stat(path, &info) != 0) return false;
  seconds = static_cast<uint64_t>(info.st_mtime);
  return true;
}

bool fileSize(const char* path, uint64_t& size) {
  struct stat info {};
  if (path == nullptr || ::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  size = static_cast<uint64_t>(info.st_size);
  return true;
}

bool fileExists(const char* path) {
  struct stat info {};
  return path != nullptr && ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool removeFile(const char* path) { return path != nullptr && ::unlink(path) == 0; }

namespace {

struct flock firstByte(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  return lock;
}

}  // namespace

LockFile::~LockFile() { close(); }

bool LockFile::open(const char* path, int& error) {
  close();
  error = 0;
  if (path == nullptr) {
    error = EINVAL;
    return false;
  }
  fd_ = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) error = errno;
  return fd_ >= 0;
}

bool LockFile::tryLock() {
  if (fd_ < 0) return false;
  struct flock lock = firstByte(F_WRLCK);
  return ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
}

void LockFile::unlock() {
  if (fd_ < 0) return;
  struct flock lock = firstByte(F_UNLCK);
  ::fcntl(fd_, F_OFD_SETLK, &lock);
}

void LockFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool lockFileHeld(const char* path) {
  if (path == nullptr) return false;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock = firstByte(F_WRLCK);
  const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

}  // namespace platform::packio
