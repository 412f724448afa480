// The skill-use request of the local player, its mercenary and its
// vehicle, the end of a cast that the server broke off, and whether a
// hit's effect may be shown while its attacker is in a coma.
#include <lua.h>

#include <cmath>

#include "actor/actor_call.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/game/messages/skill_messages.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace client::characters {

namespace {

using cvgame::msg::SkillUseRequest;

// The action whose state rule ends a cast that the server broke off.
constexpr int32_t kActionSkillBroken = 6;
// The skill book's kind of the skills whose effects a coma does not hide.
constexpr int32_t kShownInComa = 7;

void copyVector(const orvix::math::Vector3f& from, float (&to)[3]) {
  to[0] = from.x;
  to[1] = from.y;
  to[2] = from.z;
}

// The caster kind of the request; false for a kind that sends none.
bool casterKind(int32_t charType, uint8_t& kind) {
  switch (charType) {
    case CHARTYPE_USER: kind = SkillUseRequest::kCasterUser; return true;
    case CHARTYPE_MERCENARY: kind = SkillUseRequest::kCasterMercenary; return true;
    case CHARTYPE_VEHICLE: kind = SkillUseRequest::kCasterVehicle; return true;
    default: return false;
  }
}

// "SKILLEFFECT.checkAndSetInBattle"(skill, level), when the scripts hold it.
void tellSkillInBattle(uint32_t skill, uint8_t level) {
  orvix::script::ScriptCall("SKILLEFFECT.checkAndSetInBattle", [&](lua_State* L) {
    if (!detail::pushCachedFunction(L, "SKILLEFFECT.checkAndSetInBattle")) return;
    lua_pushinteger(L, static_cast<lua_Integer>(skill));
    lua_pushinteger(L, level);
    detail::protectedCall(L, 2);
  });
}

// The switch "Ability.b_check_coma_for_effect": read on the first check
// of the run, and kept even when the read failed.
struct ComaEffectSwitch {
  bool read = false;
  bool on = false;
};
ComaEffectSwitch& comaEffectSwitch() {
  static ComaEffectSwitch state;
  return state;
}

// Reads the field of the table at 1 (a metamethod of the table may raise).
int readComaSwitchField(lua_State* L) {
  lua_getfield(L, 1, "b_check_coma_for_effect");
  return 1;
}

bool comaEffectSwitchOn() {
  ComaEffectSwitch& state = comaEffectSwitch();
  if (state.read) return state.on;
  state.read = true;
  state.on = orvix::script::ScriptCallResult(
      "[checkCanPlaySkillEffect] Ability.b_check_coma_for_effect", false, [](lua_State* L) {
        lua_getglobal(L, "Ability");
        if (lua_type(L, -1) != LUA_TTABLE) return false;
        lua_pushcfunction(L, readComaSwitchField);
        lua_insert(L, -2);
        detail::protectedCall(L, 1);
        return lua_type(L, -1) == LUA_TBOOLEAN && lua_toboolean(L, -1) != 0;
      });
  return state.on;
}

}  // namespace

void CClientCharBase::sendUseSkill(uint32_t skill, uint8_t level, uint8_t a, uint8_t b,
                                   uint32_t parameter, CClientCharBase* target,
                                   const orvix::math::Vector3f* point) {
  CClientCharBase* user = characterWorld().GetUser();
  if (user == nullptr) return;
  SkillUseRequest request;
  if (!casterKind(_nCharType, request.casterKind)) {
    orvix::kernel::LogError("[CClientCharBase::sendUseSkill]: invalid chartype %d \r\n",
                            _nCharType);
    return;
  }
  copyVector(_vPosition, request.position);
  copyVector(_vDirection, request.facing);
  request.skillId = skill;
  request.parameter = parameter;
  request.level = level;
  if (target != nullptr) {
    request.targetType = static_cast<uint8_t>(target->getType());
    request.target = cvgame::msg::Mpid{{target->MPID.key, target->MPID.index}};
  }
  copyVector(point != nullptr ? *point : _vPosition, request.point);
  request.valueA = a;
  request.valueB = b;
  if (auto* local = dynamic_cast<CClientCharUser*>(user)) local->recordSynchronizeReport();
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  charKindPoints().sendRequest(bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (_nCharType == CHARTYPE_USER) tellSkillInBattle(skill, level);
}

bool CClientCharBase::onSkillBroken(uint32_t skill) {
  orvix::script::ScriptCall("CClientCharBase::onSkillBroken", [&](lua_State* L) {
    if (!detail::pushActorMethod(L, _objActor, "clearSpellSkillInfo")) return;
    lua_pushnumber(L, skill);
    detail::protectedCall(L, 2);
  });
  resetActByType("SKILLBROKEN");
  return changeStateByAction(kActionSkillBroken);
}

bool CClientCharBase::checkCanPlaySkillEffect(const HitAttacker* attacker) {
  const bool on = comaEffectSwitchOn();
  if (attacker == nullptr) return true;
  CClientCharBase* character = characterWorld().LookupChar(attacker->id);
  if (!on || character == nullptr) return true;
  const bool awake = character->_bComa == 0;
  if (attacker->skillId == 0) return awake;
  return userDialogs().skillKind(attacker->skillId, attacker->level) == kShownInComa || awake;
}

void CClientCharBase::forgetComaEffectSwitch() { comaEffectSwitch() = ComaEffectSwitch{}; }

void CClientCharUser::recordSynchronizeReport() {
  _fLastPosSyncTime = clockSeconds();
  _afUserDirWork[0] = _vPosition.x;
  _afUserDirWork[1] = _vPosition.y;
  _afUserDirWork[2] = _vPosition.z;
  const float length = std::hypot(_vDirection.x, _vDirection.z);
  if (!(length > 0.0f) || !std::isfinite(length)) return;
  _afUserDirWork[3] = _vDirection.x / length;
  _afUserDirWork[4] = _vDirection.z / length;
}

}  // namespace client::characters
