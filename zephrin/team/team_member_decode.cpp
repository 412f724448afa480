// The wire form of a team member: a 157-byte head whose field order differs
// from the order in memory, then N buff entries of 18 bytes. Every field is
// read with an explicit little-endian load.
#include <cstring>

#include "orvix/kernel/logger.h"
#include "team/member_wire.h"
#include "zephrin/team_member.h"

namespace zephrin {
namespace {

using codec::loadU16;
using codec::loadU32;
using orvix::kernel::LogError;
using team_wire::loadI32;
using team_wire::loadMpid;

// Offsets of the head.
constexpr uint32_t kBuffCountOffset = 156;

void decodeHead(TeamMember& m, const uint8_t* p) {
  m._mpidTeam = loadMpid(p + 0);
  m._cIndex = p[8];
  m._nDBID = loadU32(p + 9);
  m._mpidSA = loadMpid(p + 13);
  m._mpidSGW = loadMpid(p + 21);
  m._mpidServerArea = loadMpid(p + 29);
  m._mpidServerGateway = loadMpid(p + 37);
  std::memcpy(m._sName, p + 45, kMemberNameSize);
  m._sName[kMemberNameSize - 1] = 0;
  m._nHP = loadI32(p + 76);
  m._nMP = loadI32(p + 80);
  m._nEP = loadI32(p + 84);
  m._nHPMax = loadI32(p + 88);
  m._nMPMax = loadI32(p + 92);
  m._nEPMax = loadI32(p + 96);
  m._nHPRecover = loadI32(p + 100);
  m._nMPRecover = loadI32(p + 104);
  m._nEPRecover = loadI32(p + 108);
  m._wLv = static_cast<int16_t>(loadU16(p + 112));
  m._cJobIndex = p[114];
  m._nMapID = loadU32(p + 115);
  m._nMapImplID = loadU32(p + 119);
  m._vPos = team_wire::loadPosition(p + 123);
  m._nSightCellX = loadI32(p + 135);
  m._nSightCellY = loadI32(p + 139);
  m._cState = p[143];
  m._nRoll = loadI32(p + 144);
  m._nRace = loadI32(p + 148);
  m._nSex = loadI32(p + 152);
}

}  // namespace

int32_t TeamMember::decode(const uint8_t* data, uint32_t size) {
  if (data == nullptr || size < kTeamMemberDataSize) {
    LogError("[TeamMember::decode] size<%d> less than TeamMemberData!\r\n",
             static_cast<int32_t>(data == nullptr ? 0 : size));
    return -1;
  }
  decodeHead(*this, data);
  const uint32_t count = data[kBuffCountOffset];
  if (count > kMaxMemberBuffs) {
    LogError("[TeamMember::decode] error buff count <%d>!\r\n", static_cast<int32_t>(count));
    return -1;
  }
  uint32_t offset = kTeamMemberDataSize;
  for (uint32_t i = 0; i < count; ++i, offset += kBuffEntrySize) {
    if (size - offset < kBuffEntrySize) {
      LogError("[TeamMember::decode] size <%d> less than LuaBufferInfo size!\r\n",
               static_cast<int32_t>(size - offset));
      return -1;
    }
    // An entry with a bad slot number is logged and skipped.
    addBuffInfo(team_wire::loadBuff(data + offset));
  }
  return static_cast<int32_t>(offset);
}

}  // namespace zephrin
