// The stand-in's level-up script through the real cv_clients on the
// sample world: after the map is loaded it sends the user's property
// updates (380), its level 2 and then its properties 16 and 17. A test
// build's addition to the sample's scripts notes each "SetExtDataValue"
// call and, once, the user's new level: the level reached the local
// player's level change and the two properties its scripts' values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

class LevelUpOnScreen : public WorldScriptsOnScreen {
 protected:
  LevelUpOnScreen() : WorldScriptsOnScreen(&noteTheLevelUp) {}
  static void noteTheLevelUp(const fs::path& templates) {
    std::ofstream(templates / "script" / "entry.lua", std::ios::app)
        << "\nfunction SetExtDataValue(key, value)\n"
           "  LogInfo(string.format('[test] SetExtDataValue %s %d', key, value))\n"
           "end\n"
           "LevelUpNoted = false\n"
           "local sampleIdleBeforeLevelUp = OnIdle\n"
           "function OnIdle()\n"
           "  sampleIdleBeforeLevelUp()\n"
           "  if LevelUpNoted then return end\n"
           "  local actor = GetUser()\n"
           "  local user = actor ~= nil and actor._pUnit or nil\n"
           "  if user == nil or user.Level ~= 2 then return end\n"
           "  LevelUpNoted = true\n"
           "  LogInfo(string.format('[test] the user is at level %d', user.Level))\n"
           "end\n";
  }
};

TEST_F(LevelUpOnScreen, TheLevelAndTheTwoPropertiesReachTheUser) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::LevelUp}));
  EXPECT_TRUE(awaitKeepAlives(6, "level_up_alive"));
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_EQ(TimesIn(log, "[test] the user is at level 2"), 1u);
  EXPECT_EQ(TimesIn(log, "[test] SetExtDataValue _wStr 12"), 1u);
  EXPECT_EQ(TimesIn(log, "[test] SetExtDataValue _wVit 14"), 1u);
  // Each hint found its text in the sample's string table, and every
  // message was read whole.
  EXPECT_EQ(log.find("Not enough buffer"), std::string::npos);
  EXPECT_EQ(log.find("[LUA]error"), std::string::npos);
  EXPECT_EQ(HandlerErrors(log), "");
  EXPECT_EQ(log.find("bad length"), std::string::npos);
  if (HasFailure()) keep("level_up_end");
}

}  // namespace
}  // namespace world_scripts_screen
