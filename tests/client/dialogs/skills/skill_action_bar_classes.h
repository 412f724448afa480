#pragma once
// The skill and action-bar list registered in the manager's current state,
// on a game-logic "SkillInfo" with the two fields these tests read when no
// part of the program has put the library's own class there.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/dialogs/character/skill_action_bar_script.h"
#include "script/lua_manager.h"
#include "zephrin/skill_info.h"

namespace client::dialogs::test {

inline int SkillRecordId(const zephrin::SkillInfo& record) { return record._wID; }
inline int SkillRecordLevel(const zephrin::SkillInfo& record) { return record._cLevel; }

// Once per state: the list itself registers only once.
inline void RegisterSkillActionBarClasses() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (luabind::type(luabind::globals(L)["SkillInfo"]) == LUA_TNIL)
    luabind::module(L)[luabind::class_<zephrin::SkillInfo>("SkillInfo")
                           .property("_wID", &SkillRecordId)
                           .property("_cLevel", &SkillRecordLevel)];
  regSkillActionBarLua();
}

}  // namespace client::dialogs::test
