// The manager's main state for the binding tests (the stack top checked
// after each test, the log captured), with helpers that run script text and
// read script values.
#pragma once

#include <gtest/gtest.h>
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "script/lua_manager.h"
#include "script/runtime/runtime_fixture.h"

namespace cvbind::test {

class BindingTest : public orvix::test::ManagerTest {
 protected:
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
};

}  // namespace cvbind::test
