// CClientCharUser: the local player's construction, battle stance and
// per-frame steps.
#include "client/characters/client_char_user.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include <utility>

#include "actor/actor_call.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/points.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::characters {

namespace {
// Seconds since the path dots were last drawn; one for all local players.
float g_pathRefreshElapsed = 0.0f;
// Time left below this counts as run out, so float remainders never keep a countdown alive.
constexpr float kTiny = 1e-7f;

}  // namespace

CClientCharUser::CClientCharUser(int32_t createKind) : CClientCharPlayer(createKind) {
  _nCharType = CHARTYPE_USER;
  // Published again now that the object is a local player: scripts see it
  // as "ClientUser" once that class is registered.
  publishUnit("CClientCharUser::CClientCharUser");
}

float CClientCharUser::clockSeconds() {
  return static_cast<float>(orvix::kernel::GetTickMs()) / 1000.0f;
}

// Leaving needs all four at once: no battle, no automatic skill, a state other than 4, and a leave
// time that has run out.
bool CClientCharUser::canLeaveBattleStance() const {
  return !_bBattling && nAutoSkillID <= 0 && _eState != 4 && _fBattleLeaveTime < kTiny;
}

// Every change of stance passes here, so each one restarts the guard period and drops both
// countdowns before the base class acts.
void CClientCharUser::setBattleState(bool first, bool second) {
  _fBattleStateTime = clockSeconds();
  _fBattleStateLeft = 0.0f;
  _fBattleLeaveTime = 0.0f;
  CClientCharPlayer::setBattleState(first, second);
}

bool CClientCharUser::update(float dt, int32_t a, int32_t b) {
  if (_fBattleStateLeft > kTiny) {
    _fBattleStateLeft -= dt;
    // With 0.01 left and a dt of 0.016 the rest becomes -0.006, is set to 0, and the stance is
    // tested once. A refusal is not retried, because the outer test now fails until a new
    // countdown starts.
    if (_fBattleStateLeft < kTiny) {
      _fBattleStateLeft = 0.0f;
      if (clockSeconds() - _fBattleStateTime >= kStanceGuardSeconds && canLeaveBattleStance())
        setBattleState(false, true);
    }
  }
  g_pathRefreshElapsed += dt;
  // The time also grows without a path, so a path set after a long pause gets its dots on the
  // first frame.
  if (hasPath() && g_pathRefreshElapsed > 1.0f) {
    g_pathRefreshElapsed = 0.0f;
    refreshPathDots();
  }
  return CClientCharPlayer::update(dt, a, b);
}

void CClientCharUser::setStandInBattle(bool on, bool guarded) {
  // A guarded request inside the guard period is dropped, not queued.
  if (guarded && clockSeconds() - _fBattleStateTime < kStanceGuardSeconds) return;
  if (on) {
    if (!getBattleState()) setBattleState(true, true);
  } else if (canLeaveBattleStance()) {
    setBattleState(false, true);
  }
}

// The script's boolean wins over the flag; without the method, or with an answer of another type,
// the flag is returned.
bool CClientCharUser::getBattleState() {
  const bool battling = _bBattling != 0;
  return orvix::script::ScriptCallResult(
      "CClientCharUser::getBattleState", battling, [&](lua_State* L) {
        if (!detail::pushActorMethodLogged(L, _objActor, "getBattleState", "_Actor.getBattleState"))
          return battling;
        detail::protectedCall(L, 1);
        if (lua_type(L, -1) != LUA_TBOOLEAN) return battling;
        return lua_toboolean(L, -1) != 0;
      });
}

void CClientCharUser::pauseAutoMove() {
  CClientCharPlayer::StopMove();
  resetSynchronizeState();
  if (_bAutoMoving) _bAutoMoving = 0;
}

}  // namespace client::characters
