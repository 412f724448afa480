// The stand-in's ranking world script: after the map is loaded a weapon
// ranking chart (1232) of two entries, each with its four values, its
// name, a sword in its compact form and a script table of one number.
#include <cstring>
#include <string>

#include "login_road.h"
#include "zephrin/item.h"

namespace orvix::testpeer {
namespace {

constexpr uint16_t kWeaponChart = 1232;
constexpr size_t kFirstEntryAt = 7;
constexpr size_t kEntryBytes = 1086;
constexpr size_t kNameAt = 20;
constexpr size_t kItemAt = 86;
// The table element tag of a number (the script type number 3).
constexpr uint8_t kNumberTag = 3;

struct RankedWeapon {
  const char* name;
  uint32_t item;
  int32_t first, second, third, fourth;
  double score;
};

constexpr RankedWeapon kRanked[] = {
    {"Sample blade", 500, 1, 9100, 3, 40, 91.5},
    {"Sample axe", 501, 2, 8700, 4, 38, 87.0},
};

void putU32(Bytes& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }

// The entry's item and its script table (a u32 record length, a u16 count
// and one number element).
void putItemAndTable(Bytes& bytes, size_t entry, const RankedWeapon& weapon) {
  zephrin::Item item;
  item.nID = weapon.item;
  item.wCountOrEndure = 1;
  zephrin::CompactItem compact{};
  const auto itemBytes = static_cast<size_t>(item.encode(compact, false));
  std::memcpy(&bytes[entry + kItemAt], compact.data(), itemBytes);
  const size_t table = entry + kItemAt + itemBytes;
  putU32(bytes, table, 2 + 1 + sizeof(double));
  bytes[table + 4] = 1;
  bytes[table + 6] = kNumberTag;
  std::memcpy(&bytes[table + 7], &weapon.score, sizeof(double));
}

}  // namespace

std::vector<Bytes> LoginRoadPeer::rankingScriptMessages() const {
  constexpr size_t kCount = sizeof kRanked / sizeof kRanked[0];
  Bytes chart(kFirstEntryAt + kCount * kEntryBytes, 0);
  std::memcpy(&chart[0], &kWeaponChart, 2);
  chart[2] = static_cast<uint8_t>(kCount);
  for (size_t i = 0; i < kCount; ++i) {
    const RankedWeapon& weapon = kRanked[i];
    const size_t entry = kFirstEntryAt + i * kEntryBytes;
    putU32(chart, entry, static_cast<uint32_t>(weapon.first));
    putU32(chart, entry + 8, static_cast<uint32_t>(weapon.third));
    putU32(chart, entry + 12, static_cast<uint32_t>(weapon.second));
    putU32(chart, entry + 16, static_cast<uint32_t>(weapon.fourth));
    std::memcpy(&chart[entry + kNameAt], weapon.name, std::strlen(weapon.name));
    putItemAndTable(chart, entry, weapon);
  }
  return {chart};
}

}  // namespace orvix::testpeer
