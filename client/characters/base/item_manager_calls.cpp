// The item manager's scripts on worn items, each in the script call scope.
#include "item_manager_calls.h"

#include <lua.h>

#include "actor/actor_call.h"
#include "script/script_call.h"

namespace client::characters {

namespace {

// The two functions that the scripts' loading step looks up once.
constexpr const char* kSetPlayerFunction = "ItemManager.setUpdateEquipPlayerDBID";
constexpr const char* kQualityFunction = "ItemManager.getEquipQualityLevel";
constexpr const char* kItemManager = "ItemManager";

}  // namespace

// If the function cannot be pushed, the call ends quietly and no argument is left on the stack.
void setUpdateEquipPlayer(const char* label, uint32_t playerDBID) {
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    if (!detail::pushCachedFunction(L, kSetPlayerFunction)) return;
    lua_pushnumber(L, playerDBID);
    detail::protectedCall(L, 1);
  });
}

// No value means that the scope gave no result, the function could not be pushed, or its answer
// did not convert to an integer. A level of 0 is a real answer, so callers must test for presence,
// not for zero.
std::optional<int32_t> equipQualityLevel(const char* label, int32_t position) {
  return orvix::script::ScriptCallResult<std::optional<int32_t>>(
      label, std::nullopt, [&](lua_State* L) -> std::optional<int32_t> {
        if (!detail::pushCachedFunction(L, kQualityFunction)) return std::nullopt;
        lua_pushnumber(L, position);
        // The count of 1 matches the single number pushed above; the answer is then read from the
        // top of the stack, so nothing may be pushed in between.
        detail::protectedCall(L, 1);
        int32_t level = 0;
        if (!detail::topToInteger(L, level)) return std::nullopt;
        return level;
      });
}

void clearUpdateEquipPlayer(const char* label) {
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    // Found by table and name, unlike the two functions above that go through the cached lookup.
    if (!detail::pushGlobalFunction(L, kItemManager, "clearUpdateEquipPlayerDBID")) return;
    detail::protectedCall(L, 0);
  });
}

void delEquipItem(const char* label, int32_t position) {
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    // The function must go on the stack before its argument, as Lua's calls expect.
    if (!detail::pushGlobalFunction(L, kItemManager, "delEquipItem")) return;
    lua_pushnumber(L, position);
    detail::protectedCall(L, 1);
  });
}

}  // namespace client::characters
