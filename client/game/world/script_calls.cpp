/*
 * Puts script functions on the Lua stack and calls them under protection. A caller first pushes
 * the function, stops if that reports false, then pushes the arguments in order and ends with one
 * of the call functions, whose count must match what was pushed. callPushed and callForBoolean
 * both go through callPushedFor, where a script error turns into a C++ exception for the enclosing
 * ScriptCall. acceptUseJump shows the whole sequence.
 */
#include "script_calls.h"

#include <string>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_base.h"
#include "client/scripts/blacklist.h"
#include "client/scripts/cached_functions.h"
#include "client/scripts/table_function.h"
#include "script/script_call.h"

namespace cvgame::world {

void pushUnit(lua_State* L, const client::characters::CClientCharBase* character) {
  if (character != nullptr && character->_objUnit.is_valid())
    character->_objUnit.push(L);
  else
    lua_pushnil(L);
}

bool pushScriptFunction(lua_State* L, const char* dotted) {
  // A name on the cached list is decided by its reference alone: while that is unset or no
  // function the answer is false, with no lookup by table.
  if (client::scripts::cachedFunctionIndex(dotted) >= 0) {
    luabind::object& cached = client::scripts::cachedFunction(dotted);
    if (!cached.is_valid() || luabind::type(cached) != LUA_TFUNCTION) return false;
    cached.push(L);
    return true;
  }
  const std::string name(dotted);
  // Splits at the first dot: "Actor.acceptUseJump" gives "Actor" and "acceptUseJump".
  const size_t dot = name.find('.');
  return pushTableFunction(L, name.substr(0, dot).c_str(), name.substr(dot + 1).c_str());
}

bool pushTableFunction(lua_State* L, const char* table, const char* function) {
  return client::scripts::pushTableFunction(L, table, function);
}

bool pushGlobalFunction(lua_State* L, const char* name) {
  lua_getfield(L, LUA_GLOBALSINDEX, name);
  if (lua_isfunction(L, -1)) return true;
  lua_pop(L, 1);
  return false;
}

bool pushNestedFunction(lua_State* L, std::initializer_list<const char*> tables,
                        const char* function, bool self) {
  const int top = lua_gettop(L);
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  for (const char* table : tables) {
    lua_getfield(L, -1, table);
    // Drops the parent, so one table at most lies above top however deep the path goes.
    lua_remove(L, -2);
    if (!lua_istable(L, -1)) {
      lua_settop(L, top);
      return false;
    }
  }
  lua_getfield(L, -1, function);
  if (!lua_isfunction(L, -1)) {
    lua_settop(L, top);
    return false;
  }
  // Swaps the two: the function must lie below the table that becomes its first argument.
  lua_insert(L, -2);
  if (!self) lua_pop(L, 1);
  return true;
}

bool pushActorMethod(lua_State* L, const client::characters::CClientCharBase& character,
                     const char* method) {
  if (!character._objActor.is_valid()) return false;
  character._objActor.push(L);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  lua_getfield(L, -1, method);
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 2);
    return false;
  }
  lua_insert(L, -2);
  return true;
}

void callPushed(lua_State* L, int nargs) { callPushedFor(L, nargs, 0); }

void callPushedFor(lua_State* L, int nargs, int nresults) {
  if (lua_pcall(L, nargs, nresults, 0) != 0) throw luabind::error(L);
}

bool callForBoolean(lua_State* L, int nargs) {
  callPushedFor(L, nargs, 1);
  // By Lua's rule only nil and false are false, so a returned 0 counts as true.
  return lua_toboolean(L, -1) != 0;
}

bool isBlacklisted(const std::string& name, const char* label) {
  return client::scripts::IsBlacklisted(name.c_str(), label);
}

void acceptUseJump(const client::characters::CClientCharBase& character, uint32_t ability,
                   uint32_t first, uint32_t second, const float (&at)[3]) {
  orvix::script::ScriptCall("[CGame::onAbilityUseJump] Actor.acceptUseJump", [&](lua_State* L) {
    if (!pushScriptFunction(L, "Actor.acceptUseJump")) return;
    pushUnit(L, &character);
    for (double number :
         {static_cast<double>(ability), static_cast<double>(first), static_cast<double>(second),
          static_cast<double>(at[0]), static_cast<double>(at[1]), static_cast<double>(at[2])})
      lua_pushnumber(L, number);
    // Seven: the unit, or the nil in its place, and the six numbers.
    callPushed(L, 7);
  });
}

}  // namespace cvgame::world
