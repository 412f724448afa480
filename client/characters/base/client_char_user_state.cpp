// The local player's state changes: after the base's change the state
// hook brings the dialogs that follow the state in line (making, waiting,
// the action bar, skills, pets, equipment, the soul and the resurrection
// dialogs); a death clears the target and tells the beginner's guide, a
// soul resets the move-event triggers of the battlefield's base NPC, and
// the scripts hear of every change (event 46).
#include <lua.h>

#include <utility>

#include "actor/actor_call.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/data/maps/move_event_triggers.h"
#include "orvix/kernel/points.h"
#include "script/event_dispatcher.h"
#include "script/script_call.h"

namespace client::characters {
namespace {

// The scripts' custom event of a state change of the local player.
constexpr uint32_t kStateChangedEvent = 46;
// The states of making, waiting and standing.
constexpr int32_t kStateMaking = 5;
constexpr int32_t kStateWaiting = 11;
constexpr int32_t kStateStanding = 2;

UserStateHook& userStateHook() {
  static UserStateHook hook;
  return hook;
}

// "BeginnersGuide.Guide.onCEvent"("PLAYER_DIE", level id).
void tellGuideOfDeath(int32_t level) {
  orvix::script::ScriptCall("[CClientCharUser::setState]", [&](lua_State* L) {
    lua_getglobal(L, "BeginnersGuide");
    if (lua_type(L, -1) != LUA_TTABLE) {
      lua_pop(L, 1);
      return;
    }
    lua_getfield(L, -1, "Guide");
    lua_remove(L, -2);
    if (lua_type(L, -1) != LUA_TTABLE) {
      lua_pop(L, 1);
      return;
    }
    lua_getfield(L, -1, "onCEvent");
    lua_remove(L, -2);
    if (lua_type(L, -1) != LUA_TFUNCTION) {
      lua_pop(L, 1);
      return;
    }
    lua_pushstring(L, "PLAYER_DIE");
    lua_pushnumber(L, level);
    detail::protectedCall(L, 2);
  });
}

// "Battlefield.getUserBaseNPCID"(): the NPC id, 0 without a number.
int32_t battlefieldBaseNpc() {
  return orvix::script::ScriptCallResult(
      "[CClientCharUser::setState]", int32_t{0}, [](lua_State* L) -> int32_t {
        if (!detail::pushGlobalFunction(L, "Battlefield", "getUserBaseNPCID")) return 0;
        detail::protectedCall(L, 0);
        int32_t id = 0;
        return detail::topToInteger(L, id) ? id : 0;
      });
}

}  // namespace

void SetUserStateHook(UserStateHook hook) {
  orvix::kernel::MarkPointFilled("UserStateHook", static_cast<bool>(hook));
  userStateHook() = std::move(hook);
}

void CClientCharUser::setState(int32_t state) {
  // 1. The same state changes nothing.
  const int32_t left = _eState;
  if (left == state) return;
  // 2. The base's change.
  CClientCharPlayer::setState(state);
  if (_eState != state) return;
  // 3. Making or waiting ends, unless the player only stands again.
  UserDialogs& dialogs = userDialogs();
  if ((left == kStateMaking || left == kStateWaiting) && state != kStateStanding) {
    if (left == kStateMaking) dialogs.stopMaking();
    dialogs.closeWait();
  }
  // 4. The dialogs that show what the state allows.
  dialogs.refreshStateDialogs();
  // 5. A state that forbids action 0 locks the equipment and pet cells.
  dialogs.lockStateCells(canDoActionInState(0) == 1);
  // 7. and the soul effect: the dialogs of death and the soul (the state
  // hook). A copy: the hook may set another one.
  const UserStateHook hook = userStateHook();
  if (hook) hook(left, state);
  // 6. A death clears the target and tells the beginner's guide.
  if (state == STATE_DEAD) {
    setTargetInfo(0, kNoTargetIndex, orvix::kernel::bxMPID{});
    tellGuideOfDeath(characterWorld().getLevel());
  }
  // 8. As a soul, the battlefield's base NPC is told of the player again.
  if (state == STATE_SOUL) {
    const int32_t npc = battlefieldBaseNpc();
    if (npc > 0)
      cvdata::PlayerMoveRegisterMgr::getInstance().executeMoved(static_cast<uint32_t>(npc));
  }
  // 9. The scripts hear of the change.
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(kStateChangedEvent, left, state);
}

}  // namespace client::characters
