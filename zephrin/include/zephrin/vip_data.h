#pragma once
// The VIP value records: one record per VIP type 0 to 36 (two 32-bit
// values, the icon the buff bar shows and the type), the wire form in
// which the server sends them (a block of entries, each a type byte and
// its value bytes, little-endian) and the text of a remaining time that
// their tooltips show.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zephrin {

inline constexpr uint8_t kVipTypeCount = 37;

struct VIPData {
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint16_t icon = 0;
  uint8_t type = 0;
};

// The value bytes that follow a type byte: 4 (value1 alone) for the types
// 0, 1, 9 to 12 and 36, 8 (value1 then value2) for the other types up to
// 36; 0 for a type above 36.
size_t vipValueBytes(uint32_t type);

// One entry of a VIP data block as sent (no conversion applied); value2
// stays 0 for the four-byte types.
struct VipEntry {
  uint8_t type = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
};

// Why the reading of a block stopped.
enum class VipBlockEnd : uint8_t {
  Complete,  // every byte read
  Cut,       // an entry's value bytes run past the end (the entry is left out)
  BadType,   // a type above 36 (logged; the entry is left out)
};

struct VipBlock {
  std::vector<VipEntry> entries;
  size_t accepted = 0;  // bytes of the entries read, from the start
  VipBlockEnd end = VipBlockEnd::Complete;
  uint8_t badType = 0;  // the type that stopped the reading (BadType)
};

// Reads the entries of size bytes. A type above 36 stops the reading with
// the Error line "[VIPData::getBuffBehavior]nBuffType=N ..."; an entry
// whose value bytes are cut stops it silently (the caller says where).
// The entries before the stop are kept.
VipBlock readVipBlock(const uint8_t* data, size_t size);

// The bytes of the entries (each type, then its value bytes): what
// readVipBlock reads back. An entry of a type above 36 is left out.
std::vector<uint8_t> writeVipBlock(const std::vector<VipEntry>& entries);

// The remaining time of a VIP buff: "1:01:01:01", "01:02:05", "01:05"
// (days when there are any, hours when there are hours or days, then
// minutes and seconds of two digits); the buff texts' one rule.
std::string formatTimeSpan(uint32_t seconds);

}  // namespace zephrin
