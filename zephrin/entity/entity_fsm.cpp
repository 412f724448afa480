// The characters' state-transition table, found once in the scripts.
#include "zephrin/entity_fsm.h"

#include <lua.h>

#include <luabind/error.hpp>
#include <luabind/luabind.hpp>

#include <cmath>
#include <limits>

#include "common/script_fields.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace zephrin {
namespace {

constexpr int32_t kNoTransition = 1;

// A table number as a state: truncated toward zero; not a finite number in
// the i32 range gives no transition, without an undefined conversion.
int32_t stateOf(lua_Number number) {
  if (!std::isfinite(number)) return kNoTransition;
  const lua_Number truncated = std::trunc(number);
  if (truncated < std::numeric_limits<int32_t>::min() ||
      truncated > std::numeric_limits<int32_t>::max())
    return kNoTransition;
  return static_cast<int32_t>(truncated);
}

using script_fields::field;

}  // namespace

EntityFSM& EntityFSM::getInstance() {
  // Never destroyed: the table reference must not outlive the script state
  // at exit.
  static EntityFSM* const instance = [] {
    auto* table = new EntityFSM;
    table->loadStateFSM();
    return table;
  }();
  return *instance;
}

void EntityFSM::loadStateFSM() {
  if (loaded_) return;
  orvix::script::ScriptCall("EntityFSM::loadStateFSM", [this](lua_State* L) {
    LuaManager* manager = LuaManager::getInstance();
    luabind::object states = field(L, manager->getGlobals(), "STATE");
    if (!manager->checkObjType(states, LUA_TTABLE, true, "EntityFSM::loadStateFSM - STATE")) return;
    luabind::object table = field(L, states, "EntityFSM");
    if (!manager->checkObjType(table, LUA_TTABLE, true,
                               "EntityFSM::loadStateFSM - STATE.EntityFSM"))
      return;
    table_ = table;
    loaded_ = true;
  });
}

int32_t EntityFSM::getNextState(uint32_t state, uint32_t action) {
  if (!loaded_) return kNoTransition;
  return orvix::script::ScriptCallResult(
      "EntityFSM::getNextState", kNoTransition, [&](lua_State* L) {
        luabind::object entry = field(L, table_, action);
        if (!LuaManager::getInstance()->checkObjType(entry, LUA_TTABLE, true, "getNextState"))
          return kNoTransition;
        luabind::object next = field(L, entry, state);
        if (luabind::type(next) != LUA_TNUMBER) return kNoTransition;
        return stateOf(luabind::object_cast<lua_Number>(next));
      });
}

}  // namespace zephrin
