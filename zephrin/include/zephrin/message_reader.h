#pragma once
// A read position over received bytes: every read checks that the field
// lies within the bytes first and leaves the position unchanged when it
// does not. Fields are little-endian. The decoders of server messages and
// of the records inside them read through it.
#include <cstdint>
#include <cstring>

namespace zephrin {

class MessageReader {
 public:
  MessageReader(const uint8_t* data, uint32_t size)
      : data_(data), size_(data != nullptr ? size : 0) {}

  uint32_t position() const { return position_; }
  uint32_t remaining() const { return size_ - position_; }
  const uint8_t* here() const { return data_ + position_; }
  bool fits(uint64_t count) const { return count <= remaining(); }

  bool u8(uint8_t& value) {
    return read(1, [&](const uint8_t* p) { value = p[0]; });
  }
  bool i8(int8_t& value) {
    return read(1, [&](const uint8_t* p) { value = static_cast<int8_t>(p[0]); });
  }
  bool u16(uint16_t& value) {
    return read(2, [&](const uint8_t* p) { value = static_cast<uint16_t>(little(p, 2)); });
  }
  bool i16(int16_t& value) {
    return read(2, [&](const uint8_t* p) { value = static_cast<int16_t>(little(p, 2)); });
  }
  bool u32(uint32_t& value) {
    return read(4, [&](const uint8_t* p) { value = static_cast<uint32_t>(little(p, 4)); });
  }
  bool i32(int32_t& value) {
    return read(4, [&](const uint8_t* p) { value = static_cast<int32_t>(little(p, 4)); });
  }
  bool u64(uint64_t& value) {
    return read(8, [&](const uint8_t* p) { value = little(p, 8); });
  }
  bool f32(float& value) {
    return read(4, [&](const uint8_t* p) {
      const uint32_t bits = static_cast<uint32_t>(little(p, 4));
      std::memcpy(&value, &bits, sizeof value);
    });
  }
  bool skip(uint32_t count) {
    return read(count, [](const uint8_t*) {});
  }
  // Reads count bytes and keeps the first min(count, room) of them in out.
  bool bytes(void* out, uint32_t count, uint32_t room) {
    return read(count, [&](const uint8_t* p) { std::memcpy(out, p, count < room ? count : room); });
  }
  // Reads count bytes and hands out where they lie.
  bool view(const uint8_t*& where, uint32_t count) {
    if (!fits(count)) return false;
    where = here();
    position_ += count;
    return true;
  }

 private:
  static uint64_t little(const uint8_t* p, int width) {
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
  }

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
