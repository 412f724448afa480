// Named shared memory: shm_open, ftruncate and mmap.
#include "platform/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/random_source.h"

namespace platform {

namespace {

std::string freshName() {
  char name[40];
  std::snprintf(name, sizeof name, "/%X_%X_%X", randomWord(), randomWord(), randomWord());
  return name;
}

}  // namespace

SharedMemoryBlock::~SharedMemoryBlock() {
  unlinkName();
  close();
}

bool SharedMemoryBlock::mapDescriptor(int descriptor, size_t size, int& error) {
  void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
  error = view == MAP_FAILED ? errno : 0;
  ::close(descriptor);
  if (view == MAP_FAILED) return false;
  data_ = static_cast<uint8_t*>(view);
  size_ = size;
  return true;
}

bool SharedMemoryBlock::create(size_t size, int& error) {
  close();
  // A clash with an existing name is retried under another; every other
  // failure ends the attempt.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string name = freshName();
    const int descriptor = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
      error = errno;
      if (error == EEXIST) continue;
      return false;
    }
    if (::ftruncate(descriptor, static_cast<off_t>(size)) != 0) {
      error = errno;
      ::close(descriptor);
      ::shm_unlink(name.c_str());
      return false;
    }
    name_ = name;
    named_ = true;
    if (mapDescriptor(descriptor, size, error)) return true;
    unlinkName();
    return false;
  }
  return false;
}

bool SharedMemoryBlock::open(const std::string& name, size_t size, int& error) {
  close();
  const int descriptor = ::shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0);
  if (descriptor < 0) {
    error = errno;
    return false;
  }
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || static_cast<uint64_t>(info.st_size) < size) {
    error = EINVAL;
    ::close(descriptor);
    return false;
  }
  name_ = name;
  return mapDescriptor(descriptor, size, error);
}

bool SharedMemoryBlock::unlinkName() {
  if (!named_) return false;
  named_ = false;
  return ::shm_unlink(name_.c_str()) == 0;
}

void SharedMemoryBlock::close() {
  if (data_ != nullptr) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace platform
