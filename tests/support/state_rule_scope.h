#pragma once
// The characters' state rule (STATE.EntityFSM) for a test: while the scope
// lives, every state 0..31 may take the action (the next state is the
// state itself); at its end the action leads nowhere again and STATE is
// gone. The process keeps the first state table it finds, so the scopes
// keep that one table in the script registry and only fill or empty the
// action's entry.
#include <lauxlib.h>
#include <lua.h>

#include <string>

#include "zephrin/entity_fsm.h"

namespace orvix::test {

class StateRuleScope {
 public:
  StateRuleScope(lua_State* L, int action) : L_(L), action_(action) {
    run("STATE = {EntityFSM = stateRule} stateRule[" + std::to_string(action_) +
        "] = {} for state = 0, 31 do stateRule[" + std::to_string(action_) +
        "][state] = state end");
    zephrin::EntityFSM::getInstance().loadStateFSM();
  }
  ~StateRuleScope() { run("stateRule[" + std::to_string(action_) + "] = nil STATE = nil"); }
  StateRuleScope(const StateRuleScope&) = delete;
  StateRuleScope& operator=(const StateRuleScope&) = delete;

 private:
  static constexpr const char* kRegistryKey = "test state rule table";
  // The chunk with the kept table as the global "stateRule", removed after.
  void run(const std::string& chunk) {
    lua_getfield(L_, LUA_REGISTRYINDEX, kRegistryKey);
    if (lua_isnil(L_, -1)) {
      lua_pop(L_, 1);
      lua_newtable(L_);
      lua_pushvalue(L_, -1);
      lua_setfield(L_, LUA_REGISTRYINDEX, kRegistryKey);
    }
    lua_setglobal(L_, "stateRule");
    const int top = lua_gettop(L_);
    luaL_dostring(L_, (chunk + " stateRule = nil").c_str());
    lua_settop(L_, top);
  }

  lua_State* L_;
  int action_;
};

}  // namespace orvix::test
