// Property updates of a team member by type number: each known type has an
// exact payload size and sets one field (or adds or removes a buff).
#include <cstring>

#include "orvix/kernel/logger.h"
#include "team/member_wire.h"
#include "zephrin/team.h"
#include "zephrin/team_member.h"

namespace zephrin {
namespace {

using codec::loadU16;
using codec::loadU32;
using orvix::kernel::LogError;
using team_wire::loadI32;

constexpr uint8_t kClearAllBuffs = 255;

constexpr uint32_t kProSizes[TM_PRO_MAX] = {
    4,                // TM_PRO_DBID
    8,                // TM_PRO_MPID_SA
    8,                // TM_PRO_MPID_SGW
    8,                // TM_PRO_MPID_SERVERAREA
    8,                // TM_PRO_MPID_SERVERGATEWAY
    kMemberNameSize,  // TM_PRO_NAME
    4,                // TM_PRO_HP
    4,                // TM_PRO_MP
    4,                // TM_PRO_HPMAX
    4,                // TM_PRO_MPMAX
    2,                // TM_PRO_LV
    1,                // TM_PRO_JOB
    4,                // TM_PRO_MAP_ID
    4,                // TM_PRO_MAP_IMPLID
    12,               // TM_PRO_POS
    4,                // TM_PRO_SIGHT_X
    4,                // TM_PRO_SIGHT_Y
    1,                // TM_PRO_STATE
    4,                // TM_PRO_ROLL
    kBuffEntrySize,   // TM_PRO_BUFF
    1,                // TM_PRO_DEL_BUFF
    4,                // TM_PRO_EP
    4,                // TM_PRO_EPMAX
    4,                // TM_PRO_HP_RECOVER
    4,                // TM_PRO_MP_RECOVER
    4,                // TM_PRO_EP_RECOVER
};

// The name arrives as a fixed field that need not end in a zero byte.
void setNameFrom(TeamMember& m, const uint8_t* p) {
  char name[kMemberNameSize + 1] = {};
  std::memcpy(name, p, kMemberNameSize);
  m.setName(name);
}

void delBuff(TeamMember& m, uint8_t value) {
  if (value == kClearAllBuffs)
    m.clearBuffInfo();
  else
    m.delBuffInfo(value);
}

void apply(TeamMember& m, uint8_t type, const uint8_t* p) {
  switch (type) {
    case TM_PRO_DBID: m._nDBID = loadU32(p); break;
    case TM_PRO_MPID_SA: m._mpidSA = team_wire::loadMpid(p); break;
    case TM_PRO_MPID_SGW: m._mpidSGW = team_wire::loadMpid(p); break;
    case TM_PRO_MPID_SERVERAREA: m._mpidServerArea = team_wire::loadMpid(p); break;
    case TM_PRO_MPID_SERVERGATEWAY: m._mpidServerGateway = team_wire::loadMpid(p); break;
    case TM_PRO_NAME: setNameFrom(m, p); break;
    case TM_PRO_HP: m._nHP = loadI32(p); break;
    case TM_PRO_MP: m._nMP = loadI32(p); break;
    case TM_PRO_HPMAX: m._nHPMax = loadI32(p); break;
    case TM_PRO_MPMAX: m._nMPMax = loadI32(p); break;
    case TM_PRO_LV: m._wLv = static_cast<int16_t>(loadU16(p)); break;
    case TM_PRO_JOB: m._cJobIndex = p[0]; break;
    case TM_PRO_MAP_ID: m._nMapID = loadU32(p); break;
    case TM_PRO_MAP_IMPLID: m._nMapImplID = loadU32(p); break;
    case TM_PRO_POS: m._vPos = team_wire::loadPosition(p); break;
    case TM_PRO_SIGHT_X: m._nSightCellX = loadI32(p); break;
    case TM_PRO_SIGHT_Y: m._nSightCellY = loadI32(p); break;
    case TM_PRO_STATE: m._cState = p[0]; break;
    case TM_PRO_ROLL: m._nRoll = loadI32(p); break;
    case TM_PRO_BUFF: m.addBuffInfo(team_wire::loadBuff(p)); break;
    case TM_PRO_DEL_BUFF: delBuff(m, p[0]); break;
    case TM_PRO_EP: m._nEP = loadI32(p); break;
    case TM_PRO_EPMAX: m._nEPMax = loadI32(p); break;
    case TM_PRO_HP_RECOVER: m._nHPRecover = loadI32(p); break;
    case TM_PRO_MP_RECOVER: m._nMPRecover = loadI32(p); break;
    case TM_PRO_EP_RECOVER: m._nEPRecover = loadI32(p); break;
    default: break;
  }
}

}  // namespace

uint32_t teamMemberProSize(uint8_t type) { return type < TM_PRO_MAX ? kProSizes[type] : 0; }

bool TeamMember::setPro(Team* team, uint8_t type, const uint8_t* data, uint32_t size) {
  if (team == nullptr || data == nullptr || size == 0) return false;
  if (type >= TM_PRO_MAX) {
    LogError("[TeamMember::setPro] : cProType<%d> invalid! \r\n", type);
    return true;
  }
  if (size != kProSizes[type]) {
    LogError("[TeamMember::setPro]: size invalid, setPro failed! cProType<%d> \r\n", type);
    return false;
  }
  apply(*this, type, data);
  return true;
}

}  // namespace zephrin
