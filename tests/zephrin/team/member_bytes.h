// Writes team member records in their wire form, laid out from the record's
// offset table, and property payloads.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zephrin::test {

// Builds the byte vectors that the team member tests decode. BuffEntry and MemberFields hold plain
// values, WireBytes appends them low byte first, and memberRecord puts them in wire order, so the
// order of its calls is the format. The buff count is passed apart from the entries, which lets a
// test claim more buffs than the record carries.
struct BuffEntry {
  int32_t id = 0;
  int32_t time = 0;
  uint8_t index = 0;
  int32_t value1 = 0;
  int32_t value2 = 0;
  uint8_t stack = 0;
};

// Neighbouring defaults differ, so swapped fields show up in a check. The negative level and the
// dbid above INT32_MAX expose a wrong signedness.
struct MemberFields {
  uint32_t teamKey = 0x11, teamIndex = 0x22;
  uint8_t slot = 2;
  uint32_t dbid = 0xA0B0C0D0;
  uint32_t saKey = 1, saIndex = 2, sgwKey = 3, sgwIndex = 4;
  uint32_t areaKey = 5, areaIndex = 6, gatewayKey = 7, gatewayIndex = 8;
  std::string name = "Wanderer";
  int32_t hp = 100, mp = 50, ep = 25, hpMax = 200, mpMax = 150, epMax = 125;
  int32_t hpRecover = 10, mpRecover = 5, epRecover = 3;
  int16_t level = -2;
  uint8_t job = 3;
  uint32_t mapId = 1001, mapImplId = 7;
  float x = 1.5f, y = -2.25f, z = 3.0f;
  int32_t sightX = -4, sightY = 9;
  uint8_t state = 3;
  int32_t roll = 77, race = 2, sex = 1;
};

class WireBytes {
 public:
  WireBytes& u8(uint8_t v) {
    data_.push_back(v);
    return *this;
  }
  // Splitting by value fixes the byte order on any host: 0x1234 gives 0x34, 0x12.
  WireBytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  WireBytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  WireBytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
  WireBytes& f32(float v) {
    uint32_t bits;
    // Copies the bit pattern; a cast would turn 1.5 into 1.
    std::memcpy(&bits, &v, 4);
    return u32(bits);
  }
  // A fixed field of size bytes: the text, zero-filled (not terminated when
  // the text fills it).
  WireBytes& text(const std::string& t, size_t size) {
    for (size_t i = 0; i < size; ++i) u8(i < t.size() ? static_cast<uint8_t>(t[i]) : 0);
    return *this;
  }
  WireBytes& buff(const BuffEntry& b) {
    // 4 + 4 + 1 + 4 + 4 + 1 = 18 bytes, written one by one so that struct padding stays out.
    return i32(b.id).i32(b.time).u8(b.index).i32(b.value1).i32(b.value2).u8(b.stack);
  }
  const std::vector<uint8_t>& data() const { return data_; }
  size_t size() const { return data_.size(); }

 private:
  std::vector<uint8_t> data_;
};

// The 157-byte head with the given buff count, then the buff entries.
inline std::vector<uint8_t> memberRecord(const MemberFields& f, uint8_t count,
                                         const std::vector<BuffEntry>& buffs) {
  WireBytes b;
  b.u32(f.teamKey).u32(f.teamIndex).u8(f.slot).u32(f.dbid);
  b.u32(f.saKey).u32(f.saIndex).u32(f.sgwKey).u32(f.sgwIndex);
  b.u32(f.areaKey).u32(f.areaIndex).u32(f.gatewayKey).u32(f.gatewayIndex);
  // The name starts at byte 45: 13 bytes of team, slot and dbid, then eight ids of 4 bytes.
  b.text(f.name, 31);
  b.i32(f.hp).i32(f.mp).i32(f.ep).i32(f.hpMax).i32(f.mpMax).i32(f.epMax);
  b.i32(f.hpRecover).i32(f.mpRecover).i32(f.epRecover);
  b.u16(static_cast<uint16_t>(f.level)).u8(f.job).u32(f.mapId).u32(f.mapImplId);
  b.f32(f.x).f32(f.y).f32(f.z).i32(f.sightX).i32(f.sightY).u8(f.state);
  b.i32(f.roll).i32(f.race).i32(f.sex).u8(count);
  for (const BuffEntry& buff : buffs) b.buff(buff);
  return b.data();
}

inline std::vector<uint8_t> memberRecord(const MemberFields& f,
                                         const std::vector<BuffEntry>& buffs) {
  // The cast keeps one byte, so 256 entries would be announced as 0.
  return memberRecord(f, static_cast<uint8_t>(buffs.size()), buffs);
}

// N buff entries numbered 1..N with ids 1000 + slot.
inline std::vector<BuffEntry> numberedBuffs(int count) {
  std::vector<BuffEntry> buffs;
  // Starts at 1 because wire index 0 names no slot. Entry 2 is {1002, 20, 2, -2, 14, 2}.
  for (int i = 1; i <= count; ++i)
    buffs.push_back(
        {1000 + i, i * 10, static_cast<uint8_t>(i), -i, i * 7, static_cast<uint8_t>(i % 5)});
  return buffs;
}

}  // namespace zephrin::test
