/*
 * Exposes three functions to Lua that pass their arguments on to the shared LuaAbilityCommon. They
 * are registered without a module name, so scripts call them as globals, and regAbilityLua has to
 * run on the main state before any script does.
 */
#include <luabind/luabind.hpp>

#include "script/lua_manager.h"
#include "zephrin/ability_cache.h"

namespace zephrin {
namespace {

void setAbilityLuaType(const char* kindName, int32_t code) {
  LuaAbilityCommon::getInstance().setAbilityLuaType(kindName, code);
}
void setAbilityCache(int32_t abilityId, int32_t code) {
  LuaAbilityCommon::getInstance().setAbilityCache(abilityId, code);
}
void renewActionObj() { LuaAbilityCommon::getInstance().renewActionObj(); }

}  // namespace

void regAbilityLua() {
  luabind::module(LuaManager::getInstance()
                      ->getMainState())[luabind::def("setAbilityLuaType", &setAbilityLuaType),
                                        luabind::def("setAbilityCache", &setAbilityCache),
                                        luabind::def("renewActionObj", &renewActionObj)];
}

}  // namespace zephrin
