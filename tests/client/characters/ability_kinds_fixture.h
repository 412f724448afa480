#pragma once
// Ability kinds registered as the scripts would register them, and a
// character seated on a vehicle of the recording world.
#include <cstdint>
#include <span>

#include "movement_fixture.h"
#include "zephrin/ability_cache.h"

namespace cvchars::test {

// A kind's name, the code the scripts give it, and an id of that kind.
struct AbilityKindOf {
  const char* kind;
  int32_t code;
  int32_t id;
};

// Sets each kind's code and caches its id under that code.
inline void installAbilityKinds(std::span<const AbilityKindOf> kinds) {
  zephrin::LuaAbilityCommon& abilities = zephrin::LuaAbilityCommon::getInstance();
  for (const AbilityKindOf& k : kinds) {
    abilities.setAbilityLuaType(k.kind, k.code);
    abilities.setAbilityCache(k.id, k.code);
  }
}

// Leaves the kinds unset and the ids out of the cache again.
inline void removeAbilityKinds(std::span<const AbilityKindOf> kinds) {
  zephrin::LuaAbilityCommon& abilities = zephrin::LuaAbilityCommon::getInstance();
  for (const AbilityKindOf& k : kinds) {
    abilities.setAbilityLuaType(k.kind, zephrin::kUnsetAbilityKindCode);
    abilities.setAbilityCache(k.id, -1);
  }
}

// Seats the rider on seat 0 of a vehicle with an id; the world answers the
// vehicle given (null: none).
inline void seatOnVehicle(CClientCharBase& rider, MoveWorld& world, CClientCharBase* vehicle) {
  rider._mpidVehicle = orvix::kernel::bxMPID{};
  rider._mpidVehicle.key = 77;
  rider._cSeatPos = 0;
  world.vehicle = vehicle;
}

}  // namespace cvchars::test
