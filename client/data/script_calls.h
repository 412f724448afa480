#pragma once
// How the data tables ask the scripts: a function of a global table, or a
// function reached by a dotted name from the globals, called in a script
// call scope (floating-point guard, stack top restored, failures logged
// with the caller's label). Only the answer of the expected script type is
// taken; anything else leaves the caller's neutral value.
#include <luabind/luabind.hpp>

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "script/lua_manager.h"
#include "script/script_call.h"
#include "script_names.h"

namespace cvdata {

// The value at a dotted name ("Table.sub.function") of the globals; when a
// step before the last is not a table, that step's value (never a table).
inline luabind::object DottedValue(const char* dotted) {
  LuaManager* manager = LuaManager::getInstance();
  luabind::object value = manager->getGlobals();
  const std::string name = dotted != nullptr ? dotted : "";
  size_t start = 0;
  while (true) {
    const size_t dot = name.find('.', start);
    if (luabind::type(value) != LUA_TTABLE) return value;
    value = value[name.substr(start, dot == std::string::npos ? std::string::npos : dot - start)];
    if (dot == std::string::npos) return value;
    start = dot + 1;
  }
}

// A script number as a 32-bit integer: truncated toward zero, held to the
// 32-bit range, and 0 for a NaN.
inline int32_t ScriptInteger(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Calls the function at the dotted name; its answer lands in result. A
// name that is not a function is not called and answers false.
template <class... Args>
bool CallDotted(const char* dotted, const char* label, luabind::object& result, Args... args) {
  return orvix::script::ScriptCallResult(label, false, [&](lua_State*) -> bool {
    const luabind::object function = DottedValue(dotted);
    if (luabind::type(function) != LUA_TFUNCTION) return false;
    result = luabind::call_function<luabind::object>(function, args...);
    return true;
  });
}

// Values pushed as call arguments.
inline void PushArgument(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
template <class T>
requires std::is_arithmetic_v<T>
void PushArgument(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
inline void PushArgument(lua_State* L, const std::string& value) {
  lua_pushlstring(L, value.data(), value.size());
}
inline void PushArgument(lua_State* L, const luabind::object& value) { value.push(L); }
// An object of a class the scripts know, const or not (nil for null).
template <class T>
requires std::is_class_v<T>
void PushArgument(lua_State* L, T* value) {
  if (value == nullptr)
    lua_pushnil(L);
  else
    luabind::object(L, value).push(L);
}

// Calls the function at the dotted name on the stack, without making
// script objects, and leaves its one answer on top; false, with nothing
// called, when the name is not a function. A script error raises
// luabind::error with its message on top, as luabind's own calls do.
template <class... Args>
bool CallDottedOnStack(lua_State* L, const char* dotted, Args... args) {
  if (!PushDottedValue(L, dotted) || !lua_isfunction(L, -1)) return false;
  (PushArgument(L, args), ...);
  if (lua_pcall(L, static_cast<int>(sizeof...(Args)), 1, 0) != 0) throw luabind::error(L);
  return true;
}

// The dotted call taking a number answer, as an integer, into out.
template <class... Args>
bool CallDottedNumber(const char* dotted, const char* label, int32_t& out, Args... args) {
  return orvix::script::ScriptCallResult(label, false, [&](lua_State* L) -> bool {
    if (!CallDottedOnStack(L, dotted, args...) || lua_type(L, -1) != LUA_TNUMBER) return false;
    out = ScriptInteger(lua_tonumber(L, -1));
    return true;
  });
}

// The dotted call taking a string answer into out.
template <class... Args>
bool CallDottedText(const char* dotted, const char* label, std::string& out, Args... args) {
  return orvix::script::ScriptCallResult(label, false, [&](lua_State* L) -> bool {
    if (!CallDottedOnStack(L, dotted, args...) || lua_type(L, -1) != LUA_TSTRING) return false;
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    out.assign(text, length);
    return true;
  });
}

// The dotted call taking a boolean answer into out.
template <class... Args>
bool CallDottedBool(const char* dotted, const char* label, bool& out, Args... args) {
  return orvix::script::ScriptCallResult(label, false, [&](lua_State* L) -> bool {
    if (!CallDottedOnStack(L, dotted, args...) || lua_type(L, -1) != LUA_TBOOLEAN) return false;
    out = lua_toboolean(L, -1) != 0;
    return true;
  });
}

// Looks up table.function of the globals and calls it with the arguments;
// the answer lands in result. Missing values are logged by the script
// manager's type check with the labels given and a failed call with
// callLabel; false when nothing was answered.
template <class... Args>
bool CallTableFunction(const char* tableName, const char* functionName, const char* tableLabel,
                       const char* functionLabel, const char* callLabel, luabind::object& result,
                       Args... args) {
  return orvix::script::ScriptCallResult(callLabel, false, [&](lua_State*) -> bool {
    LuaManager* manager = LuaManager::getInstance();
    const luabind::object table = manager->getGlobals()[tableName];
    if (!manager->checkObjType(table, LUA_TTABLE, true, tableLabel)) return false;
    const luabind::object function = table[functionName];
    if (!manager->checkObjType(function, LUA_TFUNCTION, true, functionLabel)) return false;
    result = luabind::call_function<luabind::object>(function, args...);
    return true;
  });
}

// Pushes table.function of the globals for a call; false, with the script
// manager's type check logging the value that is missing under its label,
// when either is not there. Nothing is made into a script object unless
// the check fails.
inline bool PushTableFunction(lua_State* L, const char* tableName, const char* functionName,
                              const char* tableLabel, const char* functionLabel) {
  LuaManager* manager = LuaManager::getInstance();
  PushNamedField(L, LUA_GLOBALSINDEX, tableName);
  if (!lua_istable(L, -1)) {
    manager->checkObjType(luabind::object(luabind::from_stack(L, -1)), LUA_TTABLE, true,
                          tableLabel);
    return false;
  }
  PushNamedField(L, -1, functionName);
  if (!lua_isfunction(L, -1)) {
    manager->checkObjType(luabind::object(luabind::from_stack(L, -1)), LUA_TFUNCTION, true,
                          functionLabel);
    return false;
  }
  return true;
}

// CallTableFunction taking a string answer into out; kind receives the
// answer's script type (LUA_TNONE when nothing ran).
template <class... Args>
bool callScriptText(const char* tableName, const char* functionName, const char* tableLabel,
                    const char* functionLabel, const char* callLabel, std::string& out, int& kind,
                    Args... args) {
  kind = LUA_TNONE;
  return orvix::script::ScriptCallResult(callLabel, false, [&](lua_State* L) -> bool {
    if (!PushTableFunction(L, tableName, functionName, tableLabel, functionLabel)) return false;
    (PushArgument(L, args), ...);
    if (lua_pcall(L, static_cast<int>(sizeof...(Args)), 1, 0) != 0) throw luabind::error(L);
    kind = lua_type(L, -1);
    if (kind != LUA_TSTRING) return false;
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    out.assign(text, length);
    return true;
  });
}

}  // namespace cvdata
