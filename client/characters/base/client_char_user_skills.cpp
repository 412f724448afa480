// The local player's skills: the command from the action bar, the skill
// book or the game's targeting, by the skill's need of a target, and the
// use as an ability with the skill scripts' checks, the request and the
// AI script's answers.
#include <lua.h>

#include <cmath>

#include <luabind/object.hpp>

#include "actor/actor_call.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace client::characters {

namespace {

using orvix::math::Vector3f;

// The engine's codes of the keys that turn a skill on its caster.
constexpr uint32_t kKeyF8 = 104;
constexpr uint32_t kKeyF9 = 105;
// The area selection's kind for a skill and the caster code of the user.
constexpr int32_t kSkillSelection = 3;
constexpr int32_t kCasterUser = 127;
// The mouse operation of a running ground selection.
constexpr int32_t kGroundSelection = 28;
// The target type whose extra value is the skill parameter.
constexpr int32_t kExtraParameterType = 24;
// The skill book's kind of the skills a coma does not stop.
constexpr int32_t kUsableInComa = 7;

// Target type and key word as the two 16-bit halves of one word.
uint32_t packedKey(int32_t targetType, int32_t key) {
  // Type 2 with key 5 gives 0x00020005. The masks matter for negative values: a key of -1 becomes
  // 0xFFFF and doesn't spill into the type's half.
  return ((static_cast<uint32_t>(targetType) & 0xFFFFu) << 16) |
         (static_cast<uint32_t>(key) & 0xFFFFu);
}

// Skill 300 at level 2 gives 300 * 65536 + 2 = 19660802. With the extra parameter type, skill and
// level are left out and the extra value fills the whole word.
uint32_t skillParameter(int32_t skill, int32_t level, int32_t targetType, int32_t extra) {
  if (targetType == kExtraParameterType) return static_cast<uint32_t>(extra);
  return (static_cast<uint32_t>(skill) << 16) | (static_cast<uint32_t>(level) & 0xFFFFu);
}

// Pushes exactly one value in either case, so the argument counts of the calls below hold without
// a character too.
void pushCharacter(lua_State* L, CClientCharBase* character) {
  if (character != nullptr)
    detail::pushObject(L, character->_objUnit);
  else
    lua_pushnil(L);
}

void pushPoint(lua_State* L, const Vector3f* point) {
  if (point != nullptr)
    luabind::object(L, *point).push(L);
  else
    lua_pushinteger(L, 0);
}

// The answer on top as an exact integer; any other value raises.
int32_t strictInteger(lua_State* L) {
  int32_t value = 0;
  // The type test comes first because Lua would also convert a numeric string. The last comparison
  // rejects fractions: 2.5 can't equal the integer taken from it.
  if (lua_type(L, -1) != LUA_TNUMBER || !detail::topToInteger(L, value) ||
      lua_tonumber(L, -1) != static_cast<lua_Number>(value))
    detail::raiseFailure(L);
  return value;
}

// "SKILLEFFECT.testNeedSelfCasting"(skill, level, caster, target or nil,
// held); false when missing, failing or not a boolean.
bool needsSelfCasting(const char* label, int32_t skill, int32_t level, CClientCharBase& caster,
                      CClientCharBase* target) {
  // Read here in C++ and passed as the fifth argument, so the script decides with the key state of
  // this moment.
  const bool held = CClientCharUser::selfCastHeld();
  return orvix::script::ScriptCallResult(label, false, [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "SKILLEFFECT", "testNeedSelfCasting")) return false;
    lua_pushinteger(L, skill);
    lua_pushinteger(L, level);
    pushCharacter(L, &caster);
    pushCharacter(L, target);
    lua_pushboolean(L, held);
    detail::protectedCall(L, 5);
    return detail::toBoolean(L);
  });
}

