#pragma once
// A memory block with a read position. It does not own its bytes: the class
// that derives from it does.
#include <cstdint>

namespace orvix::kernel {

class StreamBuffer {
 public:
  const uint8_t* current() const { return data_ + position_; }
  // Copies count bytes and advances, or, when fewer remain, copies nothing,
  // logs the overflow and returns 0. 0 for a null buffer, a zero count or a
  // position at the end.
  uint32_t read(void* buffer, uint32_t count);
  // origin 0 start, 2 end, anything else the position; the new position is
  // clamped to 0 .. size. Returns the new position minus the old one.
  int32_t seek(int32_t offset, int32_t origin);
  bool eof() const { return position_ == size_; }

  const uint8_t* data() const { return data_; }
  uint32_t dataSize() const { return size_; }
  uint32_t position() const { return position_; }

 protected:
  StreamBuffer() = default;
  StreamBuffer(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}
  ~StreamBuffer() = default;
  void setBytes(const uint8_t* data, uint32_t size) {
    data_ = data;
    size_ = size;
    position_ = 0;
  }

 private:
  const uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t position_ = 0;
};

// A buffer over bytes somebody else owns (parsers, tests).
class MemoryStreamBuffer : public StreamBuffer {
 public:
  MemoryStreamBuffer(const void* data, uint32_t size)
      : StreamBuffer(static_cast<const uint8_t*>(data), size) {}
};

}  // namespace orvix::kernel
