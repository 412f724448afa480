#pragma once
// A script state for the runtime tests: standard libraries, coroutine.reset,
// a pinned main thread, the collector stopped from the start (tests call
// collect() where they want it) and helper functions for scripts; every test ends with the
// reference audit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
#include "orvix/kernel/logger.h"
#include "ref_audit.h"

namespace orvix::test {

inline int g_finalised = 0;

// the core's log lines into the kernel logger, as the script runtime does
inline void writeCoreLine(int level, const char* line) {
  if (level == LUA_LOGERROR)
    orvix::kernel::LogError("%s", line);
  else
    orvix::kernel::LogTrace("%s", line);
}

inline int probeGc(lua_State*) {
  g_finalised++;
  return 0;
}

// newprobe([keep]): a userdata whose finaliser counts its runs; with a
// true argument the finaliser stores the userdata in the global "kept".
inline int probeGcKeep(lua_State* L) {
  g_finalised++;
  lua_pushvalue(L, 1);
  lua_setglobal(L, "kept");
  return 0;
}

inline int newProbe(lua_State* L) {
  bool keep = lua_toboolean(L, 1);
  lua_newuserdata(L, 16);
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, keep ? probeGcKeep : probeGc);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  return 1;
}

inline int plainUserdata(lua_State* L) {
  lua_newuserdata(L, 8);
  return 1;
}

// live(): the number of live tables, for scripts
inline int liveTables(lua_State* L) {
  lua_LiveCounts c;
  lua_getlivecounts(L, &c);
  lua_pushinteger(L, c.ntables);
  return 1;
}

class ScriptCore : public ::testing::Test {
 protected:
  void SetUp() override {
    g_finalised = 0;
    lua_setlogwriter(writeCoreLine);
    L = luaL_newstate();
    ASSERT_NE(L, nullptr);
    // Nothing below may rely on the collector, and until a test collects,
    // the audit holds every count to exactly its holders.
    lua_gc(L, LUA_GCSTOP, 0);
    lua_pushthread(L);  // the main thread holds a count of its own
    lua_setfield(L, LUA_REGISTRYINDEX, "test.mainthread");
    luaL_openlibs(L);
    luaopen_coreset(L);
    lua_register(L, "newprobe", newProbe);
    lua_register(L, "newplain", plainUserdata);
    lua_register(L, "live", liveTables);
    lua_settop(L, 0);
  }

  void TearDown() override {
    for (const std::string& problem : orvix::test::AuditReferences(L)) ADD_FAILURE() << problem;
    lua_close(L);
  }

  lua_LiveCounts counts() {
    lua_LiveCounts c;
    lua_getlivecounts(L, &c);
    return c;
  }

  // Runs a chunk; its results stay on the stack.
  void run(const std::string& code) {
    int top = lua_gettop(L);
    ASSERT_EQ(luaL_loadbuffer(L, code.data(), code.size(), "=test"), 0) << lua_tostring(L, -1);
    ASSERT_EQ(lua_pcall(L, 0, LUA_MULTRET, 0), 0) << lua_tostring(L, -1);
    (void)top;
  }

  std::string runError(const std::string& code) {
    EXPECT_EQ(luaL_loadbuffer(L, code.data(), code.size(), "=test"), 0);
    EXPECT_NE(lua_pcall(L, 0, 0, 0), 0);
    std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return message;
  }

  void collect() {
    lua_gc(L, LUA_GCRESTART, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_gc(L, LUA_GCSTOP, 0);
  }

  lua_State* L = nullptr;
};

}  // namespace orvix::test
