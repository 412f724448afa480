// CClientCharUser: the local player's own use of abilities. An ability is
// checked here first (the state, a coma, being held in place), then the
// actor's script tests and runs it, and the server hears of it. On a
// vehicle seat the vehicle uses the ability instead.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "actor/actor_call.h"
#include "client/characters/client_char_user.h"
#include "script/script_call.h"
#include "zephrin/ability_cache.h"

namespace client::characters {

namespace {

zephrin::LuaAbilityCommon& abilities() { return zephrin::LuaAbilityCommon::getInstance(); }

// The action whose refusal by the state table limits the player to the
// abilities the scripts cached.
constexpr int32_t kAbilityAction = 13;
// The state's answer for an action it does not allow.
constexpr int32_t kActionRefused = 1;
// The state of a character casting a skill.
constexpr int32_t kStateCasting = 4;
// The move mode a run-up needs.
constexpr int32_t kRunUpMoveMode = 2;
// The kind of contact when none is armed.
constexpr int32_t kNoContactKind = 255;

bool isNamed(int32_t abilityId, const char* name) {
  return abilityId != 0 && abilities().abilityName2ID(name) == abilityId;
}

// The abilities that move the character: a cast in progress ends first.
// The kinds come from the cache; the name is asked of the scripts last.
bool movesCharacter(int32_t abilityId) {
  zephrin::LuaAbilityCommon& a = abilities();
  return a.isAbilityJump(abilityId) || a.isAbilityRun(abilityId) ||
         a.isAbilityRunToPos(abilityId) || isNamed(abilityId, "JumpAtk");
}

}  // namespace

bool CClientCharUser::canUseAbility(int32_t abilityId) {
  zephrin::LuaAbilityCommon& a = abilities();
  if (canDoActionInState(kAbilityAction) == kActionRefused && !a.isInAbilityCache(abilityId))
    return false;
  const bool free = !_bComa && !_bUnMovable;
  if (a.isAbilityRun(abilityId) || a.isAbilityRunToPos(abilityId) || a.isAbilityJump(abilityId)) {
    if (!free) return false;
    return !isNamed(abilityId, "RunUp") || m_MoveMode == kRunUpMoveMode;
  }
  if (a.isAbilityTurn(abilityId) || a.isAbilityTurnToCamera(abilityId)) return free;
  if (a.isAbilitySkill(abilityId) || a.isAbilityAttack(abilityId)) return !_bComa;
  return true;
}

int32_t CClientCharUser::useAbility(int32_t abilityId, uint8_t sync, uint8_t force,
                                    uint8_t fromInput) {
  if (fromInput && _bInInterlude) return USE_ABILITY_FAILED;
  const bool moving = movesCharacter(abilityId);
  if (_cSeatPos != kNoSeat) {
    CClientCharBase* vehicle = getVehicle();
    VehicleSeat* seat = vehicle != nullptr ? vehicle->getSeat(_cSeatPos) : nullptr;
    if (seat == nullptr || !seat->canUseAbility(abilityId)) return USE_ABILITY_FAILED;
    if (moving && vehicle->_eState == kStateCasting) vehicle->useSkillCancel();
    return vehicle->useAbility(abilityId, sync, force, fromInput);
  }
  if (!canUseAbility(abilityId)) return USE_ABILITY_FAILED;
  if (moving && _eState == kStateCasting) useSkillCancel();

  int32_t result = abilityTestConditon(abilityId);
  // The ability runs at most once a call, even when a server check ran it
  // and it asks to be forced as well.
  bool used = false;
  if (result == USE_ABILITY_SERVERCHECK) {
    if (sync) {
      sendAbilityMsg(abilityId, false);
    } else {
      result = abilityForceUse(abilityId);
      used = true;
    }
  }
  if (result == USE_ABILITY_SUCCESS && (sync || force)) {
    if (!used) result = abilityForceUse(abilityId);
    if (result != USE_ABILITY_FAILED && !abilities().isAbilityJump(abilityId))
      synchronizeAbility(abilityId, false);
  }

  if (fromInput) {
    if (abilities().isAbilityRun(abilityId) || abilities().isAbilityRunToPos(abilityId)) {
      orvix::script::ScriptCall("[CClientCharUser::useAbility] Ai.stopFollow", [](lua_State* L) {
        if (!detail::pushGlobalFunction(L, "Ai", "stopFollow")) return;
        detail::protectedCall(L, 0);
      });
      if (_bAutoContactPending) {
        _bAutoContactPending = 0;
        _nAutoContactNPC = 0;
        _nAutoContactKind = kNoContactKind;
      }
    }
    _bUserControlMoving = 1;
  }
  return result;
}

int32_t CClientCharUser::useAbilityJump() {
  const int32_t id = orvix::script::ScriptCallResult(
      "[CClientCharUser::useAbilityJump] Actor.getJumpAbility", int32_t{0}, [&](lua_State* L) {
        if (!detail::pushGlobalFunction(L, "Actor", "getJumpAbility", "Actor",
                                        "Actor.getJumpAbility"))
          return int32_t{0};
        const luabind::object* actor = &_objActor;
        if (VehicleSeat* seat = getVehicleSeat(); seat != nullptr && seat->isDriver())
          actor = &getVehicle()->_objActor;
        detail::pushObject(L, *actor);
        detail::protectedCall(L, 1);
        if (lua_type(L, -1) != LUA_TSTRING) return int32_t{0};
        return abilities().abilityName2ID(lua_tostring(L, -1));
      });
  if (id == 0) return 1;
  if (useAbility(id, 1, 0, 1) == USE_ABILITY_SUCCESS) return 0;
  orvix::script::ScriptCall("[CClientCharUser::useAbilityJump] Actor.resetJumpModel",
                            [&](lua_State* L) {
                              if (!detail::pushGlobalFunction(L, "Actor", "resetJumpModel")) return;
                              detail::pushObject(L, _objActor);
                              detail::protectedCall(L, 1);
                            });
  return 1;
}

}  // namespace client::characters