// "SKILLEFFECT.testSkillCondition"(target type, key word, skill, level,
// extra, caster, target or nil, point or 0[, true when the command asks at
// once]) as a strict integer; -1 when it is missing or fails.
int32_t skillCondition(const char* label, int32_t targetType, int32_t key, int32_t skill,
                       int32_t level, int32_t extra, CClientCharBase& caster,
                       CClientCharBase* target, const Vector3f* point, bool immediate) {
  // Callers treat 0 alone as permission, so the fallback of -1 means that a missing or failing
  // script blocks the skill.
  return orvix::script::ScriptCallResult(label, -1, [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "SKILLEFFECT", "testSkillCondition")) return -1;
    lua_pushinteger(L, targetType);
    lua_pushinteger(L, key);
    lua_pushinteger(L, skill);
    lua_pushinteger(L, level);
    lua_pushinteger(L, extra);
    pushCharacter(L, &caster);
    pushCharacter(L, target);
    pushPoint(L, point);
    if (immediate) lua_pushboolean(L, 1);
    // The count must match the pushes above: the ninth argument exists only for an immediate
    // command and is left out otherwise, not passed as false.
    detail::protectedCall(L, immediate ? 9 : 8);
    return strictInteger(L);
  });
}

}  // namespace

// A negative level is logged and dropped, because the cast to 8 bits would turn -1 into 255.
// Target type and key are cut to their low 8 bits as well, so a key of 300 would go out as 44.
void CClientCharUser::sendSkill(int32_t skill, int32_t level, int32_t targetType, int32_t key,
                                int32_t extra, CClientCharBase* target, const Vector3f* point) {
  if (level < 0) {
    orvix::kernel::LogError("[CClientCharUser::useSkill]: skill %d has the level %d, not sent\r\n",
                            skill, level);
    return;
  }
  sendUseSkill(static_cast<uint32_t>(skill), static_cast<uint8_t>(level),
               static_cast<uint8_t>(targetType), static_cast<uint8_t>(key),
               static_cast<uint32_t>(extra), target, point);
}

bool CClientCharUser::selfCastHeld() {
  CharKindPoints& points = charKindPoints();
  return points.isKeyPressed(kKeyF9) || points.isKeyPressed(kKeyF8);
}

// Routes a command by the skill's need of a target: sent now, aimed by an area selection, ignored
// or used as an ability. The result doesn't tell whether a request went out: a send at the current
// target returns false, while starting a selection returns true.
bool CClientCharUser::useSkill(int32_t skill, int32_t level, int32_t target, int32_t targetType,
                               int32_t key, int32_t extra) {
  CharKindPoints& points = charKindPoints();
  const int32_t need = points.getSkillNeedTarget(skill, level);
  // Nothing is sent here. The selection is handed the packed target type and key, the parameter
  // and the need, since the point isn't chosen yet.
  auto selectArea = [&] {
    points.beginRegionSelect(kSkillSelection, packedKey(targetType, key),
                             skillParameter(skill, level, targetType, extra),
                             static_cast<uint8_t>(target), kCasterUser, need);
  };
  auto selectIfAllowed = [&] {
    if (!points.skillConditionPasses(*this, skill, level)) return false;
    selectArea();
    return true;
  };
  switch (need) {
    // Three outcomes in order: cast on the user when the script asks for it, sent at the current
    // target when the condition gives 0, otherwise an area selection. This path does not ask
    // skillConditionPasses.
    case 1: {
      // The user is passed both as caster and as target, so the current target has no part in this
      // question.
      if (needsSelfCasting("[CClientCharUser::useSkill] SKILLEFFECT.testNeedSelfCasting", skill,
                           level, *this, this)) {
        sendSkill(skill, level, targetType, key, extra, this, nullptr);
        return true;
      }
      CClientCharBase* aim = getTargetObj();
      const bool ok =
          skillCondition("[CClientCharUser::useSkill] SKILLEFFECT.testSkillCondition", targetType,
                         key, skill, level, extra, *this, aim, nullptr, true) == 0;
      if (ok) {
        sendSkill(skill, level, targetType, key, extra, aim, nullptr);
        return false;
      }
      selectArea();
      return true;
    }
    case 2: return selectIfAllowed();
    case 5:
      // A second command while a ground selection runs ends that selection instead of starting
      // another. The test looks only at the mouse operation, not at which skill began it.
      if (points.mouseOperation() == kGroundSelection) {
        points.endRegionSelect();
        return true;
      }
      return selectIfAllowed();
    case 4:
    case 6: return false;
    default:
      // The argument order differs from useSkill: target type and key come before skill and level.
      // All are int32_t, so the compiler wouldn't notice a swap.
      return useSkillAsAbility(targetType, key, skill, level, extra, getTargetObj(), nullptr,
                               false);
  }
}

