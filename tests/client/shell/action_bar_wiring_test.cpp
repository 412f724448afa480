// The action bars' world over a headless game object: the owner by type,
// its death, battle flag, state, MP, rage, cool-down objects and repeated
// skill from the character; requests through the game's connection; the
// mouse operation and the area selection of the game; the bars' rows of
// the game's dialog point.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "client/game/world/game_fakes.h"
#include "client/game/world/game_fixture.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "client/shell/action_bar_wiring.h"
#include "client/shell/loading_wiring.h"

namespace client::shell {
namespace {

using client::hud::ActionBarInfo;
using client::hud::ActionBarTable;
using cvgame::world::CGame;
using cvgame::world::test::NotedUser;
using cvgame::world::test::RecordingConnection;

class ActionBarWiringTest : public cvgame::world::test::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    cvgame::world::GameServices withConnection = services();
    withConnection.connection = &connection_;
    game_ = std::make_unique<CGame>(withConnection);
    WireActionBars();
  }
  void TearDown() override {
    client::hud::SetActionBarWorld(nullptr);
    ActionBarTable::instance().clear();
    luaL_dostring(lua_, "cds = nil");
    HeadlessGameTest::TearDown();
  }
  NotedUser* addUser() {
    auto* user = new NotedUser(recorder_, "user", cvgame::world::bxMPID{1, 1});
    game_->setUser(user);
    return user;
  }
  RecordingConnection connection_{recorder_};
  GameActionBarWorld world_;
};

TEST_F(ActionBarWiringTest, WithoutAUserNoTypeHasAnOwner) {
  for (const int32_t type : {0, 1, 7, 8, 9}) {
    EXPECT_FALSE(world_.hasOwner(type)) << type;
    EXPECT_FALSE(world_.ownerDead(type)) << type;
    EXPECT_EQ(world_.ownerState(type), 2) << type;
  }
  EXPECT_EQ(world_.userMP(), 0u);
  EXPECT_EQ(world_.autoSkillId(1), 0);
  double total = -1, remaining = -1;
  EXPECT_FALSE(world_.cooldownTimes(1, 4, total, remaining));
  // An entry without an owner counts as usable.
  ActionBarInfo emote;
  emote._cType = client::hud::kBarEmote;
  emote.Validate(nullptr, nullptr);
  EXPECT_EQ(emote._nInvalid, 0u);
}

TEST_F(ActionBarWiringTest, TheLocalPlayerIsTheOwnerOfType1AndItsVehicleOfType8) {
  NotedUser* user = addUser();
  EXPECT_TRUE(world_.hasOwner(1));
  EXPECT_FALSE(world_.hasOwner(8)) << "the user rides nothing";
  EXPECT_FALSE(world_.hasOwner(7));
  struct Case {
    int32_t state;
    uint8_t battling;
    bool dead;
    uint32_t emoteCode;  // an emote is refused outside the idle state
  };
  const Case cases[] = {{2, 0, false, 0}, {7, 0, true, 17}, {12, 1, true, 17}, {3, 1, false, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    user->_eState = c.state;
    user->_bBattling = c.battling;
    EXPECT_EQ(world_.ownerState(1), c.state);
    EXPECT_EQ(world_.ownerDead(1), c.dead);
    EXPECT_EQ(world_.ownerInBattle(1), c.battling != 0);
    ActionBarInfo emote;
    emote._cType = client::hud::kBarEmote;
    emote.Validate(nullptr, nullptr);
    EXPECT_EQ(emote._nInvalid, c.emoteCode);
  }
  for (const auto& [mp, shown] : {std::pair{25, 25u}, std::pair{0, 0u}, std::pair{-3, 0u}}) {
    user->MP = mp;
    EXPECT_EQ(world_.userMP(), shown) << mp;
  }
  // The low 16 bits of the script property.
  user->nAutoSkillID = 0x12345;
  EXPECT_EQ(world_.autoSkillId(1), 0x2345);
  EXPECT_EQ(world_.autoSkillId(8), 0);
}

// The cool-down object comes from the character's own cool-down table.
TEST_F(ActionBarWiringTest, CooldownObjectsComeFromTheOwnersCooldownTable) {
  NotedUser* user = addUser();
  ASSERT_EQ(luaL_dostring(lua_,
                          "cds = {[4] = {getDelayTime = function() return 2000 end, check = "
                          "function() return 500 end}}\n"
                          "actor = {getCDManagerTable = function(self) return {get = function(t, "
                          "id) return cds[id] end} end}"),
            0);
  user->_objActor = luabind::globals(lua_)["actor"];
  double total = 0, remaining = 0;
  ASSERT_TRUE(world_.cooldownTimes(1, 4, total, remaining));
  EXPECT_DOUBLE_EQ(total, 2000);
  EXPECT_DOUBLE_EQ(remaining, 500);
  EXPECT_FALSE(world_.cooldownTimes(1, 5, total, remaining)) << "no object for id 5";
  EXPECT_FALSE(world_.cooldownTimes(8, 4, total, remaining)) << "no vehicle";
  luaL_dostring(lua_, "actor = nil");
}

TEST_F(ActionBarWiringTest, RequestsMouseOperationsAndAreaSelectionsAreTheGames) {
  world_.send({0x44, 0x05, 3});
  ASSERT_EQ(connection_.requests.size(), 1u);
  EXPECT_EQ(connection_.requests[0].bytes, (std::vector<uint8_t>{0x44, 0x05, 3}));
  EXPECT_TRUE(connection_.requests[0].wrap);
  world_.send({});
  EXPECT_EQ(connection_.requests.size(), 1u) << "nothing to send";

  game_->m_nMouseOperation = 14;
  EXPECT_EQ(world_.mouseOperation(), 14);
  struct Case {
    int32_t type;
    int32_t operation;  // after the selection starts from operation 0
  };
  for (const Case& c : {Case{1, 11}, Case{6, 11}, Case{2, 25}, Case{5, 28}, Case{3, 0}}) {
    game_->m_nMouseOperation = 0;
    world_.beginRegionSelect(3, 1, 2, 5, 127, c.type);
    EXPECT_EQ(game_->getMouseOperation(), c.operation) << c.type;
    EXPECT_EQ(game_->regionSelectKind(), 3) << c.type;
  }
}

// The game's point reaches the bars: leaving the game empties the table
// and the bars' row answers without the point's line for missing parts.
TEST_F(ActionBarWiringTest, TheGamesDialogPointReachesTheBars) {
  points_.dialogs.set(&AnswerGameDialog);
  ActionBarTable::instance().at(3)._cType = client::hud::kBarEmote;
  EXPECT_EQ(AnswerGameDialog("CDlgSpeedBar", "created", 0), 0);
  game_->setInGame(true);
  game_->setInGame(false);
  EXPECT_EQ(ActionBarTable::instance().at(3)._cType, client::hud::kBarEmpty);
  for (const std::string& line : log_.messages())
    EXPECT_EQ(line.find("[GameDialogs] CDlgSpeedBar"), std::string::npos) << line;
}

}  // namespace
}  // namespace client::shell
