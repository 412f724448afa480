#pragma once
// Message 1232 as the server writes it, for the tests and the fuzz seeds:
// a count at byte 2, four bytes the client passes over, then entries of
// 1086 bytes: four values, a 66-byte name, an item's compact form and an
// embedded script table (its length and its encoding).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zephrin/item.h"

namespace cvchars::test {

inline constexpr size_t kChartEntryBytes = 1086;
inline constexpr size_t kChartFirstEntry = 7;

struct ChartEntryBytes {
  int32_t first = 0, second = 0, third = 0, fourth = 0;
  std::string name;
  zephrin::Item item;
  // The table's encoding (a u16 count and its elements).
  std::vector<uint8_t> table;
};

inline void putChartI32(std::vector<uint8_t>& out, size_t at, int32_t value) {
  const auto word = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(word >> (8 * i));
}

// The table encoding of one number element.
inline std::vector<uint8_t> chartNumberTable(double number) {
  std::vector<uint8_t> out = {1, 0, 3};
  uint8_t bytes[8];
  std::memcpy(bytes, &number, sizeof bytes);
  out.insert(out.end(), bytes, bytes + 8);
  return out;
}

inline std::vector<uint8_t> weaponChartMessage(uint8_t count,
                                               const std::vector<ChartEntryBytes>& entries) {
  std::vector<uint8_t> out(kChartFirstEntry + entries.size() * kChartEntryBytes, 0);
  out[0] = 1232 & 0xFF;
  out[1] = 1232 >> 8;
  out[2] = count;
  for (size_t i = 0; i < entries.size(); ++i) {
    const ChartEntryBytes& e = entries[i];
    const size_t at = kChartFirstEntry + i * kChartEntryBytes;
    putChartI32(out, at, e.first);
    putChartI32(out, at + 8, e.third);
    putChartI32(out, at + 12, e.second);
    putChartI32(out, at + 16, e.fourth);
    std::memcpy(&out[at + 20], e.name.data(), e.name.size() < 66 ? e.name.size() : 66);
    zephrin::CompactItem compact{};
    const int32_t itemBytes = e.item.encode(compact, false);
    std::memcpy(&out[at + 86], compact.data(), static_cast<size_t>(itemBytes));
    const size_t tableAt = at + 86 + static_cast<size_t>(itemBytes);
    putChartI32(out, tableAt, static_cast<int32_t>(e.table.size()));
    std::memcpy(&out[tableAt + 4], e.table.data(), e.table.size());
  }
  return out;
}

}  // namespace cvchars::test