// Checks run from cheap to final: run-walling, coma, automatic use, self casting, condition. Only
// then is the request sent and the AI script told. True means a request was handed on, or for
// automatic use it is the AI script's own answer.
bool CClientCharUser::useSkillAsAbility(int32_t targetType, int32_t key, int32_t skill,
                                        int32_t level, int32_t extra, CClientCharBase* target,
                                        const Vector3f* point, bool quiet) {
  static constexpr const char* kLabel = "[CClientCharUser::useSkillAsAbility]";
  if (isRunWalling()) {
    charKindPoints().showStringHint("CAN_NOT_USESKILL_WHEN_RUNWALL", "");
    return false;
  }
  // A negative kind ends the use without a hint, even for a quiet call. In a coma only kind 7 gets
  // further.
  const int32_t kind = userDialogs().skillKind(skill, level);
  if (kind < 0) return false;
  if (kind != kUsableInComa && _bComa) return false;
  // Asked with the target as the caller gave it, before self casting can replace it below.
  const bool autoUse = orvix::script::ScriptCallResult(kLabel, false, [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "SKILLEFFECT", "isAutoUse")) return false;
    lua_pushinteger(L, targetType);
    lua_pushinteger(L, key);
    lua_pushinteger(L, skill);
    lua_pushinteger(L, level);
    pushCharacter(L, this);
    pushCharacter(L, target);
    pushPoint(L, point);
    detail::protectedCall(L, 7);
    return detail::toBoolean(L);
  });
  // An automatic skill goes to the AI script and nothing is sent from here. A quiet call skips
  // this branch and continues to the condition and the request, so such a skill can still be sent
  // that way.
  if (autoUse && !quiet) {
    return orvix::script::ScriptCallResult(
        "[CClientCharUser::useSkillAsAbility]:Ai.onUseAutoAttack", false, [&](lua_State* L) {
          if (!detail::pushGlobalFunction(L, "Ai", "onUseAutoAttack")) return false;
          pushCharacter(L, target);
          lua_pushinteger(L, skill);
          lua_pushinteger(L, level);
          lua_pushinteger(L, targetType);
          lua_pushinteger(L, key);
          detail::protectedCall(L, 5);
          return detail::toBoolean(L);
        });
  }
  // Has to come before the condition and the request, so that both, and the AI calls after them,
  // see the user as the target.
  if (needsSelfCasting(kLabel, skill, level, *this, target)) target = this;
  const int32_t result =
      skillCondition(kLabel, targetType, key, skill, level, extra, *this, target, point, false);
  // The level is tested here because sendSkill would drop a negative one silently for this caller;
  // the AI script would then be told of a use that never went out.
  if (result == 0 && level >= 0) {
    sendSkill(skill, level, targetType, key, extra, target, point);
    static constexpr const char* kUseLabel = "[CClientCharUser::useSkillAsAbility] Ai.onUseSkill";
    // Two separate calls, so a missing startAutoSkillOnUse returns from its own block only and
    // onUseSkill still runs. Both come after the request.
    orvix::script::ScriptCall(kUseLabel, [&](lua_State* L) {
      if (!detail::pushGlobalFunction(L, "Ai", "startAutoSkillOnUse")) return;
      lua_pushinteger(L, skill);
      lua_pushinteger(L, level);
      pushCharacter(L, target);
      lua_pushinteger(L, targetType);
      lua_pushinteger(L, key);
      detail::protectedCall(L, 5);
    });
    orvix::script::ScriptCall(kUseLabel, [&](lua_State* L) {
      if (!detail::pushGlobalFunction(L, "Ai", "onUseSkill")) return;
      lua_pushinteger(L, skill);
      lua_pushinteger(L, level);
      pushCharacter(L, target);
      detail::protectedCall(L, 3);
    });
    return true;
  }
  // The script gets the condition's code as its last argument: -1 when the condition is missing or
  // failed, and 0 when only a negative level stopped the use. Quiet calls fail without telling it.
  if (!quiet) {
    orvix::script::ScriptCall("[CClientCharUser::useSkillAsAbility]:Ai.onUseSkillFailed",
                              [&](lua_State* L) {
                                if (!detail::pushGlobalFunction(L, "Ai", "onUseSkillFailed"))
                                  return;
                                pushCharacter(L, target);
                                lua_pushinteger(L, skill);
                                lua_pushinteger(L, level);
                                lua_pushinteger(L, targetType);
                                lua_pushinteger(L, key);
                                lua_pushinteger(L, result);
                                detail::protectedCall(L, 6);
                              });
  }
  return false;
}

}  // namespace client::characters
