#pragma once
// The script classes of the regions ("CServerRegion" and the client
// region), registered once in the main script state for the tests that
// build region trees.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/data/maps/client_region.h"
#include "script/lua_manager.h"
#include "zephrin/region_script.h"

namespace cvchars::test {

inline void registerRegionScriptsOnce() {
  static const bool registered = [] {
    lua_State* state = LuaManager::getInstance()->getMainState();
    if (luabind::type(luabind::globals(state)["CServerRegion"]) == LUA_TNIL)
      zephrin::registerRegionScript(state);
    zephrin::regClientRegionLua();
    return true;
  }();
  (void)registered;
}

}  // namespace cvchars::test
