// Team member records from outside: any bytes decode or fail cleanly. A
// record that decodes writes back to the same head (its name's last byte
// forced to 0), and its buffs sit in the slots their numbers name. Then the
// rest of the input drives property updates (type, size, bytes) on the
// member and its team, membership and recovery, which keep the records
// consistent: names stay terminated, buffs in their slots, the member count
// at most five and equal to the occupied slots.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "quiet_log.h"
#include "zephrin/team.h"
#include "zephrin/team/member_bytes.h"
#include "zephrin/team_member.h"

namespace {

using zephrin::Team;
using zephrin::TeamMember;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// The head as the record writer lays it out from the member's fields.
std::vector<uint8_t> headOf(const TeamMember& m, uint8_t count) {
  zephrin::test::MemberFields f;
  f.teamKey = m._mpidTeam.key, f.teamIndex = m._mpidTeam.index, f.slot = m._cIndex;
  f.dbid = m._nDBID;
  f.saKey = m._mpidSA.key, f.saIndex = m._mpidSA.index;
  f.sgwKey = m._mpidSGW.key, f.sgwIndex = m._mpidSGW.index;
  f.areaKey = m._mpidServerArea.key, f.areaIndex = m._mpidServerArea.index;
  f.gatewayKey = m._mpidServerGateway.key, f.gatewayIndex = m._mpidServerGateway.index;
  f.name.assign(m._sName, sizeof m._sName);
  f.hp = m._nHP, f.mp = m._nMP, f.ep = m._nEP;
  f.hpMax = m._nHPMax, f.mpMax = m._nMPMax, f.epMax = m._nEPMax;
  f.hpRecover = m._nHPRecover, f.mpRecover = m._nMPRecover, f.epRecover = m._nEPRecover;
  f.level = m._wLv, f.job = m._cJobIndex, f.mapId = m._nMapID, f.mapImplId = m._nMapImplID;
  f.x = m._vPos.x, f.y = m._vPos.y, f.z = m._vPos.z;
  f.sightX = m._nSightCellX, f.sightY = m._nSightCellY, f.state = m._cState;
  f.roll = m._nRoll, f.race = m._nRace, f.sex = m._nSex;
  return zephrin::test::memberRecord(f, count, {});
}

void checkRecords(TeamMember& m, Team& team) {
  check(m._sName[sizeof m._sName - 1] == 0);
  for (int slot = 0; slot < zephrin::kMaxMemberBuffs; ++slot) {
    const TeamMember::LuaBufferInfo* buff = m.getBuffInfo(slot);
    check(buff->isEmpty() || buff->_nIndex == slot + 1);
  }
  int occupied = 0;
  for (const TeamMember& held : team._members) occupied += held._cIndex != 255 ? 1 : 0;
  check(team._cMemberCount == occupied && occupied <= 5);
  check(team._nLootMode >= 0 && team._nLootMode < 2 && team._nAssignRare >= 0 &&
        team._nAssignRare < 6);
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Up to n bytes of the input (fewer at its end).
  const uint8_t* take(size_t n, uint32_t& got) {
    got = static_cast<uint32_t>(n < size_ - at_ ? n : size_ - at_);
    const uint8_t* start = data_ + at_;
    at_ += got;
    return start;
  }
  uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte()) << (8 * i);
    return v;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  TeamMember member;
  const int32_t used = member.decode(data, static_cast<uint32_t>(size));
  check(used == -1 || (used >= 157 && static_cast<size_t>(used) <= size && (used - 157) % 18 == 0 &&
                       (used - 157) / 18 == data[156]));
  if (used > 0) {
    std::vector<uint8_t> head(data, data + 157);
    head[75] = 0;
    check(headOf(member, data[156]) == head);
  }

  Team team;
  Input input(data + (used > 0 ? used : 0), size - (used > 0 ? used : 0));
  while (!input.empty()) {
    const uint8_t op = input.byte();
    if (op < 0xE0) {
      uint32_t got = 0;
      const uint8_t length = input.byte() % 40;
      const uint8_t* bytes = input.take(length, got);
      member.setPro(&team, op % 32, bytes, got);
    } else if (op < 0xE8) {
      team.setMember(member);
    } else if (op < 0xF0) {
      team.delMember(input.byte());
    } else if (op < 0xF8) {
      member.addRecoverTime(input.u32());
      int32_t out = 0;
      const float factor = static_cast<float>(static_cast<int32_t>(input.u32())) / 65536.0f;
      member.recoverHP(&out, factor);
      member.recoverMP(&out, factor);
      member.recoverEP(&out, factor);
    } else {
      team.setLootMode(static_cast<int32_t>(input.u32()));
      team.setAssignRare(static_cast<int32_t>(input.u32()));
      team.setCaptain(input.byte());
      member.isInSight(&team._members[input.byte() % 5]);
      member.checkDistance(&team._members[input.byte() % 5], 100.0f);
    }
    checkRecords(member, team);
  }
  return 0;
}
