// A script state with the standard libraries and luabind opened, with helpers
// that run chunks and read globals back.
#pragma once

#include <gtest/gtest.h>

#include <luabind/luabind.hpp>
#include <lualib.h>

#include <string>

namespace orvix::test {

class ScriptState : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    luabind::open(L);
  }

  void TearDown() override {
    beforeClose();
    EXPECT_EQ(lua_gettop(L), 0);
    lua_close(L);
  }

  // Drops what native code holds of the state before it closes.
  virtual void beforeClose() {}

  // Runs a chunk; "" on success, else the error message.
  std::string run(const std::string& text) {
    if (luaL_loadstring(L, text.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
      std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)";
      lua_pop(L, 1);
      return message;
    }
    return "";
  }

  // Evaluates an expression and gives its value as a number.
  double number(const std::string& expression) {
    std::string error = run("__result = " + expression);
    EXPECT_EQ(error, "") << expression;
    lua_getglobal(L, "__result");
    double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
  }

  // Evaluates an expression and gives tostring of its value.
  std::string text(const std::string& expression) {
    std::string error = run("__result = tostring(" + expression + ")");
    EXPECT_EQ(error, "") << expression;
    lua_getglobal(L, "__result");
    std::string value = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return value;
  }

  lua_State* L = nullptr;
};

}  // namespace orvix::test
