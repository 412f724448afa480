#pragma once
// The state rule's rows of a test. The process-wide rule keeps the first
// table it finds for the whole run (a test's, or the sample scripts'
// STATE.EntityFSM), so the tests share that one table, kept in the
// registry, and each test writes its own rows into it.
#include <lauxlib.h>
#include <lua.h>

#include <string>

#include <luabind/luabind.hpp>

#include "zephrin/entity_fsm.h"

namespace cvchars::test {

namespace detail {

constexpr char kStateRuleKey[] = "cvchars.test.stateRule";
constexpr uint32_t kProbe = 250;

// Whether the rule answers from the table: a probe row written into it
// must come back.
inline bool ruleReads(lua_State* L, luabind::object rows) {
  if (luabind::type(rows) != LUA_TTABLE) return false;
  luabind::object probe = luabind::newtable(L);
  probe[kProbe] = 77;
  rows[kProbe] = probe;
  const bool reads = zephrin::EntityFSM::getInstance().getNextState(kProbe, kProbe) == 77;
  rows[kProbe] = luabind::nil;
  return reads;
}

// The table the rule holds; nil when it cannot be found.
inline luabind::object heldRows(lua_State* L) {
  luabind::object rows = luabind::registry(L)[kStateRuleKey];
  if (luabind::type(rows) == LUA_TTABLE) return rows;
  zephrin::EntityFSM& rule = zephrin::EntityFSM::getInstance();
  if (!rule.loaded()) {
    rows = luabind::newtable(L);
    luabind::object state = luabind::newtable(L);
    state["EntityFSM"] = rows;
    luabind::object before = luabind::globals(L)["STATE"];
    luabind::globals(L)["STATE"] = state;
    rule.loadStateFSM();
    luabind::globals(L)["STATE"] = before;
  } else {
    luabind::object state = luabind::globals(L)["STATE"];
    if (luabind::type(state) == LUA_TTABLE) rows = state["EntityFSM"];
  }
  if (!ruleReads(L, rows)) return luabind::object();
  luabind::registry(L)[kStateRuleKey] = rows;
  return rows;
}

}  // namespace detail

// Empties the shared table and runs the chunk with the table as the
// global RULE (RULE[action] = {[state] = next}); false when the chunk
// fails or the table the rule holds cannot be found.
inline bool setStateRuleRows(lua_State* L, const std::string& chunk) {
  luabind::object rows = detail::heldRows(L);
  if (!rows.is_valid()) return false;
  luabind::globals(L)["RULE"] = rows;
  const std::string body = "for k in pairs(RULE) do RULE[k] = nil end\n" + chunk + "\nRULE = nil";
  const bool done = luaL_dostring(L, body.c_str()) == 0;
  if (!done) lua_pop(L, 1);
  luabind::globals(L)["RULE"] = luabind::nil;
  return done;
}

}  // namespace cvchars::test
