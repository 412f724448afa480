#pragma once
// Little-endian loads of the team records' wire fields, shared by the member
// decoder and the property updates.
#include <cstring>

#include "codec/byte_order.h"
#include "zephrin/team_member.h"

namespace zephrin::team_wire {

inline int32_t loadI32(const uint8_t* p) { return static_cast<int32_t>(codec::loadU32(p)); }

inline float loadF32(const uint8_t* p) {
  const uint32_t bits = codec::loadU32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline bxMPID loadMpid(const uint8_t* p) {
  return bxMPID{codec::loadU32(p), codec::loadU32(p + 4)};
}

inline orvix::math::Vector3f loadPosition(const uint8_t* p) {
  return orvix::math::Vector3f(loadF32(p), loadF32(p + 4), loadF32(p + 8));
}

// One 18-byte buff entry.
inline TeamMember::LuaBufferInfo loadBuff(const uint8_t* p) {
  TeamMember::LuaBufferInfo buff;
  buff._nID = loadI32(p);
  buff._nTime = loadI32(p + 4);
  buff._nIndex = p[8];
  buff._nValue1 = loadI32(p + 9);
  buff._nValue2 = loadI32(p + 13);
  buff._nStack = p[17];
  return buff;
}

}  // namespace zephrin::team_wire
