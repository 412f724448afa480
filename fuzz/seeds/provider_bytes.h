#pragma once
// Inputs for the targets that take their input apart with libFuzzer's
// FuzzedDataProvider: texts and byte runs are taken from the front, numbers
// from the back (the first number taken is the last byte, its most
// significant byte first). Writing the calls in the order the target makes
// them gives the bytes that make them.
#include <cstdint>
#include <string>

namespace orvix::seeds {

class ProviderBytes {
 public:
  // ConsumeRandomLengthString: a backslash doubled, then a backslash and
  // another byte to end the text (the text must be shorter than the
  // target's maximum, which ends it without the mark).
  ProviderBytes& text(const std::string& value) {
    for (char c : value) {
      if (c == '\\') front_ += '\\';
      front_ += c;
    }
    front_ += "\\.";
    return *this;
  }

  // ConsumeBytes: the bytes as they are.
  ProviderBytes& bytes(const std::string& value) {
    front_ += value;
    return *this;
  }

  // ConsumeIntegralInRange(min, min + range): value is the distance from
  // min, and takes as many bytes as range needs.
  ProviderBytes& number(uint64_t value, uint64_t range) {
    int count = 0;
    while (count < 8 && (range >> (8 * count)) != 0) ++count;
    for (int i = count - 1; i >= 0; --i) taken_ += static_cast<char>(value >> (8 * i));
    return *this;
  }

  // ConsumeIntegral<int32_t>: the distance from INT32_MIN.
  ProviderBytes& int32(int32_t value) {
    return number(static_cast<uint32_t>(value) ^ 0x80000000u, UINT32_MAX);
  }

  // ConsumeBool: the lowest bit of one byte.
  ProviderBytes& flag(bool value) { return number(value ? 1 : 0, 255); }

  // The input: the front, then the numbers in the reverse of their order.
  std::string str() const { return front_ + std::string(taken_.rbegin(), taken_.rend()); }

 private:
  std::string front_;
  std::string taken_;
};

}  // namespace orvix::seeds
