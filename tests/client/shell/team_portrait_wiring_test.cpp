// The team portraits inside the client: the dialog port's team refresh
// and the characters' portrait point rebuild them from the game's player
// table; message 775 reaches them through the dialog messages, the wrong
// length changing nothing; the world answers from the game object and the
// player menu goes to its hook.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/characters/char_teams.h"
#include "client/game/world/game_fixture.h"
#include "client/game/world/team_info_update.h"
#include "client/hud/portraits/team_portrait.h"
#include "client/hud/team_member_records.h"
#include "client/shell/dialog_port_wiring.h"
#include "client/shell/hud_services_wiring.h"
#include "client/shell/team_portrait_wiring.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_event.h"
#include "zephrin/team_manager.h"

namespace client::shell {
namespace {

using client::hud::CDlgTeamPortrait;
using cvgame::world::test::NotedPlayer;
using cvgame::world::test::NotedUser;
using orvix::kernel::bxMPID;

const bxMPID kTeamServerId{900, 1};

class TeamPortraitWiringTest : public cvgame::world::test::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    game_.reset();
    cvgame::world::GameServices services = HeadlessGameTest::services();
    services.dialogMessage = &DialogMessage;
    game_ = std::make_unique<cvgame::world::CGame>(std::move(services));
    WireTeamPortraits();
    client::characters::setCharTeamManager(&teams_);
    teamLocal_ = teams_.addTeam(kTeamServerId);
    user_ = new NotedUser(recorder_, "me", bxMPID{1, 1});
    game_->addPlayer(user_);
    game_->setUser(user_);
    join(*user_, 0);
  }
  void TearDown() override {
    SetTeamPortraitMenu(nullptr);
    client::hud::SetTeamPortraitWorld(nullptr);
    cvgame::world::SetTeamInfoUpdate(nullptr);
    client::characters::setCharTeamManager(nullptr);
    HeadlessGameTest::TearDown();
    orvix::engine::CDlgMgr::instance().destroyAll();
    delete CDlgTeamPortrait::existing();
  }
  NotedPlayer* member(const char* name, uint32_t key, uint8_t position) {
    auto* player = new NotedPlayer(recorder_, name, bxMPID{key, 1});
    game_->addPlayer(player);
    player->setMaxHP(100);
    player->setHP(80);
    join(*player, position);
    return player;
  }
  void join(client::characters::CClientCharBase& character, uint8_t position) {
    hud_tests::JoinTeam(teams_, kTeamServerId, teamLocal_, character, position);
  }
  int handle(const cvgame::msg::Bytes& bytes) {
    return game_->handleMessage(CDlgTeamPortrait::kAttrChangedId, nullptr, bytes.data(),
                                static_cast<uint32_t>(bytes.size()));
  }

  zephrin::TeamManager_Local teams_;
  bxMPID teamLocal_;
  NotedUser* user_ = nullptr;
};

// The team manager's refresh through the dialog port makes the portraits
// and fills them from the game's players; the characters' portrait
// point's team part rebuilds them for a player in a team.
TEST_F(TeamPortraitWiringTest, TheTeamRefreshFillsTheSlotsFromTheGamesPlayers) {
  NotedPlayer* second = member("second", 2, 1);
  EXPECT_FALSE(CDlgTeamPortrait::hasInstance());
  ClientDialogPort().refreshTeamPortraits();
  ASSERT_TRUE(CDlgTeamPortrait::hasInstance());
  CDlgTeamPortrait* portraits = CDlgTeamPortrait::existing();
  EXPECT_EQ(portraits->findMember(second->MPID), 0);
  EXPECT_EQ(portraits->findMember(user_->MPID), CDlgTeamPortrait::kNoSlot);

  NotedPlayer* third = member("third", 3, 2);
  EXPECT_EQ(portraits->findMember(third->MPID), CDlgTeamPortrait::kNoSlot);
  RefreshTeamPortraitOf(*third);
  EXPECT_EQ(portraits->findMember(third->MPID), 1);
  // A player outside every team rebuilds nothing.
  auto* stranger = new NotedPlayer(recorder_, "stranger", bxMPID{9, 1});
  game_->addPlayer(stranger);
  teams_.getTeam(teamLocal_)->delMember(2);
  RefreshTeamPortraitOf(*stranger);
  EXPECT_EQ(portraits->findMember(third->MPID), 1);
  RefreshTeamPortraitOf(*second);
  EXPECT_EQ(portraits->findMember(third->MPID), CDlgTeamPortrait::kNoSlot);
}

// Message 775 through the game's handler and the dialog messages sets the
// player's HP; one of the wrong length changes nothing and reaches no row
// of the game's dialog point.
TEST_F(TeamPortraitWiringTest, MessageSevenSevenFiveReachesThePortraits) {
  NotedPlayer* second = member("second", 2, 1);
  ClientDialogPort().refreshTeamPortraits();
  cvgame::msg::Bytes longer = hud_tests::AttrMessage(0, 10, 100, second->MPID);
  longer.push_back(0);
  handle(longer);
  EXPECT_EQ(second->getHP(), 80);
  EXPECT_EQ(handle(hud_tests::AttrMessage(0, 30, 60, second->MPID)), 0);
  EXPECT_EQ(second->getHP(), 30);
  EXPECT_EQ(second->getMaxHP(), 60);
  for (const std::string& call : recorder_.calls)
    EXPECT_EQ(call.find("CDlgTeamPortrait"), std::string::npos) << call;
}

// The portraits' world answers from the game object, and the player menu
// goes to the hook that is set.
TEST_F(TeamPortraitWiringTest, TheWorldAnswersFromTheGameAndTheMenuGoesToItsHook) {
  NotedPlayer* second = member("second", 2, 1);
  ClientDialogPort().refreshTeamPortraits();
  CDlgTeamPortrait* portraits = CDlgTeamPortrait::existing();
  ASSERT_NE(portraits, nullptr);
  std::vector<bxMPID> menus;
  SetTeamPortraitMenu([&menus](int32_t, int32_t, const bxMPID& id, int32_t kind, int32_t) {
    if (kind == 1) menus.push_back(id);
  });
  // Without a layout the slot has no button: the world's menu is asked
  // straight, as the dialog's click asks it.
  client::hud::teamPortraitWorld().showPlayerMenu(3, 4, second->MPID, 1, 0);
  EXPECT_EQ(menus, (std::vector<bxMPID>{second->MPID}));
  EXPECT_EQ(client::hud::teamPortraitWorld().lookupPlayer(second->MPID), second);
  EXPECT_EQ(client::hud::teamPortraitWorld().localPlayer(), user_);
  EXPECT_EQ(client::hud::teamPortraitWorld().mouseOperation(), game_->getMouseOperation());
  EXPECT_EQ(portraits->findMember(second->MPID), 0);
}

}  // namespace
}  // namespace client::shell
