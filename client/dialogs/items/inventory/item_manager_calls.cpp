// The calls of the scripts' per-item data.
#include "item_manager_calls.h"

#include <luabind/luabind.hpp>

#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {
namespace {

template <class... Args>
ScriptAnswer call(const char* function, const char* label, const Args&... args) {
  ScriptAnswer answer = ScriptAnswer::kNotCalled;
  orvix::script::ScriptCall(label, [&](lua_State*) {
    const luabind::object table = LuaManager::getInstance()->getGlobals()["ItemManager"];
    if (luabind::type(table) != LUA_TTABLE) return;
    const luabind::object callee = table[function];
    if (luabind::type(callee) != LUA_TFUNCTION) return;
    const luabind::object result = luabind::call_function<luabind::object>(callee, args...);
    const bool isFalse =
        luabind::type(result) == LUA_TBOOLEAN && !luabind::object_cast<bool>(result);
    answer = isFalse ? ScriptAnswer::kFalse : ScriptAnswer::kOther;
  });
  return answer;
}

}  // namespace

ScriptAnswer callItemManager(const char* function, const char* label, int32_t first) {
  return call(function, label, first);
}

ScriptAnswer callItemManager(const char* function, const char* label, int32_t first,
                             int32_t second) {
  return call(function, label, first, second);
}

ScriptAnswer callItemManager(const char* function, const char* label, const luabind::object& value,
                             int32_t slot) {
  return call(function, label, value, slot);
}

}  // namespace client::dialogs
