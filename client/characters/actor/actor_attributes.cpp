// ActorLua's attributes by name: reads and changes through the global
// "Attribute" table and the change notifications through "CallBack", each
// with the character's own script value. They run under the script-call
// scope like every other call into the scripts, so a script error, or a
// "CallBack" that is not a table, is logged as a failed call instead of
// leaving the client.
#include <lua.h>

#include "actor_call.h"
#include "client/characters/actor_lua.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "zephrin/lua_enum.h"

namespace client::characters {
namespace {

using orvix::kernel::LogError;
using orvix::script::ScriptCall;

// The attribute type's number; 0 (with the operation's line) when the
// enumeration lacks the name.
int32_t attributeType(const char* operation, const char* typeName) {
  const int32_t type = typeName != nullptr ? zephrin::attributeTypeEnum().getEnum(typeName) : 0;
  if (type == 0)
    LogError(
        "[dallow-ActorLua-Attribute-]:%s,sAtrTypeName=%s is not index of  "
        "Attribute.ENUM_ATTRIBUTE_TYPE in LUA\t\n",
        operation, typeName != nullptr ? typeName : "");
  return type;
}

// Pushes Attribute[function]; false (stack as found, the operation's line
// written) when "Attribute" is not a table or the value not a function.
bool pushAttributeFunction(lua_State* L, const char* operation, const char* function,
                           const char* missingFunctionLine) {
  lua_getglobal(L, "Attribute");
  if (lua_type(L, -1) != LUA_TTABLE) {
    lua_pop(L, 1);
    LogError("[dallow-ActorLua-Attribute-]:%s,_objActor._tAttribute is not a table in LUA\t\n",
             operation);
    return false;
  }
  lua_getfield(L, -1, function);
  lua_remove(L, -2);
  if (lua_type(L, -1) != LUA_TFUNCTION) {
    lua_pop(L, 1);
    LogError(missingFunctionLine, operation, function);
    return false;
  }
  return true;
}

constexpr const char* kNotFunctionLine =
    "[dallow-ActorLua-Attribute-]:%s,%s is not function in lua\t\n";
constexpr const char* kNotAFunctionLine =
    "[dallow-ActorLua-Attribute-]:%s,%s is not a function in LUA\t\n";

// Calls Attribute[function](unit, type, key, value) for a writer; the label
// is "ActorLua::" and the operation's name.
void writeAttribute(const luabind::object& unit, const char* label, const char* function,
                    const char* typeName, const char* key, double value) {
  const char* operation = label + sizeof("ActorLua::") - 1;
  const int32_t type = attributeType(operation, typeName);
  if (type == 0) return;
  ScriptCall(label, [&](lua_State* L) {
    if (!pushAttributeFunction(L, operation, function, kNotAFunctionLine)) return;
    detail::pushObject(L, unit);
    lua_pushnumber(L, type);
    lua_pushstring(L, key);
    lua_pushnumber(L, value);
    detail::protectedCall(L, 4);
  });
}

}  // namespace

double ActorLua::getNumberAttributeByName(const char* typeName, const char* key) {
  static constexpr const char* kOperation = "getNumberAttributeByName";
  const int32_t type = attributeType(kOperation, typeName);
  if (type == 0) return 0.0;
  double value = 0.0;
  ScriptCall("ActorLua::getNumberAttributeByName", [&](lua_State* L) {
    if (!pushAttributeFunction(L, kOperation, "luaGetEntityAttribute", kNotFunctionLine)) return;
    detail::pushObject(L, _objUnit);
    lua_pushnumber(L, type);
    lua_pushstring(L, key);
    lua_pushnumber(L, 0);
    detail::protectedCall(L, 4);
    if (lua_type(L, -1) != LUA_TNUMBER) {
      LogError("[dallow-ActorLua-Attribute-]:%s,resaultObj is not a number\t\n", kOperation);
      return;
    }
    value = lua_tonumber(L, -1);
  });
  return value;
}

void ActorLua::setAttributeByName(const char* typeName, const char* key, double value) {
  writeAttribute(_objUnit, "ActorLua::setAttributeByName", "luaSetEntityAttribute", typeName, key,
                 value);
}

// The delta goes to the script as a whole number: a 32-bit integer is exact
// in a script number.
void ActorLua::addAttributeByName(const char* typeName, const char* key, int32_t delta) {
  writeAttribute(_objUnit, "ActorLua::addAttributeByName", "luaAddEntityAttribute", typeName, key,
                 delta);
}

void ActorLua::notifyAttributeChange(const char* label, const char* function, int32_t argument) {
  // The operation's name follows the label's "ActorLua::".
  const char* operation = label + sizeof("ActorLua::") - 1;
  ScriptCall(label, [&](lua_State* L) {
    lua_getglobal(L, "CallBack");
    if (lua_type(L, -1) != LUA_TTABLE) {
      lua_pushfstring(L, "attempt to index global 'CallBack' (a %s value)",
                      lua_typename(L, lua_type(L, -1)));
      detail::raiseFailure(L);
    }
    lua_getfield(L, -1, function);
    if (lua_type(L, -1) != LUA_TFUNCTION) {
      LogError(kNotFunctionLine, operation, function);
      return;
    }
    detail::pushObject(L, _objUnit);
    lua_pushinteger(L, argument);
    detail::protectedCall(L, 2);
  });
}

void ActorLua::setAttributeByAddEquip(int32_t position) {
  if (position >= 14) return;
  notifyAttributeChange("ActorLua::setAttributeByAddEquip", "luaSetActorLuaAttributeByAddEquip",
                        position);
}

void ActorLua::setAttributeByRemoveEquip(int32_t position) {
  if (position >= 14) return;
  notifyAttributeChange("ActorLua::setAttributeByRemoveEquip",
                        "luaSetActorLuaAttributeByRemoveEquip", position);
}

void ActorLua::setAttributeByAddSkill(int32_t skillId) {
  notifyAttributeChange("ActorLua::setAttributeByAddSkill", "luaSetActorLuaAttributeByAddSkill",
                        skillId);
}

void ActorLua::setAttributeByRemoveSkill(int32_t skillId) {
  notifyAttributeChange("ActorLua::setAttributeByRemoveSkill",
                        "luaSetActorLuaAttributeByRemoveSkill", skillId);
}

}  // namespace client::characters
