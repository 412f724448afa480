#pragma once
// The dialogs' tests run script chunks in the client's one script state,
// and their script stubs record each call they get in the global list
// "calls".
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <string>

namespace client::dialogs::test {

inline ::testing::AssertionResult RunChunk(lua_State* L, const std::string& chunk) {
  if (luaL_dostring(L, chunk.c_str()) == 0) return ::testing::AssertionSuccess();
  const char* error = lua_tostring(L, -1);
  ::testing::AssertionResult failure = ::testing::AssertionFailure()
                                       << (error != nullptr ? error : "(no message)");
  lua_pop(L, 1);
  return failure;
}

// The calls recorded since the last take, joined by ", "; the list is
// emptied.
inline std::string TakeScriptCalls(lua_State* L) {
  const int top = lua_gettop(L);
  luaL_dostring(L, "local s = table.concat(calls, ', ') calls = {} return s");
  const char* text = lua_tostring(L, -1);
  std::string calls = text != nullptr ? text : "";
  lua_settop(L, top);
  return calls;
}

}  // namespace client::dialogs::test
