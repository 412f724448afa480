// The calls of the scripts' per-item data.
#include "item_manager_calls.h"

#include <luabind/luabind.hpp>

#include "script/lua_manager.h"
#include "script/script_call.h"
#include "script_numbers.h"

namespace client::dialogs {
namespace {

// Shared body of the overloads below, which fix the argument types that reach Lua.
template <class... Args>
ScriptAnswer call(const char* function, const char* label, const Args&... args) {
  // Changed only after the function has returned, so an early return or a failed call leaves
  // kNotCalled.
  ScriptAnswer answer = ScriptAnswer::kNotCalled;
  orvix::script::ScriptCall(label, [&](lua_State*) {
    const luabind::object table = LuaManager::getInstance()->getGlobals()["ItemManager"];
    // The type is checked before indexing, since indexing nil would raise a Lua error; the callee
    // is checked in the same way.
    if (luabind::type(table) != LUA_TTABLE) return;
    const luabind::object callee = table[function];
    if (luabind::type(callee) != LUA_TFUNCTION) return;
    const luabind::object result = luabind::call_function<luabind::object>(callee, args...);
    // Only a real boolean false counts. A function that returns nothing gives nil and so kOther,
    // as do 0 and true.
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

ScriptAnswer callItemManager(const char* function, const char* label, int32_t first, int32_t second,
                             bool third) {
  return call(function, label, first, second, third);
}

ScriptAnswer callItemManager(const char* function, const char* label, const luabind::object& value,
                             int32_t slot) {
  return call(function, label, value, slot);
}

// The value -1 is both the early answer and the fallback given to ScriptCallResult, so callers see
// one value for no level, whatever the reason.
int32_t itemExtraLevel(const char* label, int32_t slot, bool rare) {
  constexpr int32_t kNoLevel = -1;
  return orvix::script::ScriptCallResult(label, kNoLevel, [&](lua_State*) {
    luabind::object function;
    if (!LuaManager::getInstance()->getLuaObj(function, "ItemManager.getItemExtra", LUA_TFUNCTION))
      return kNoLevel;
    const luabind::object extra = luabind::call_function<luabind::object>(function, slot);
    // Must precede the field access below, as the script may answer nil for a slot without data.
    if (luabind::type(extra) != LUA_TTABLE) return kNoLevel;
    const luabind::object level = extra[rare ? "_nRareLevel" : "_nQualityLevel"];
    if (luabind::type(level) != LUA_TNUMBER) return kNoLevel;
    // Lua's number is read as a double and ScriptInteger turns it into the integer.
    return ScriptInteger(luabind::object_cast<double>(level));
  });
}

}  // namespace client::dialogs
