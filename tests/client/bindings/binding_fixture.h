// The manager's main state for the binding tests: helpers that run script
// text and read script values, the log captured, and the stack top checked
// after each test.
#pragma once

#include <gtest/gtest.h>
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "script/lua_manager.h"
#include "support/capture_appender.h"

namespace cvbind::test {

class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = LuaManager::getInstance();
    L = manager_->getCurrentState();
    ASSERT_NE(L, nullptr);
    top_ = lua_gettop(L);
    log_.clear();
  }
  void TearDown() override { EXPECT_EQ(lua_gettop(L), top_) << "the stack was left changed"; }

  bool run(const std::string& chunk) { return manager_->DoString(chunk.c_str()); }
  luabind::object eval(const std::string& expression) {
    EXPECT_TRUE(run("__binding_value = " + expression)) << expression;
    return manager_->getGlobals()["__binding_value"];
  }
  template <class T>
  T value(const std::string& expression) {
    return luabind::object_cast<T>(eval(expression));
  }
  // The script type name of an expression's value ("nil", "number", ...).
  std::string typeOf(const std::string& expression) {
    return value<std::string>("type(" + expression + ")");
  }
  std::vector<std::string> messages() const { return log_.messages(); }
  // The number of log lines that are exactly the text.
  size_t count(const std::string& text) const {
    size_t n = 0;
    for (const std::string& line : messages()) n += line == text ? 1 : 0;
    return n;
  }

  LuaManager* manager_ = nullptr;
  lua_State* L = nullptr;
  int top_ = 0;
  orvix::test::CaptureAppender log_;
};

}  // namespace cvbind::test
