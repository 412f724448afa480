// Team member basics: validity, buff slots, the name, distance and sight,
// and the head-icon target.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "codec/byte_order.h"
#include "orvix/kernel/logger.h"
#include "zephrin/team.h"
#include "zephrin/team_member.h"

namespace zephrin {

using orvix::kernel::LogError;

bool TeamMember::isValid() const { return _mpidTeam != bxMPID{} && _cIndex < kMaxTeamMemberCount; }

bool TeamMember::addBuffInfo(const LuaBufferInfo& buff) {
  const int32_t slot = static_cast<int32_t>(buff._nIndex) - 1;
  if (slot < 0 || slot >= kMaxMemberBuffs) {
    LogError("[TeamMember::addBuffInfo] buff index <%d> over flow!\r\n", slot);
    return false;
  }
  _buffs[slot] = buff;
  return true;
}

bool TeamMember::delBuffInfo(int32_t index) {
  if (index < 1 || index > kMaxMemberBuffs) {
    // index - 1 computed without overflow for the smallest index.
    LogError("[TeamMember::delBuffInfo] buff index <%d> over flow!\r\n",
             static_cast<int32_t>(static_cast<int64_t>(index) - 1));
    return false;
  }
  _buffs[index - 1] = LuaBufferInfo{};
  return true;
}

void TeamMember::clearBuffInfo() {
  for (LuaBufferInfo& buff : _buffs) buff = LuaBufferInfo{};
}

TeamMember::LuaBufferInfo* TeamMember::getBuffInfo(int32_t slot) {
  return static_cast<uint32_t>(slot) < kMaxMemberBuffs ? &_buffs[slot] : nullptr;
}

const TeamMember::LuaBufferInfo* TeamMember::getBuffInfo(int32_t slot) const {
  return static_cast<uint32_t>(slot) < kMaxMemberBuffs ? &_buffs[slot] : nullptr;
}

bool TeamMember::checkDistance(const TeamMember* other, float limit) const {
  if (other == nullptr || other->_nMapID != _nMapID || other->_nMapImplID != _nMapImplID)
    return false;
  const float dx = _vPos.x - other->_vPos.x;
  const float dz = _vPos.z - other->_vPos.z;
  return std::sqrt(dx * dx + dz * dz) < limit;
}

bool TeamMember::isInSight(const TeamMember* other) const {
  if (other == nullptr) return false;
  // Differences of two i32 cells taken in 64 bits: they cannot overflow.
  const int64_t dx = static_cast<int64_t>(_nSightCellX) - other->_nSightCellX;
  const int64_t dy = static_cast<int64_t>(_nSightCellY) - other->_nSightCellY;
  return std::llabs(dx) <= 1 && std::llabs(dy) <= 1;
}

const char* TeamMember::getName() {
  _sName[kMemberNameSize - 1] = 0;
  return _sName;
}

void TeamMember::setName(const char* name) { copyFixedText(_sName, kMemberNameSize, name); }

HeadIconTarget::HeadIconTarget(uint8_t kind, uint32_t dbid) : kind_(kind) {
  codec::storeU32(target_, dbid);
}

HeadIconTarget::HeadIconTarget(uint8_t kind, const bxMPID& id) : kind_(kind) {
  codec::storeU32(target_, id.key);
  codec::storeU32(target_ + 4, id.index);
}

uint32_t HeadIconTarget::dbid() const { return codec::loadU32(target_); }

bxMPID HeadIconTarget::mpid() const {
  return bxMPID{codec::loadU32(target_), codec::loadU32(target_ + 4)};
}

void HeadIconTarget::write(uint8_t* out) const {
  out[0] = kind_;
  if (kind_ == kPlayer) {
    codec::storeU32(out + 1, dbid());
    // Zero in every target the client makes; a word that came otherwise
    // goes back as it came.
    codec::storeU32(out + 5, codec::loadU32(target_ + 4));
    return;
  }
  const bxMPID id = mpid();
  codec::storeU32(out + 1, id.index);
  codec::storeU32(out + 5, id.key);
}

HeadIconTarget HeadIconTarget::read(const uint8_t* in) {
  const uint8_t kind = in[0];
  if (kind == kPlayer)
    return HeadIconTarget(kind, bxMPID{codec::loadU32(in + 1), codec::loadU32(in + 5)});
  return HeadIconTarget(kind, bxMPID{codec::loadU32(in + 5), codec::loadU32(in + 1)});
}

bool operator==(const HeadIconTarget& a, const HeadIconTarget& b) {
  if (a.kind_ != b.kind_) return false;
  if (a.kind_ == HeadIconTarget::kNone) return true;
  if (a.kind_ == HeadIconTarget::kPlayer) return a.dbid() == b.dbid();
  return a.mpid() == b.mpid();
}

}  // namespace zephrin
