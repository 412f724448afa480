// The local player's target: a vehicle's selectable outer vehicle, the
// last enemy and team targets remembered and restored, clearing one, the
// vehicle under its feet boarded or left, and the dismount.
#include <lua.h>

#include <luabind/object.hpp>

#include "actor/actor_call.h"
#include "base/user_requests.h"
#include "client/characters/char_teams.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "script/script_call.h"
#include "zephrin/team.h"

namespace client::characters {
namespace {

// Membership goes by DBID, not by MPID or by the same-team flag. A user without a team has no team
// mates, so the answer is false.
bool inTeamOf(CClientCharBase& user, CClientCharBase& other) {
  zephrin::Team* team = charTeam(user);
  return team != nullptr && team->getMemberByDBID(other.getDBID()) != nullptr;
}

// Only the remembered id is used: the type is read again from the character the world finds under
// it, and the index is set to none. If the character is gone, the present target stays. Forcing
// makes the script hear of the restore even when that character is already the target.
void restoreTarget(CClientCharUser& user, const UserTargetMemory& memory) {
  CClientCharBase* found = characterWorld().LookupChar(memory.id);
  if (found == nullptr) return;
  user.setTargetInfo(true, static_cast<uint8_t>(found->getType()), found->MPID, kNoTargetIndex);
}

}  // namespace

// The unforced form. Mind the order: here the index comes before the id, in the forced overload
// after it.
void CClientCharUser::setTargetInfo(uint8_t type, uint8_t index, const orvix::kernel::bxMPID& id) {
  setTargetInfo(false, type, id, index);
}

void CClientCharUser::setTargetInfo(bool force, uint8_t type, const orvix::kernel::bxMPID& id,
                                    uint8_t index) {
  orvix::kernel::bxMPID target = id;
  if (type == kEntityVehicle) {
    // A vehicle the world doesn't hold leaves the old target in place. One that can't be selected
    // passes the choice to its root vehicle, unless that is missing, is the vehicle itself or
    // can't be selected either.
    CClientCharBase* vehicle = characterWorld().lookupCharByType(kEntityVehicle, id);
    if (vehicle == nullptr) return;
    if (!vehicle->isSelectable()) {
      CClientCharBase* outer = vehicle->getRootVehicle();
      if (outer == nullptr || outer == vehicle || !outer->isSelectable()) return;
      target = outer->MPID;
    }
  }
  // Compared after the vehicle was swapped for its root, so choosing an inner vehicle twice counts
  // as the same target.
  if (!isSameTarget(target, type, index)) {
    // The target being left must be remembered before the base's change below replaces it. An
    // attackable faction is tested first, so an attackable team mate goes to the enemy memory; a
    // target that is neither leaves both memories alone.
    if (CClientCharBase* current = getTargetObj()) {
      const UserTargetMemory memory{static_cast<uint8_t>(current->getType()), kNoTargetIndex,
                                    current->MPID};
      if (getAttackable(static_cast<int32_t>(current->getFaction())))
        _lastEnemyTarget = memory;
      else if (inTeamOf(*this, *current))
        _lastTeamTarget = memory;
    }
  } else if (!force) {
    return;
  }
  // The script call follows the change, so a script that asks for the target meets the new one.
  CClientCharPlayer::setTargetInfo(type, index, target);
  orvix::script::ScriptCall("TARGETINFO_LUA_C.onUserGetTarget", [&](lua_State* L) {
    if (!detail::pushCachedFunction(L, "TARGETINFO_LUA_C.onUserGetTarget")) return;
    lua_pushnumber(L, type);
    luabind::object(L, target).push(L);
    lua_pushnumber(L, index);
    lua_pushboolean(L, force ? 1 : 0);
    detail::protectedCall(L, 4);
  });
}

void CClientCharUser::restoreLastEnemyTarget() { restoreTarget(*this, _lastEnemyTarget); }
void CClientCharUser::restoreLastTeamTarget() { restoreTarget(*this, _lastTeamTarget); }

// Both id and kind must match, so a late call for an earlier target can't wipe a newer one. The
// fields are written directly: no memory is kept and onUserGetTarget is not called.
void CClientCharUser::clearTargetIf(uint8_t kind, const orvix::kernel::bxMPID& id) {
  if (TargetID != id || TargetType != kind) return;
  TargetID = orvix::kernel::bxMPID{};
  TargetType = 0;
  TargetIndex = kNoTargetIndex;
}

void CClientCharUser::onVehicleTouched(CClientCharBase* character) {
  // While a boarding answer is awaited, touches are ignored, so no second request goes out.
  if (_bWaitVehicleAboard != 0) return;
  CClientCharBase* riding = getVehicle();
  if (riding == nullptr) {
    if (character != nullptr && character->getType() == kEntityVehicle &&
        characterWorld().canBoardVehicle(*character))
      characterWorld().enterVehicleAboard(character->MPID);
    return;
  }
  // Touching the ridden vehicle keeps the player aboard; another character, or null for none,
  // makes it leave.
  if (riding != character) characterWorld().leaveVehicleAboard();
}

// A look of -1 means no mount. The look isn't changed here: the dismount is left to the script
// function.
void CClientCharUser::unMount() {
  if (_nHorseLook == -1) return;
  orvix::script::ScriptCall("CClientCharUser::unMount - HORSE.changeMountState", [](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "HORSE", "changeMountState",
                                    "CClientCharUser::unMount - HORSE",
                                    "CClientCharUser::unMount - HORSE.changeMountState"))
      return;
    detail::protectedCall(L, 0);
  });
}

}  // namespace client::characters
