// The quest log's task script calls through the client's wiring: the
// neighbour table's item action, item check and skill check reach
// Func.doExe with their modes and the headless game's characters, the
// mission texts' cost asks "Task.calcWidgetCostGold" with the user, and
// the census counts the neighbour part filled.
#include "client/shell/task_script_wiring.h"

#include <gtest/gtest.h>

#include <lauxlib.h>

#include <string>

#include "client/dialogs/dialog_neighbours.h"
#include "client/game/world/game_fixture.h"
#include "client/hud/common/mission_text.h"
#include "client/shell/hud_services_wiring.h"
#include "client/shell/point_census.h"
#include "orvix/kernel/points.h"
#include "point_filled.h"
#include "support/character_script_bindings.h"

namespace client::shell {
namespace {

using client::dialogs::Neighbours;

class TaskScriptWiringTest : public cvgame::world::test::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    orvix::test::RegisterCharacterScriptBindings();
    saved_ = Neighbours().questChecks;
    WireTaskScripts();
    run(R"(
      seen = {}
      Func = {doExe = function(mode, ...)
        local args = {...}
        local kindAt = mode == 8 and 4 or 5
        table.insert(seen, mode .. ' ' .. args[kindAt] .. ' ' .. type(args[kindAt + 1]))
        return true
      end}
    )");
  }
  void TearDown() override {
    run("Func = nil seen = nil");
    Neighbours().questChecks = saved_;
    HeadlessGameTest::TearDown();
  }
  void run(const char* chunk) { ASSERT_EQ(luaL_dostring(lua_, chunk), 0); }
  std::string seen() {
    luaL_dostring(lua_, "local s = table.concat(seen, ', ') seen = {} return s");
    std::string text = lua_tostring(lua_, -1);
    lua_pop(lua_, 1);
    return text;
  }

  client::dialogs::DialogNeighbours::QuestChecks saved_;
};

TEST_F(TaskScriptWiringTest, TheNeighbourChecksAndTheItemActionGoToTheDispatcher) {
  client::characters::CClientCharPlayer* other = addPlayer("other", 5);
  client::dialogs::DialogNeighbours& neighbours = Neighbours();
  EXPECT_TRUE(neighbours.questDoCheck(4, 1, 2, 1, 1, other, nullptr));
  EXPECT_TRUE(neighbours.questSkillDoCheck(4, true, 2, 1, 1, other, 0));
  // A kind outside the byte is no kind: nothing is called.
  EXPECT_FALSE(neighbours.questSkillDoCheck(4, true, 2, 1, 257, other, 0));
  neighbours.questDoExe(4, 3, 1, 1, other, 127);
  EXPECT_EQ(seen(), "3 1 userdata, 12 1 userdata, 8 1 userdata");
  for (const std::string& line : log_.messages())
    EXPECT_EQ(line.find("not there yet"), std::string::npos) << line;
}

TEST_F(TaskScriptWiringTest, TheMissionTextsCostComesFromTheTaskScript) {
  WireHudServices();
  run("Task = {calcWidgetCostGold = function(user, t, w) return t * 100 + w end}");
  EXPECT_EQ(std::u16string(client::hud::CStringTransform::instance().TransformStr("|g1203|")),
            u"1203");
  run("Task = nil");
  client::hud::SetMissionTextServices({});
}

TEST_F(TaskScriptWiringTest, TheCensusCountsTheQuestChecksFilled) {
  orvix::kernel::ResetPointsForTest();
  DeclareClientPoints();
  EXPECT_TRUE(test::PointFilled("DialogNeighbours.questChecks"));
  orvix::kernel::ResetPointsForTest();
}

}  // namespace
}  // namespace client::shell
