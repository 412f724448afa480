// The extra use conditions of a skill: the pairs of condition kind and
// value that the scripts keep in "SkillManager.SkillExtraLuaInfo[id]",
// and the test of one condition. The book tests the player's HP (1), the
// target's HP (12) and the target's type (14) itself and hands the script
// conditions (30) to the quest log; every other kind passes. Which kinds
// are tested depends on the side of the test: before the skill starts (1)
// the user's kinds 1 to 4, against a chosen target (2) all the others.
#include <luabind/luabind.hpp>

#include <cstdint>
#include <string>

#include "client/characters/client_char_base.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/dialog_neighbours.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "skill_script_answers.h"
#include "zephrin/game_records.h"

namespace client::dialogs {
namespace {

using client::characters::CClientCharBase;

// The pairs "condition<n>" and "conditionvalue<n>" run from 1 to 9.
constexpr int kConditionPairs = 9;

enum ConditionKind : uint8_t {
  kUserHP = 1,
  kLastUserKind = 4,
  kTargetHP = 12,
  kTargetType = 14,
  kScriptCondition = 30,
};
enum Side : int32_t { kUserSide = 1, kTargetSide = 2 };
enum HPScope : int32_t { kTestHP = 1, kSkipHP = 2 };
// The script constants of the character kinds the tests tell apart.
enum TargetKind : int32_t { kPlayer = 0, kUser = 1, kMonster = 5, kLansquenet = 6 };

bool isUserKind(uint8_t kind) { return kind >= kUserHP && kind <= kLastUserKind; }

// Whether the side tests the kind: the user side only the user's kinds,
// the target side only the others, any other side all; the script
// condition always.
bool isTested(uint8_t kind, int32_t side) {
  if (kind == kScriptCondition) return true;
  if (side == kUserSide) return isUserKind(kind);
  if (side == kTargetSide) return !isUserKind(kind);
  return true;
}

template <class... Args>
void hintIf(bool show, const char* key, const Args&... args) {
  if (show) cvdata::StringRes::instance().ShowHintM(key, args...);
}

// The player's HP from the equipment dialog's user record; false, with
// the test's line, without the record.
bool userHP(const char* tag, int32_t& hp) {
  CDlgEquip* equip = CDlgEquip::existing();
  const zephrin::PlayerData* record = equip != nullptr ? equip->getUserProperty() : nullptr;
  if (record == nullptr) {
    orvix::kernel::LogError("[CDlgSkill::%s]: user record is null! \r\n", tag);
    return false;
  }
  hp = record->nHP;
  return true;
}

bool testUserHP(int32_t value, bool show, int32_t hpScope) {
  if (hpScope == kSkipHP) return true;
  if (hpScope != kTestHP) return false;
  int32_t hp = 0;
  if (!userHP("testCondition_HP", hp)) return false;
  if (hp <= value) return true;
  hintIf(show, "STRING_SKILL_NEED_HP", value);
  return false;
}

bool testTargetHP(int32_t value, bool show, int32_t targetKind, CClientCharBase* target) {
  constexpr const char* kTag = "testCondition_Target_HP";
  if (target == nullptr) {
    orvix::kernel::LogError("[CDlgSkill::%s]: pTarget is NULL! \r\n", kTag);
    return false;
  }
  int32_t hp = 0;
  if (targetKind == kPlayer) {
    if (!userHP(kTag, hp)) return false;
  } else if (targetKind == kUser || targetKind == kMonster) {
    hp = target->getHP();
  } else {
    return true;
  }
  if (hp <= value) return true;
  hintIf(show, "STRING_SKILL_NEED_TARGETHP", value);
  return false;
}

bool testTargetType(int32_t value, bool show, int32_t targetKind, const CClientCharBase* target) {
  if (target == nullptr) {
    orvix::kernel::LogError("[CDlgSkill::testCondition_Target_Type]: pTarget is NULL! \r\n");
    return false;
  }
  int32_t needed = 0;
  switch (targetKind) {
    case kLansquenet: needed = 0; break;
    case kMonster: needed = 2; break;
    case kUser: needed = 1; break;
    default: return true;
  }
  if (value == needed) return true;
  hintIf(show, "STRING_SKILL_NEED_TYPE");
  return false;
}

// The skill's entry of "SkillManager.SkillExtraLuaInfo"; nil unless every
// step is a table.
luabind::object extraConditions(lua_State* L, uint16_t id) {
  LuaManager& manager = *LuaManager::getInstance();
  const luabind::object skills = skill_scripts::field(L, manager.getGlobals(), "SkillManager");
  if (luabind::type(skills) != LUA_TTABLE) return manager.emptyValue();
  const luabind::object info = skill_scripts::field(L, skills, "SkillExtraLuaInfo");
  if (luabind::type(info) != LUA_TTABLE) return manager.emptyValue();
  return skill_scripts::field(L, info, int32_t{id});
}

// Pair n of the entry; false when either field is missing, no number or
// no value of its field (the list ends there).
bool readPair(lua_State* L, const luabind::object& entry, int n, uint8_t& kind, int32_t& value) {
  constexpr const char* kLabel = "CDlgSkill::testConditionBySkillID";
  const std::string suffix = std::to_string(n);
  const luabind::object kindField = skill_scripts::field(L, entry, ("condition" + suffix).c_str());
  const luabind::object valueField =
      skill_scripts::field(L, entry, ("conditionvalue" + suffix).c_str());
  int64_t wholeKind = 0;
  int64_t wholeValue = 0;
  if (!skill_scripts::readWhole(kindField, 0, UINT8_MAX, kLabel, wholeKind) ||
      !skill_scripts::readWhole(valueField, INT32_MIN, INT32_MAX, kLabel, wholeValue))
    return false;
  kind = static_cast<uint8_t>(wholeKind);
  value = static_cast<int32_t>(wholeValue);
  return true;
}

}  // namespace

bool CDlgSkill::testConditionBySkillID(uint16_t id, uint8_t, bool show, int32_t side,
                                       int32_t hpScope, int32_t targetKind, CClientCharBase* target,
                                       int32_t extra) {
  return orvix::script::ScriptCallResult(
      "CDlgSkill::testConditionBySkillID", true, [&](lua_State* L) {
        const luabind::object entry = extraConditions(L, id);
        if (luabind::type(entry) != LUA_TTABLE) return true;
        for (int n = 1; n <= kConditionPairs; ++n) {
          uint8_t kind = 0;
          int32_t value = 0;
          if (!readPair(L, entry, n, kind, value)) return true;
          if (!testCondition(kind, value, show, side, hpScope, targetKind, target, extra))
            return false;
        }
        return true;
      });
}

bool CDlgSkill::testCondition(uint8_t kind, int32_t value, bool show, int32_t side, int32_t hpScope,
                              int32_t targetKind, CClientCharBase* target, int32_t extra) {
  if (!isTested(kind, side)) return true;
  switch (kind) {
    case kUserHP: return testUserHP(value, show, hpScope);
    case kTargetHP: return testTargetHP(value, show, targetKind, target);
    case kTargetType: return testTargetType(value, show, targetKind, target);
    case kScriptCondition:
      return Neighbours().questSkillDoCheck(value, show, side, hpScope, targetKind, target, extra);
    default: return true;
  }
}

}  // namespace client::dialogs
