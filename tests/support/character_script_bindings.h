#pragma once
// The script classes that characters reach the scripts with (the math
// types, the kernel's "MPID", "ActorLua", the character classes and the
// NPC classes), registered once on the script manager's main state for the
// whole program; the state.
#include <lua.h>

#include "client/characters/actor_lua_script.h"
#include "client/characters/character_script.h"
#include "script/kernel_script.h"
#include "script/lua_manager.h"
#include "script/math_script.h"

namespace orvix::test {

inline lua_State* RegisterCharacterScriptBindings() {
  static lua_State* const state = [] {
    lua_State* L = LuaManager::getInstance()->getMainState();
    orvix::script::regMathTypes(L);
    orvix::script::regKernelFunctions(L);
    client::characters::regActorLua();
    client::characters::regCharacterLua();
    client::characters::regClientNPCLua();
    return L;
  }();
  return state;
}

}  // namespace orvix::test
