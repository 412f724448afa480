#pragma once
// A fixed array of Size flags numbered from MinValue: flag k is bit
// (k - MinValue) mod 8, least significant first, of byte
// (k - MinValue) div 8. Numbers outside the array are refused with an
// Error line.
#include <cstdint>
#include <cstring>

#include "orvix/kernel/logger.h"

namespace zephrin {

template <uint32_t Size, uint32_t MinValue>
class CArrayForFlag {
  static_assert(Size % 8 == 0);

 public:
  static constexpr uint32_t kBytes = Size / 8;

  bool checkFlag(uint32_t k) const {
    if (!inRange(k)) {
      orvix::kernel::LogError(
          "[CArrayForFlag<Size, MinValue>::checkFlag] para nData<%d> over flow!\r\n", k);
      return false;
    }
    return (_flags[byteOf(k)] & bitOf(k)) != 0;
  }

  bool addFlag(uint32_t k) {
    if (checkFlag(k)) return false;
    if (!inRange(k)) {
      orvix::kernel::LogError(
          "[CArrayForFlag<Size, MinValue>::addFlag] para nData<%d> over flow!\r\n", k);
      return false;
    }
    _flags[byteOf(k)] |= bitOf(k);
    _bFlagsChanged = true;
    return true;
  }

  void delFlag(uint32_t k) {
    if (!inRange(k)) {
      orvix::kernel::LogError(
          "[CArrayForFlag<Size, MinValue>::delFlag] para nData<%d> over flow!\r\n", k);
      return;
    }
    if ((_flags[byteOf(k)] & bitOf(k)) == 0) return;
    _flags[byteOf(k)] &= static_cast<uint8_t>(~bitOf(k));
    _bFlagsChanged = true;
  }

  // Takes the flags from kBytes bytes; false (with an Error line) when
  // fewer are given.
  bool decode(const uint8_t* bytes, uint32_t length) {
    if (length < kBytes) {
      orvix::kernel::LogError(
          "[CArrayForFlag<Size, MinValue>] data size error! less then array size.\r\n");
      return false;
    }
    std::memcpy(_flags, bytes, kBytes);
    _bFlagsChanged = false;
    return true;
  }

  bool _bFlagsChanged = false;
  uint8_t _flags[kBytes] = {};

 private:
  static bool inRange(uint32_t k) { return k >= MinValue && k - MinValue < Size; }
  static uint32_t byteOf(uint32_t k) { return (k - MinValue) / 8; }
  static uint8_t bitOf(uint32_t k) { return static_cast<uint8_t>(1u << ((k - MinValue) % 8)); }
};

}  // namespace zephrin
