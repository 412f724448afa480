#pragma once
// "DoFile" as the program registers it for scripts, on the served files of
// a generated sample tree, for tests that run the sample's scripts without
// the program's file system: the script a served name gives runs, true; a
// name the tree does not serve raises an error.
#include <lauxlib.h>
#include <lua.h>

#include <string>

#include "sample_tree.h"

namespace orvix::sample::test {

inline int DoServedFile(lua_State* L) {
  const auto* tree = static_cast<const SampleTree*>(lua_touserdata(L, lua_upvalueindex(1)));
  const std::string path = luaL_checkstring(L, 1);
  const std::string text = tree->served("/data" + path);
  if (text.empty() || luaL_loadbuffer(L, text.data(), text.size(), path.c_str()) != 0)
    return luaL_error(L, "DoFile: no script %s", path.c_str());
  lua_call(L, 0, 0);
  lua_pushboolean(L, 1);
  return 1;
}

// Sets the global "DoFile" of the state to run the tree's files; the tree
// outlives the state's use of it.
inline void DefineServedDoFile(lua_State* L, const SampleTree& tree) {
  lua_pushlightuserdata(L, const_cast<SampleTree*>(&tree));
  lua_pushcclosure(L, DoServedFile, 1);
  lua_setglobal(L, "DoFile");
}

}  // namespace orvix::sample::test
