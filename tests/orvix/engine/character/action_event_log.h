#pragma once
// A Lua callback recorder for action events: the global function "record"
// keeps each event as "type id time duration" (two decimals) in the global
// table "events".
#include <gtest/gtest.h>
#include <lua.h>

#include <string>

#include "orvix/engine/character/icharacter.h"
#include "script/lua_manager.h"
#include "script/object_script.h"

namespace orvix::test {

inline void RunLua(const std::string& text) {
  ASSERT_TRUE(LuaManager::getInstance()->DoString(text.c_str())) << text;
}

// Registers the object and character script classes once and empties the
// event list.
inline void InstallEventRecorder() {
  static bool registered = [] {
    lua_State* L = LuaManager::getInstance()->getMainState();
    orvix::script::regObjectScript(L);
    orvix::engine::RegisterCharacterScripts(L);
    return true;
  }();
  (void)registered;
  RunLua(
      "events = {}\n"
      "function record(t, id, time, duration)\n"
      "  events[#events + 1] = string.format('%d %d %.2f %.2f', t, id, time, duration)\n"
      "end\n");
}

// The recorded events joined by "; ", emptied.
inline std::string TakeEvents() {
  RunLua("probe = table.concat(events, '; ')\nevents = {}");
  lua_State* L = LuaManager::getInstance()->getMainState();
  lua_getglobal(L, "probe");
  std::string text = lua_tostring(L, -1);
  lua_pop(L, 1);
  return text;
}

}  // namespace orvix::test
