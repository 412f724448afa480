// The eight call-outs into the scripts' "Task" table.
#include "client/bindings/task_callouts.h"

#include <lua.h>

#include <cmath>
#include <luabind/error.hpp>
#include <luabind/object.hpp>
#include <stdexcept>
#include <string>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/points.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace cvbind {
namespace {

using orvix::kernel::LogError;

LocalPlayerPoint localPlayerPoint = nullptr;

int getTableField(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

// Pushes table[key] for the table at index. A table with a metatable may
// run script code on the look-up, so that look-up is protected; false
// (the error's message on top) when it raised.
bool pushField(lua_State* L, int index, const char* key) {
  if (lua_getmetatable(L, index) == 0) {
    lua_getfield(L, index, key);
    return true;
  }
  lua_pop(L, 1);
  const int table = index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
  lua_pushcfunction(L, &getTableField);
  lua_pushvalue(L, table);
  lua_pushstring(L, key);
  return lua_pcall(L, 2, 1, 0) == 0;
}

// The value on top must be of the type; otherwise the manager's type check
// writes its line under the label.
bool topIs(lua_State* L, int type, const char* label) {
  if (lua_type(L, -1) == type) return true;
  LuaManager::getInstance()->checkObjType(luabind::object(luabind::from_stack(L, -1)), type, true,
                                          label);
  return false;
}

// Steps 1 and 2: pushes Task[function], or false after the type check's
// line. A look-up that raised is a script error.
bool pushTaskFunction(lua_State* L, const char* label, const char* function) {
  if (!pushField(L, LUA_GLOBALSINDEX, "Task")) throw luabind::error(L);
  if (!topIs(L, LUA_TTABLE, label)) return false;
  if (!pushField(L, -1, function)) throw luabind::error(L);
  return topIs(L, LUA_TFUNCTION, label);
}

// Step 3: the local player's script value, nil without one.
void pushUser(lua_State* L) {
  const int top = lua_gettop(L);
  if (localPlayerPoint != nullptr) localPlayerPoint(L);
  if (lua_gettop(L) == top + 1) return;
  lua_settop(L, top);
  lua_pushnil(L);
}

// Steps 4 to 6 around the function's own arguments and conversion.
template <class Result, class PushArgs, class Convert>
Result callTask(const char* label, const char* function, Result failure, PushArgs pushArgs,
                Convert convert) {
  return orvix::script::ScriptCallResult(label, failure, [&](lua_State* L) -> Result {
    if (!pushTaskFunction(L, label, function)) return failure;
    const int args = pushArgs(L);
    if (lua_pcall(L, args, 1, 0) != 0) throw luabind::error(L);
    return convert(L, function);
  });
}

std::string answerText(const char* function, lua_State* L, const char* expected) {
  return std::string("Task.") + function + "() return(type:" + lua_typename(L, lua_type(L, -1)) +
         "), not " + expected;
}

// A boolean answer; any other is a script error.
bool toBoolean(lua_State* L, const char* function) {
  if (lua_type(L, -1) != LUA_TBOOLEAN)
    throw std::runtime_error(answerText(function, L, "a boolean"));
  return lua_toboolean(L, -1) != 0;
}

// A number as an int cut toward zero, when it has one.
bool toTag(double number, int& tag) {
  if (!std::isfinite(number) || number <= -2147483649.0 || number >= 2147483648.0) return false;
  tag = static_cast<int>(number);
  return true;
}

int toShowTag(lua_State* L, const char* function) {
  const int type = lua_type(L, -1);
  int tag = -1;
  if (type == LUA_TBOOLEAN) return -1;
  if (type == LUA_TNUMBER && toTag(lua_tonumber(L, -1), tag)) return tag;
  LogError("[luaTaskonNPCShowTag]: Task.%s() return(type:%s) error!", function,
           lua_typename(L, type));
  return -1;
}

void pushArgument(lua_State* L, int value) { lua_pushinteger(L, value); }
void pushArgument(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }

// The local player, then the arguments.
template <class... Args>
auto userAnd(Args... args) {
  return [=](lua_State* L) {
    pushUser(L);
    (pushArgument(L, args), ...);
    return static_cast<int>(1 + sizeof...(Args));
  };
}

}  // namespace

void setLocalPlayerPoint(LocalPlayerPoint point) {
  localPlayerPoint = point;
  orvix::kernel::MarkPointFilled("LocalPlayerPoint", static_cast<bool>(point));
}

int luaTaskonNPCShowTag(int npcId) {
  return callTask("luaTaskonNPCShowTag", "onNPCShowTag", -1, userAnd(npcId), &toShowTag);
}

void luaCheckTaskShareBtn(int taskId) {
  callTask(
      "luaCheckTaskShareBtn", "checkShareBtn", false,
      [=](lua_State* L) {
        lua_pushinteger(L, taskId);
        return 1;
      },
      [](lua_State*, const char*) { return true; });
}

bool luaTaskonNPCClick(int npcId, std::string& out) {
  return callTask("luaTaskonNPCClick", "onNPCClick", false, userAnd(npcId),
                  [&](lua_State* L, const char*) {
                    const int type = lua_type(L, -1);
                    if (type == LUA_TSTRING) {
                      size_t length = 0;
                      const char* text = lua_tolstring(L, -1, &length);
                      out.assign(text, length);
                      return true;
                    }
                    if (type != LUA_TBOOLEAN)
                      LogError("[luaTaskonNPCClick]: Task.onNPCClick() return(type:%s) error!",
                               lua_typename(L, type));
                    return false;
                  });
}

bool luaIsNPCLuaContact(int npcId) {
  return callTask("luaIsNPCLuaContact", "isNPCLuaContact", false, userAnd(npcId), &toBoolean);
}

bool luaTaskWidgetDoExe_c(int a, int b, bool c, bool d) {
  return callTask("luaTaskWidgetDoExe_c", "widgetDoExe", false, userAnd(a, b, c, d), &toBoolean);
}

bool luaTaskCheckBeforeSend(int a, int b) {
  return callTask("luaTaskCheckBeforeSend", "checkBeforeSend", false, userAnd(a, b), &toBoolean);
}

bool luaTaskCheckComplete_c(int taskId) {
  return callTask("luaTaskCheckComplete_c", "checkComplete", false, userAnd(taskId), &toBoolean);
}

bool luaTaskItemUse(int itemArg) {
  return callTask("luaTaskItemUse", "onItemUse", false, userAnd(itemArg), &toBoolean);
}

}  // namespace cvbind
