// Hits held back until the attacker's animation reaches its hit point: the
// scripts' timing of a hit and the per-frame drain of the held hits. A held
// hit keeps a counted reference to the attacker's model only; the attacker
// itself is looked up again when the hit plays.
#include <lua.h>

#include <cmath>
#include <type_traits>

#include "actor/actor_call.h"
#include "client/characters/client_char_base.h"
#include "hit_effect_rules.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/mixer_pose.h"
#include "script/script_call.h"

namespace client::characters {

namespace {

// The bone a hit starts at when the timing names none.
constexpr int32_t kDefaultHitBone = 4;

// The attacker's "pushHitInfo"(skill, func) in milliseconds; 0 when the
// actor has no such function or answers no number.
int32_t pushDelayOf(CClientCharBase& attacker, uint16_t skill, int32_t func) {
  return orvix::script::ScriptCallResult("pushHitInfo", 0, [&](lua_State* L) {
    if (!detail::pushActorMethod(L, attacker._objActor, "pushHitInfo")) return 0;
    lua_pushinteger(L, skill);
    lua_pushinteger(L, func);
    detail::protectedCall(L, 3);
    int32_t delay = 0;
    return detail::topToInteger(L, delay) ? delay : 0;
  });
}

// The numeric field of the table on top into out, scaled by the factor;
// left as it is when the field is no number, not finite or (for a whole
// number) outside 32 bits.
template <class Field>
void readField(lua_State* L, const char* name, Field& out, double factor = 1.0) {
  lua_getfield(L, -1, name);
  const double value = lua_type(L, -1) == LUA_TNUMBER ? lua_tonumber(L, -1) * factor : std::nan("");
  const bool fits = std::is_floating_point_v<Field>
                        ? std::fabs(value) < 3.0e38
                        : value >= -2147483648.0 && value < 2147483648.0;
  if (std::isfinite(value) && fits) out = static_cast<Field>(value);
  lua_pop(L, 1);
}

// "Ability.getHitTime"(attacker, skill, target, result kind, byte) into
// the hit; what was read before an error stays.
void askHitTime(CClientCharBase& attacker, CClientCharBase& target, const AttackRecord& atk,
                HitInfo& hit) {
  orvix::script::ScriptCall("get ability hit point time", [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "Ability", "getHitTime")) return;
    detail::pushObject(L, attacker._objUnit);
    lua_pushinteger(L, atk.skillId);
    detail::pushObject(L, target._objUnit);
    lua_pushinteger(L, atk.resultKind);
    lua_pushinteger(L, atk.hitByte);
    detail::protectedCall(L, 5);
    if (lua_type(L, -1) != LUA_TTABLE) return;
    readField(L, "nTime", hit.time, 0.001);
    readField(L, "nFromPos", hit.fromPos);
    readField(L, "nFunc", hit.nFunc);
    readField(L, "nFunc1", hit.nFunc1);
  });
}

// The time of the action the model plays; 0 without a model or action.
float actionTimeOf(const orvix::engine::Character* model) {
  if (model == nullptr || model->getMixer() == nullptr) return 0.0f;
  return model->getMixer()->getActionTime();
}

}  // namespace

bool CClientCharBase::queueHitInfo(HitInfo& hit, int32_t func, int32_t value, int32_t func2,
                                   const AttackRecord& atk) {
  CClientCharBase* attacker = attackerOf(atk);
  if (attacker == nullptr) return false;
  const int32_t pushDelay = pushDelayOf(*attacker, atk.skillId, func);
  askHitTime(*attacker, *this, atk, hit);
  const int32_t bone = hit.fromPos >= 0 ? hit.fromPos : kDefaultHitBone;
  orvix::utils::AutoRef<orvix::engine::Character> model;
  std::string boneName;
  if (attacker->getBone(bone, model, boneName)) hit.boneModel = model;
  if (!(hit.time > 0.0001f) && pushDelay <= 0) return false;
  PendingHit pending;
  pending.func = func;
  pending.value = value;
  pending.func2 = func2;
  pending.hit = hit;
  pending.delay = hit.time + (hit.boneModel != nullptr ? 0.1f : 0.0f);
  pending.wait = pushDelay > 0 ? static_cast<float>(pushDelay) * 0.001f + 0.2f : 0.0f;
  pending.atk = atk;
  _listHitInfo.push_back(std::move(pending));
  if (func == kFuncDeath) _fDeadTime = hit.time + _listHitInfo.back().wait;
  return true;
}

void CClientCharBase::updateHitInfos(float dt) {
  for (auto it = _listHitInfo.begin(); it != _listHitInfo.end();) {
    PendingHit& pending = *it;
    pending.wait -= dt;
    if (pending.wait > 0.0f) {
      ++it;
      continue;
    }
    const float t = actionTimeOf(pending.hit.boneModel.get());
    pending.delay -= dt;
    if (pending.played == 0 && (t >= pending.hit.time - 0.001f || pending.delay <= 0.001f)) {
      pending.played = 1;
      playMagicEffect(pending.func, pending.value, pending.func2, &pending.atk, pending.hit, false,
                      1);
    }
    if (t >= pending.hit.time || pending.delay <= 0.0f) {
      // The entry leaves the list before its hit half plays, so that a hit
      // queued by that play is kept and this one is not seen twice.
      PendingHit done = std::move(pending);
      it = _listHitInfo.erase(it);
      playMagicEffect(done.func, done.value, done.func2, &done.atk, done.hit, false,
                      done.played != 0 ? 2u : 3u);
      continue;
    }
    ++it;
  }
}

}  // namespace client::characters
