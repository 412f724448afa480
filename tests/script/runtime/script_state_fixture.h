#pragma once
// A script state of our core with the standard libraries and luabind on the
// process's kernel server, with helpers that run chunks and read values
// back. Each test ends with the state's stack as it was and the reference
// audit of every count, before and after a full collection.
#include <gtest/gtest.h>

#include <lualib.h>
#include <luabind/luabind.hpp>

#include <string>
#include <vector>

#include "orvix/kernel/bx_mpid.h"
#include "orvix/kernel/kernel_server.h"
#include "ref_audit.h"
#include "script/file_script.h"
#include "script/lua_buffer_script.h"
#include "support/capture_appender.h"

namespace orvix::test {

class ScriptState : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    L = luaL_newstate();
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    luabind::open(L);
    baseTop_ = lua_gettop(L);
    log_.clear();
  }

  void TearDown() override {
    beforeClose();
    EXPECT_EQ(lua_gettop(L), baseTop_);
    for (const std::string& problem : AuditReferences(L)) ADD_FAILURE() << "audit: " << problem;
    lua_gc(L, LUA_GCCOLLECT, 0);
    for (const std::string& problem : AuditReferences(L))
      ADD_FAILURE() << "audit after collection: " << problem;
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

  // Evaluates an expression and gives tostring of its value; a failure
  // counts as a test failure.
  std::string text(const std::string& expression) {
    std::string error = run("__result = tostring(" + expression + ")");
    EXPECT_EQ(error, "") << expression;
    lua_getglobal(L, "__result");
    std::string value = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return value;
  }

  // Runs "return tostring(<expression>)"; a failure gives "error: " and the
  // message, for tests that expect one.
  std::string eval(const std::string& expression) {
    const std::string chunk = "return tostring(" + expression + ")";
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
      std::string message = "error: ";
      message += lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)";
      lua_pop(L, 1);
      return message;
    }
    std::string result = lua_tostring(L, -1);
    lua_pop(L, 1);
    return result;
  }

  std::vector<std::string> messages() const { return log_.messages(); }

  CaptureAppender log_;
  lua_State* L = nullptr;
  int baseTop_ = 0;
};

// The same state with the byte buffers and the file functions registered.
class BufferAndFileScriptState : public ScriptState {
 protected:
  void SetUp() override {
    ScriptState::SetUp();
    orvix::kernel::regLuaBuffer(L);
    orvix::kernel::regFileScript(L);
    // The identifier's class comes with the kernel's script set-up; a
    // stand-in with the same fields lets "GetMPID" be checked here.
    using orvix::kernel::bxMPID;
    luabind::module(L)[luabind::class_<bxMPID>("MPID")
                           .def_readonly("_Key", &bxMPID::key)
                           .def_readonly("_Index", &bxMPID::index)];
    baseTop_ = lua_gettop(L);
  }
};

}  // namespace orvix::test
