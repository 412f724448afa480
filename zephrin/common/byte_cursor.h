#pragma once
// A read position over received bytes: every read checks that the field
// lies within the bytes first and leaves the position unchanged when it
// does not. Fields are little-endian.
#include <cstdint>
#include <cstring>

#include "codec/byte_order.h"

namespace zephrin {

class ByteCursor {
 public:
  ByteCursor(const uint8_t* data, uint32_t size) : data_(data), size_(data != nullptr ? size : 0) {}

  uint32_t position() const { return position_; }
  uint32_t remaining() const { return size_ - position_; }
  const uint8_t* here() const { return data_ + position_; }
  bool fits(uint64_t count) const { return count <= remaining(); }

  bool u8(uint8_t& value) {
    return read(1, [&](const uint8_t* p) { value = p[0]; });
  }
  bool u16(uint16_t& value) {
    return read(2, [&](const uint8_t* p) { value = codec::loadU16(p); });
  }
  bool u32(uint32_t& value) {
    return read(4, [&](const uint8_t* p) { value = codec::loadU32(p); });
  }
  bool i32(int32_t& value) {
    return read(4, [&](const uint8_t* p) { value = static_cast<int32_t>(codec::loadU32(p)); });
  }
  bool skip(uint32_t count) {
    return read(count, [](const uint8_t*) {});
  }
  // Reads count bytes and keeps the first min(count, room) of them in out.
  bool bytes(void* out, uint32_t count, uint32_t room) {
    return read(count, [&](const uint8_t* p) { std::memcpy(out, p, count < room ? count : room); });
  }

 private:
  template <typename Store>
  bool read(uint32_t count, Store store) {
    if (!fits(count)) return false;
    if (count != 0) store(data_ + position_);
    position_ += count;
    return true;
  }

  const uint8_t* data_;
  uint32_t size_;
  uint32_t position_ = 0;
};

}  // namespace zephrin
