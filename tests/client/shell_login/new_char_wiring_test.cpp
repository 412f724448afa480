// The creation's script calls on the script runtime's main state:
// "PlayerRace.checkRaceClasses" answers only with a boolean, and its
// absence or failure refuses the class with a line; "Random_Name.randomName"
// gets the male flag and false. The stack is left as it was.
#include <gtest/gtest.h>
#include <lua.h>

#include <string>

#include "client/shell/new_char_wiring.h"
#include "script/lua_manager.h"
#include "script_global.h"
#include "support/capture_appender.h"

namespace new_char_wiring_tests {

using orvix::test::CaptureAppender;

// Each test gets fresh script stubs on the shared LuaManager instance and its own log capture, so
// the C++ calls run against known answers.
class NewCharScriptTest : public ::testing::Test {
 protected:
  // The stub answers by race: 1 gives a real boolean, 2 gives the number 1, and any other race
  // raises an error.
  void SetUp() override {
    ASSERT_TRUE(LuaManager::getInstance()->DoString(
        "named = nil\n"
        "PlayerRace = { checkRaceClasses = function(race, class)\n"
        "  if race == 1 then return class <= 2 end\n"
        "  if race == 2 then return 1 end\n"
        "  error('no such race') end }\n"
        "Random_Name = { randomName = function(male, again)\n"
        "  named = tostring(male) .. '/' .. tostring(again) end }\n"));
  }
  void TearDown() override {
    // The script state outlives the test, so the globals are set back to nil to keep the stubs
    // from later tests.
    LuaManager::getInstance()->DoString("named = nil PlayerRace = nil Random_Name = nil");
  }
  static std::string global(const char* name) { return selection_fixtures::ScriptGlobalText(name); }
  CaptureAppender log_;
};

TEST_F(NewCharScriptTest, CheckRaceClassesTakesOnlyABooleanAnswer) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  const int top = lua_gettop(L);
  const struct {
    uint32_t race, classBit;
    // Race 1 with class 4 fails 4 <= 2. Race 2's answer of 1 is truthy in Lua yet must still
    // refuse.
    bool allowed;
  } cases[] = {{1, 1, true}, {1, 2, true}, {1, 4, false}, {2, 1, false}, {3, 1, false}};
  for (const auto& c : cases)
    EXPECT_EQ(client::shell::ScriptCheckRaceClasses(c.race, c.classBit), c.allowed)
        << c.race << "/" << c.classBit;
  EXPECT_TRUE(log_.contains("PlayerRace.checkRaceClasses. bug: "));
  EXPECT_EQ(lua_gettop(L), top);
  // The table exists but lacks the function, so the logged line names the member.
  LuaManager::getInstance()->DoString("PlayerRace = { }");
  log_.clear();
  EXPECT_FALSE(client::shell::ScriptCheckRaceClasses(1, 1));
  EXPECT_TRUE(log_.contains("[checkRaceClasses] - PlayerRace.checkRaceClasses"));
  LuaManager::getInstance()->DoString("PlayerRace = nil");
  // The text expected next is a prefix of the previous line, which would satisfy the check if it
  // stayed in the log.
  log_.clear();
  EXPECT_FALSE(client::shell::ScriptCheckRaceClasses(1, 1));
  EXPECT_TRUE(log_.contains("[checkRaceClasses] - PlayerRace"));
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(NewCharScriptTest, RandomNameGetsTheMaleFlagAndFalse) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  const int top = lua_gettop(L);
  client::shell::ScriptRandomName(true);
  // An omitted second argument would read "true/nil", so this shows false is really passed.
  EXPECT_EQ(global("named"), "true/false");
  client::shell::ScriptRandomName(false);
  EXPECT_EQ(global("named"), "false/false");
  EXPECT_EQ(lua_gettop(L), top);
}

}  // namespace new_char_wiring_tests
