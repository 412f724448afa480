// The wire form of a team member written out, as decode reads it: the
// 157-byte head in its own field order, then one 18-byte entry per buff.
// The game-server stand-in sends members this way.
#include <cstring>

#include "zephrin/team_member.h"

namespace zephrin {
namespace {

class HeadWriter {
 public:
  explicit HeadWriter(uint8_t* head) : head_(head) {}
  void u32(uint32_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) head_[at + i] = static_cast<uint8_t>(value >> (8 * i));
  }
  void i32(uint32_t at, int32_t value) { u32(at, static_cast<uint32_t>(value)); }
  void mpid(uint32_t at, const bxMPID& id) {
    u32(at, id.key);
    u32(at + 4, id.index);
  }
  void f32(uint32_t at, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    u32(at, bits);
  }

 private:
  uint8_t* head_;
};

void encodeHead(const TeamMember& m, uint8_t* p, uint8_t buffCount) {
  HeadWriter w(p);
  w.mpid(0, m._mpidTeam);
  p[8] = m._cIndex;
  w.u32(9, m._nDBID);
  w.mpid(13, m._mpidSA);
  w.mpid(21, m._mpidSGW);
  w.mpid(29, m._mpidServerArea);
  w.mpid(37, m._mpidServerGateway);
  std::memcpy(p + 45, m._sName, kMemberNameSize);
  p[45 + kMemberNameSize - 1] = 0;
  const int32_t values[] = {m._nHP,    m._nMP,        m._nEP,        m._nHPMax,    m._nMPMax,
                            m._nEPMax, m._nHPRecover, m._nMPRecover, m._nEPRecover};
  for (uint32_t i = 0; i < 9; ++i) w.i32(76 + 4 * i, values[i]);
  p[112] = static_cast<uint8_t>(m._wLv);
  p[113] = static_cast<uint8_t>(static_cast<uint16_t>(m._wLv) >> 8);
  p[114] = m._cJobIndex;
  w.u32(115, m._nMapID);
  w.u32(119, m._nMapImplID);
  w.f32(123, m._vPos.x);
  w.f32(127, m._vPos.y);
  w.f32(131, m._vPos.z);
  w.i32(135, m._nSightCellX);
  w.i32(139, m._nSightCellY);
  p[143] = m._cState;
  w.i32(144, m._nRoll);
  w.i32(148, m._nRace);
  w.i32(152, m._nSex);
  p[156] = buffCount;
}

}  // namespace

void TeamMember::encode(std::vector<uint8_t>& out) const {
  uint8_t count = 0;
  for (const LuaBufferInfo& buff : _buffs) count += buff.isEmpty() ? 0 : 1;
  const size_t start = out.size();
  out.resize(start + kTeamMemberDataSize + count * kBuffEntrySize);
  encodeHead(*this, out.data() + start, count);
  uint8_t* at = out.data() + start + kTeamMemberDataSize;
  for (const LuaBufferInfo& buff : _buffs) {
    if (buff.isEmpty()) continue;
    // The buff record is byte-packed in memory as on the wire.
    std::memcpy(at, &buff, kBuffEntrySize);
    at += kBuffEntrySize;
  }
}

}  // namespace zephrin
