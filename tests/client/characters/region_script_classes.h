#pragma once
// The script classes of the game and client regions ("CServerRegion",
// "ClientRegion"), bound once per process into the manager's main state,
// and a map's region tree read from a region file's text.
#include <gtest/gtest.h>
#include <lua.h>
#include <tinyxml.h>

#include <luabind/luabind.hpp>

#include "client/data/maps/client_region.h"
#include "client/data/maps/map_info.h"
#include "script/lua_manager.h"
#include "zephrin/region_script.h"

namespace cvchars::test {

inline void RegisterRegionScriptClasses() {
  static const bool registered = [] {
    lua_State* state = LuaManager::getInstance()->getMainState();
    if (luabind::type(luabind::globals(state)["CServerRegion"]) == LUA_TNIL)
      zephrin::registerRegionScript(state);
    zephrin::regClientRegionLua();
    return true;
  }();
  (void)registered;
}

// Reads the text's regions into the map's tree; a test fails when it does
// not load.
inline void LoadRegions(cvdata::MapInfo& map, const char* text) {
  TiXmlDocument document;
  document.Parse(text);
  ASSERT_TRUE(map.regions.initRegions(document.RootElement()));
}

}  // namespace cvchars::test
