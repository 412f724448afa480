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

#include "script/lua_manager.h"
#include "script/script_call.h"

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

// CallDotted taking a number answer, as an integer, into out.
template <class... Args>
bool CallDottedNumber(const char* dotted, const char* label, int32_t& out, Args... args) {
  luabind::object result;
  if (!CallDotted(dotted, label, result, args...) || luabind::type(result) != LUA_TNUMBER)
    return false;
  out = ScriptInteger(luabind::object_cast<double>(result));
  return true;
}

// CallDotted taking a string answer into out.
template <class... Args>
bool CallDottedText(const char* dotted, const char* label, std::string& out, Args... args) {
  luabind::object result;
  if (!CallDotted(dotted, label, result, args...) || luabind::type(result) != LUA_TSTRING)
    return false;
  out = luabind::object_cast<std::string>(result);
  return true;
}

// CallDotted taking a boolean answer into out.
template <class... Args>
bool CallDottedBool(const char* dotted, const char* label, bool& out, Args... args) {
  luabind::object result;
  if (!CallDotted(dotted, label, result, args...) || luabind::type(result) != LUA_TBOOLEAN)
    return false;
  out = luabind::object_cast<bool>(result);
  return true;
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

// CallTableFunction taking a string answer into out; kind receives the
// answer's script type (LUA_TNONE when nothing ran).
template <class... Args>
bool callScriptText(const char* tableName, const char* functionName, const char* tableLabel,
                    const char* functionLabel, const char* callLabel, std::string& out, int& kind,
                    Args... args) {
  kind = LUA_TNONE;
  luabind::object result;
  if (!CallTableFunction(tableName, functionName, tableLabel, functionLabel, callLabel, result,
                         args...))
    return false;
  kind = luabind::type(result);
  if (kind != LUA_TSTRING) return false;
  out = luabind::object_cast<std::string>(result);
  return true;
}

}  // namespace cvdata
