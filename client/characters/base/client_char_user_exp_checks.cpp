// The item dialog's questions before it uses an experience item: whether
// the gain fits the levels still to reach (below the maximum level) or the
// stores of offline prayer (at it). The sums run in 64 bits, so a huge
// gain cannot wrap; the gain handed back is kept inside 32 bits.
#include <lua.h>

#include <cstdint>

#include "actor/actor_call.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/data/goods.h"
#include "client/data/mob_db.h"
#include "script/script_call.h"
#include "zephrin/game_records.h"

namespace client::characters {
namespace {

int32_t clamp32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// The experience a level needs; false when the table has no row of it.
bool levelNeed(int32_t level, int64_t& need) {
  if (level < 0 || level >= cvdata::SkillDBClient::kLevels - 1) return false;
  const zephrin::ExpInfo& row = cvdata::SkillDBClient::instance().getExpInfo(level);
  if (static_cast<int32_t>(row.level) != level) return false;
  need = row._nExp;
  return true;
}

// "Pray.getMaxExpStore"() as a number; 0 without one.
int64_t maxExpStore(const char* label) {
  return orvix::script::ScriptCallResult(label, int64_t{0}, [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "Pray", "getMaxExpStore")) return int64_t{0};
    detail::protectedCall(L, 0);
    int32_t store = 0;
    return detail::topToInteger(L, store) ? int64_t{store} : int64_t{0};
  });
}

// A class extension value; 0 when missing.
int64_t extValue(const luabind::object& actor, const char* key) {
  int32_t value = 0;
  return cvdata::getClassExtXValue(actor, key, value) ? value : 0;
}

}  // namespace

bool CClientCharUser::checkAddExp(int32_t& gain) {
  const zephrin::PlayerData* record = userDialogs().playerData();
  int32_t level = record != nullptr ? record->Level : getLevel();
  const int32_t max = characterWorld().maxPlayerLevel();
  int64_t left = gain;
  if (level < max) {
    int64_t exp = record != nullptr ? record->dwExp : 0;
    int64_t need = 0;
    while (left > 0 && levelNeed(level, need)) {
      left += exp - need;
      exp = 0;
      if (++level >= max) break;
    }
  } else {
    left += extValue(_objActor, "EXP_BY_PRAY_OFFLINE") -
            maxExpStore("[CClientCharUser::checkAddExp] call getMaxExpStore");
  }
  gain = clamp32(left);
  return left <= 0;
}

bool CClientCharUser::checkAddSoulExp(int32_t& gain) {
  const zephrin::PlayerData* record = userDialogs().playerData();
  const int32_t level = record != nullptr ? record->Level : getLevel();
  int64_t left = gain;
  if (level < characterWorld().maxPlayerLevel()) {
    int64_t max = 0;
    orvix::script::ScriptCall(
        "[CClientCharUser::checkAddSoulExp] call calPlayerMaxSoulExp", [&](lua_State* L) {
          if (!detail::pushActorMethodLogged(L, _objActor, "calPlayerMaxSoulExp",
                                             "[CClientCharUser::checkAddSoulExp] call "
                                             "calPlayerMaxSoulExp"))
            return;
          detail::protectedCall(L, 1);
          int32_t value = 0;
          if (detail::topToInteger(L, value)) max = value;
        });
    left += extValue(_objActor, "SOUL_EXP") - max;
  } else {
    left += extValue(_objActor, "SOUL_EXP_BY_PRAY_OFFLINE") -
            maxExpStore("[CClientCharUser::checkAddSoulExp] call getMaxExpStore") / 10;
  }
  gain = clamp32(left);
  return left < 1;
}

}  // namespace client::characters
