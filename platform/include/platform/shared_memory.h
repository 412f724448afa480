#pragma once
// A named block of shared memory that a child process maps by its name.
// The creator makes a fresh name that no one else holds (O_EXCL), readable
// and writable by the user alone; the name can be removed as soon as the
// other side has mapped the block, and the mapping stays until both sides
// let it go.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class SharedMemoryBlock {
 public:
  SharedMemoryBlock() = default;
  // Unmaps, and removes the name of a block this object created.
  ~SharedMemoryBlock();
  SharedMemoryBlock(const SharedMemoryBlock&) = delete;
  SharedMemoryBlock& operator=(const SharedMemoryBlock&) = delete;

  // Creates a block of size bytes (zero-filled) under a new name
  // "/%X_%X_%X" made of three random numbers, and maps it read-write. False
  // with the system's error number when no block could be made.
  bool create(size_t size, int& error);
  // Maps size bytes of an existing block read-write. False with the error
  // number (ENOENT: no block of that name; EINVAL: smaller than size).
  bool open(const std::string& name, size_t size, int& error);
  // Removes the name (the mapping stays); true when it was removed.
  bool unlinkName();
  // Unmaps the block and closes it; the name, when still there, stays.
  void close();

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  const std::string& name() const { return name_; }
  bool isOpen() const { return data_ != nullptr; }

 private:
  bool mapDescriptor(int descriptor, size_t size, int& error);

  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  std::string name_;
  bool named_ = false;
};

}  // namespace platform
