// The skill requests and questions of the game object: the skill-on-target
// request from the area selection, and the cool-down groups and remaining
// cool-down that the action bar asks the scripts for.
#include <lua.h>

#include <cmath>
#include <cstdint>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/game/messages/skill_messages.h"
#include "client/game/world/game.h"
#include "script/script_call.h"
#include "script_calls.h"

namespace cvgame::world {

using client::characters::CClientCharBase;
using namespace client::characters;

namespace {

// The target-rule flags of a skill.
constexpr uint8_t kRulePlayers = 0x02;
constexpr uint8_t kRulePets = 0x04;
constexpr uint8_t kRuleMonsters = 0x80;

// The request's target kind by character type: 0 the user or a kind
// without a check, 1 a player, 2 an NPC or monster, 5 a pet or
// lansquenet; the hint of a refusal, null when allowed.
struct TargetKind {
  uint8_t kind = 0;
  const char* refusal = nullptr;
};
TargetKind targetKindOf(const CClientCharBase* target, uint8_t rules) {
  if (target == nullptr) return {};
  switch (target->GetCharType()) {
    case CHARTYPE_PLAYER:
    case CHARTYPE_USER:
      return {static_cast<uint8_t>(target->GetCharType() == CHARTYPE_PLAYER ? 1 : 0),
              (rules & kRulePlayers) != 0 ? nullptr : "TARGET_NO_PLAYER"};
    case CHARTYPE_PET:
    case CHARTYPE_LANSQUENET: return {5, (rules & kRulePets) != 0 ? nullptr : "TARGET_NO_PET"};
    case CHARTYPE_NPC:
    case CHARTYPE_MONSTER: return {2, (rules & kRuleMonsters) != 0 ? nullptr : "TARGET_NO_MONSTER"};
    default: return {};
  }
}

// A script number as a whole number cut toward zero; 0 for anything else.
int32_t wholeNumber(lua_State* L) {
  if (lua_type(L, -1) != LUA_TNUMBER) return 0;
  const double value = lua_tonumber(L, -1);
  if (!std::isfinite(value) || value <= -2147483649.0 || value >= 2147483648.0) return 0;
  return static_cast<int32_t>(value);
}

// The dotted function with the arguments pushed by push, its number
// result cut to a whole number.
template <class Push>
int32_t askCooldownGroup(const char* dotted, const char* label, int nargs, Push push) {
  return orvix::script::ScriptCallResult(label, int32_t{0}, [&](lua_State* L) -> int32_t {
    if (!pushScriptFunction(L, dotted)) return 0;
    push(L);
    if (lua_pcall(L, nargs, 1, 0) != 0) throw luabind::error(L);
    return wholeNumber(L);
  });
}

}  // namespace

bool CGame::requestSkillOnTarget(CClientCharBase* target, uint8_t petSlot) {
  const TargetKind kind = targetKindOf(target, m_regionSelection.targetRules);
  if (kind.refusal != nullptr) {
    if (services_.showHint)
      services_.showHint(kind.refusal);
    else
      cvdata::StringRes::instance().ShowHint(kind.refusal);
    return false;
  }
  if (services_.points == nullptr) return false;
  GamePoint& dialogs = services_.points->dialogs;
  // The skill book's entry at the selection's index (its key, 0 for
  // none), then its record.
  const uint8_t index = static_cast<uint8_t>(m_regionSelection.sourceValue & 0xFF);
  const int64_t key = dialogs.call("CDlgSkill", "getSkill", index);
  if (key == 0 || dialogs.call("CDlgSkill", "hasRecord", key) == 0) return false;
  const auto skillId = static_cast<uint16_t>(key >> 8 & 0xFFFF);
  const auto skillLevel = static_cast<uint8_t>(key & 0xFF);
  const bool usable =
      services_.skillUseTest
          ? services_.skillUseTest(skillId, skillLevel, kind.kind, target)
          : dialogs.call("CDlgSkill", "useTest", static_cast<int64_t>(kind.kind) << 40 | key) != 0;
  if (!usable) return false;
  cvgame::msg::SkillOnTarget request;
  request.skillIndex = index;
  request.level = static_cast<uint8_t>(m_regionSelection.skillKey & 0xFF);
  request.targetKind = kind.kind;
  if (target != nullptr) {
    request.target.words[0] = target->MPID.key;
    request.target.words[1] = target->MPID.index;
  }
  request.petSlot = petSlot;
  request.casterKind = m_regionSelection.casterKind;
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  sendRequest(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return true;
}

int32_t CGame::getSkillCDID(uint16_t skillId, uint8_t level, CClientCharBase* character) {
  return askCooldownGroup("SKILLEFFECT.getSkillCDID", "CGame::getSkillCDID", 3, [&](lua_State* L) {
    lua_pushinteger(L, skillId);
    lua_pushinteger(L, level);
    pushUnit(L, character);
  });
}

int32_t CGame::getSkillGCDID(uint16_t skillId, uint8_t level) {
  return askCooldownGroup("SKILLEFFECT.getSkillGCDID", "CGame::getSkillGCDID", 2,
                          [&](lua_State* L) {
                            lua_pushinteger(L, skillId);
                            lua_pushinteger(L, level);
                          });
}

double CGame::getCDRemain(int32_t cooldownId) {
  if (m_pUser == nullptr) return 0.0;
  return orvix::script::ScriptCallResult("CGame::getCDRemain", 0.0, [&](lua_State* L) -> double {
    luabind::object record = m_pUser->getCDManagerValue(cooldownId);
    if (luabind::type(record) != LUA_TTABLE) return 0.0;
    record.push(L);
    lua_getfield(L, -1, "check");
    if (!lua_isfunction(L, -1)) return 0.0;
    lua_insert(L, -2);
    if (lua_pcall(L, 1, 1, 0) != 0) throw luabind::error(L);
    if (lua_type(L, -1) != LUA_TNUMBER) return 0.0;
    const double remain = lua_tonumber(L, -1);
    return std::isfinite(remain) ? remain : 0.0;
  });
}

}  // namespace cvgame::world
