// A script state with every standard library and luabind opened, for the
// tests of the binding interface on this core. Each test ends with the
// reference audit: every count at least the number of its holders, before
// and after a full collection.
#pragma once

#include <gtest/gtest.h>

#include <lualib.h>
#include <luabind/luabind.hpp>

#include <string>

#include "ref_audit.h"

namespace orvix::test {

class LuabindState : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    luabind::open(L);
    base_top = lua_gettop(L);
  }

  void TearDown() override {
    // Every binding call leaves the stack as it found it.
    EXPECT_EQ(lua_gettop(L), base_top);
    expectCleanAudit("after the test");
    lua_gc(L, LUA_GCCOLLECT, 0);
    expectCleanAudit("after a full collection");
    lua_close(L);
  }

  // Runs a chunk; returns "" on success, else the error message (popped).
  std::string run(const char* text) {
    if (luaL_loadstring(L, text) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
      std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)";
      lua_pop(L, 1);
      return message;
    }
    return "";
  }

  void expectCleanAudit(const char* when) {
    for (const std::string& problem : AuditReferences(L)) ADD_FAILURE() << when << ": " << problem;
  }

  lua_State* L = nullptr;
  int base_top = 0;
};

}  // namespace orvix::test
