#pragma once
// Writes shop goods records from the wire layout: goods id at 0, the
// unused byte at 4, the time limit at 5, four prices of (type, value) from
// 9 every 5 bytes and the condition at 29; 34 bytes, little-endian. The
// client's decoder is not used here.
#include <cstdint>
#include <string>

namespace cvdata::test {

struct TestGoods {
  uint32_t id = 0;
  uint8_t unused = 0;
  int32_t timeLimit = 0;
  uint8_t priceType[4] = {};
  uint32_t priceValue[4] = {};
  uint8_t conditionType = 0;
  uint32_t conditionValue = 0;
};

inline std::string goodsRecord(const TestGoods& goods) {
  std::string bytes(34, '\0');
  auto put = [&](size_t at, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(0, goods.id, 4);
  put(4, goods.unused, 1);
  put(5, static_cast<uint32_t>(goods.timeLimit), 4);
  for (size_t i = 0; i < 4; ++i) {
    put(9 + 5 * i, goods.priceType[i], 1);
    put(10 + 5 * i, goods.priceValue[i], 4);
  }
  put(29, goods.conditionType, 1);
  put(30, goods.conditionValue, 4);
  return bytes;
}

}  // namespace cvdata::test
