// The dotted names the data tables call by: each name, wherever its text
// lies, reaches the value its text names in the globals as they stand.
#include "script_names.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <cstdio>
#include <string>
#include <vector>

#include "script/lua_manager.h"

namespace cvdata {
namespace {

class ScriptNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L_ = LuaManager::getInstance()->getCurrentState();
    ASSERT_NE(L_, nullptr);
    top_ = lua_gettop(L_);
  }
  void TearDown() override { lua_settop(L_, top_); }

  void run(const std::string& chunk) {
    ASSERT_TRUE(LuaManager::getInstance()->DoString(chunk.c_str()));
  }

  // The number at the name, or -1 when the name does not lead to one.
  double numberAt(const char* dotted) {
    const bool found = PushDottedValue(L_, dotted);
    const double value = found && lua_isnumber(L_, -1) ? lua_tonumber(L_, -1) : -1;
    lua_settop(L_, top_);
    return value;
  }

  lua_State* L_ = nullptr;
  int top_ = 0;
};

// Many names, each in a text of its own that stays put (as the code's own
// names do), asked for in turn several times: far more names than places
// kept, so that names share places; each still finds its own value.
TEST_F(ScriptNamesTest, EachNameFindsItsOwnValueAmongMany) {
  constexpr int kNames = 1500;
  run("NamesTest = {} for i = 0, " + std::to_string(kNames - 1) +
      " do NamesTest['n' .. i] = i end");
  std::vector<std::string> names;
  for (int i = 0; i < kNames; ++i) names.push_back("NamesTest.n" + std::to_string(i));
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < kNames; ++i)
      ASSERT_EQ(numberAt(names[i].c_str()), i) << names[i] << " round " << round;
  // One buffer holding one name after another.
  char buffer[32];
  for (int i : {7, 8, 7, 1499, 0}) {
    std::snprintf(buffer, sizeof buffer, "NamesTest.n%d", i);
    EXPECT_EQ(numberAt(buffer), i) << buffer;
  }
  run("NamesTest = nil");
}

// The lookups run at every call: a replaced table or value, a table that
// became something else and a value that went away are seen at once.
TEST_F(ScriptNamesTest, ReplacedScriptsAreSeenAtTheNextLookup) {
  const char* const name = "NamesTest.inner.value";
  run("NamesTest = { inner = { value = 1 } }");
  EXPECT_EQ(numberAt(name), 1);
  run("NamesTest.inner.value = 2");
  EXPECT_EQ(numberAt(name), 2);
  run("NamesTest = { inner = { value = 3 } }");
  EXPECT_EQ(numberAt(name), 3);
  run("NamesTest.inner = 5");
  EXPECT_FALSE(PushDottedValue(L_, name));
  EXPECT_EQ(lua_tonumber(L_, -1), 5);
  lua_settop(L_, top_);
  run("NamesTest = nil");
  EXPECT_EQ(numberAt(name), -1);
  run("NamesTest = { inner = { value = 4 } }");
  EXPECT_EQ(numberAt(name), 4);
  lua_pushnumber(L_, 0);  // an index below the top that moves with the key
  run("NamesTest.inner.value = 6");
  lua_getglobal(L_, "NamesTest");
  PushNamedField(L_, -1, "inner");
  PushNamedField(L_, -1, "value");
  EXPECT_EQ(lua_tonumber(L_, -1), 6);
  run("NamesTest = nil");
}

}  // namespace
}  // namespace cvdata
