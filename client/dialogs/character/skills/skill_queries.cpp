// The skill book's questions to the scripts: the race skills, the target
// a skill needs, the descriptions, the user's skill condition, the
// scripts' say on a skill dropped on the action bar and the
// soul-equipment talents. Each answers its default when the scripts have
// no answer of the expected type.
#include <luabind/luabind.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "character/equip/equip_services.h"
#include "client/characters/client_char_base.h"
#include "client/dialogs/character/skill_book.h"
#include "client/game/world/game.h"
#include "script/lua_manager.h"
#include "skill_script_answers.h"

namespace client::dialogs {
namespace {

using client::characters::CClientCharBase;
using skill_scripts::passing;

constexpr int32_t kNoRaceSkills = 0;
constexpr int32_t kNoSkill = 0;
// The target-need kind of a skill the scripts say nothing about.
constexpr int32_t kDefaultTargetNeed = 3;
constexpr int32_t kNoTalent = -1;

// The value, or nil for a handle that holds none.
luabind::object orNil(const luabind::object& value) {
  return value.is_valid() ? value : LuaManager::getInstance()->emptyValue();
}

// A call of an "ItemManager" function with the local player's script
// object (nil without a player) before the arguments.
template <class... Args>
skill_scripts::Call passingUser(const Args&... arguments) {
  return [=](const luabind::object& callee, lua_State* L) -> luabind::object {
    return luabind::call_function<luabind::object>(
        callee, orNil(equip_services::UserScriptObject(L)), arguments...);
  };
}

// The character's script object, nil without a character.
luabind::object scriptObjectOf(const CClientCharBase* character) {
  return character != nullptr ? orNil(character->_objUnit) : orNil(luabind::object());
}

}  // namespace

int32_t CDlgSkill::getRaceSkillCount(int32_t race) {
  return skill_scripts::askWhole("CDlgSkill::getRaceSkillCount", "SkillManager",
                                 "getRaceSkillCount", passing(race))
      .value_or(kNoRaceSkills);
}

int32_t CDlgSkill::getRaceSkillID(int32_t race, int32_t index) {
  return skill_scripts::askWhole("CDlgSkill::getRaceSkillID", "SkillManager", "getRaceSkillID",
                                 passing(race, index))
      .value_or(kNoSkill);
}

int32_t CDlgSkill::getCondition_TargetNeed(uint16_t id, uint8_t level) {
  return skill_scripts::askWhole("CDlgSkill::getCondition_TargetNeed", "SKILLEFFECT",
                                 "getSkillNeedTarget", passing(int32_t{id}, int32_t{level}))
      .value_or(kDefaultTargetNeed);
}

std::string CDlgSkill::createInfoInLua(uint16_t id, uint8_t level, int32_t descriptionMode) {
  return skill_scripts::askText("CDlgSkill::createInfoInLua", "SKILLEFFECT", "makeDesc",
                                passing(int32_t{id}, int32_t{level}, descriptionMode))
      .value_or(std::string());
}

std::string CDlgSkill::getSkillDesc(uint16_t id, uint8_t level) {
  std::optional<std::string> text =
      skill_scripts::askText("CDlgSkill::getSkillDesc", "SKILLCFG", "getSkillDescribetionInLua",
                             passing(int32_t{id}, int32_t{level}));
  if (text) return *text;
  return GetSkillInfoClient(id, level)->_sDesc;
}

bool CDlgSkill::testUserSkillCondition(CClientCharBase* character, int32_t a, int32_t b,
                                       uint16_t id, uint8_t level, int32_t e) {
  const skill_scripts::Call call = [=](const luabind::object& callee,
                                       lua_State*) -> luabind::object {
    return luabind::call_function<luabind::object>(callee, a, b, int32_t{id}, int32_t{level}, e,
                                                   scriptObjectOf(character), 0, 0);
  };
  return skill_scripts::askFlag("CDlgSkill::testUserSkillCondition", "SKILLEFFECT",
                                "testUserSkillCondition", call)
      .value_or(false);
}

bool CDlgSkill::startAddSkillPro(int32_t a, int32_t b, int32_t c) {
  const bool started = skill_scripts::askFlag("CDlgSkill::startAddSkillPro", "SkillManager",
                                              "startAddSkillPro", passing(a, b, c))
                           .value_or(false);
  if (!started) return false;
  if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->SetMouseOperation(0, false);
  return true;
}

int32_t CDlgSkill::hasSkillOnSoulEquipIgnoreLevel(uint8_t origin, uint16_t id) {
  return skill_scripts::askWhole("CDlgSkill::hasSkillOnSoulEquipIgnoreLevel", "ItemManager",
                                 "getTalentLevelBySkillID",
                                 passingUser(int32_t{id}, int32_t{origin}))
      .value_or(kNoTalent);
}

bool CDlgSkill::isSoulSkillActived(uint8_t origin, uint16_t id) {
  return skill_scripts::askFlag("CDlgSkill::isSoulSkillActived", "ItemManager", "isSoulSkillActive",
                                passingUser(int32_t{id}, int32_t{origin}))
      .value_or(false);
}

bool CDlgSkill::hasSameSkillOnSoulEquip(int32_t a, int32_t b, int32_t c) {
  return skill_scripts::askFlag("CDlgSkill::hasSameSkillOnSoulEquip", "ItemManager",
                                "hasSameSkillOnSoulEquip", passingUser(a, b, c))
      .value_or(false);
}

}  // namespace client::dialogs
