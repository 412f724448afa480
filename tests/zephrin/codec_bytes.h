// Writers of codec byte strings for the tests, built field by field from
// the format's tables: a u16 count, then a signed tag and its payload per
// element, every integer little-endian.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace zephrin::test {

class CodecBytes {
 public:
  CodecBytes& u8(uint8_t value) {
    bytes_.push_back(static_cast<char>(value));
    return *this;
  }
  CodecBytes& u16(uint16_t value) { return u8(value & 0xFF).u8(value >> 8); }
  CodecBytes& u32(uint32_t value) { return u16(value & 0xFFFF).u16(value >> 16); }
  CodecBytes& raw(const std::string& text) {
    bytes_ += text;
    return *this;
  }
  CodecBytes& count(uint16_t n) { return u16(n); }
  CodecBytes& nil() { return u8(0); }
  CodecBytes& boolean(uint8_t value) { return u8(1).u8(value); }
  CodecBytes& number(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    u8(3);
    for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(bits >> (8 * i)));
    return *this;
  }
  CodecBytes& string(const std::string& text) {
    return u8(4).u16(static_cast<uint16_t>(text.size())).raw(text);
  }
  // A nested table: the tag; its count and elements follow.
  CodecBytes& table(uint16_t n) { return u8(5).count(n); }
  CodecBytes& object(const std::string& className, const std::string& data) {
    return u8(7)
        .u16(static_cast<uint16_t>(className.size()))
        .raw(className)
        .u16(static_cast<uint16_t>(data.size()))
        .raw(data);
  }
  // An embedded record around the bytes so far.
  std::string record() const {
    CodecBytes out;
    out.u32(static_cast<uint32_t>(bytes_.size())).raw(bytes_);
    return out.str();
  }
  const std::string& str() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace zephrin::test
