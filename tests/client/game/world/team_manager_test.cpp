// The client's team manager on the game: the hooks' characters, titles and
// scripts, the out-of-sight recovery, the property values and the game's
// frame update and handler table.
#include <gtest/gtest.h>

#include "team_fixture.h"

namespace cvgame::world::test {
namespace {

using Lines = std::vector<std::string>;

// Checks the team manager from the messages down to the characters, labels, head icons and
// scripts, and calls some of its methods directly. Most tests start with makeTeam, which forms a
// two-member local team and drains the calls and notes it caused; tests of the joining itself
// build the team step by step. Member records are kept by the manager and characters by the game,
// and several tests pull the two apart to see which one wins. Time-based recovery is driven by
// handing update a number of milliseconds.
class TeamManagerOnGameTest : public TeamGameTest {
 protected:
  // The user (database id 42) and another player (43) in the user's team
  // {7, 1}: the user captain in slot 0, the other in slot 1.
  void makeTeam() {
    // Both characters must exist before the messages, which write the team handle and slot into
    // them.
    me_ = user("Me", 1, 42);
    other_ = player("Other", 2, 43);
    ASSERT_EQ(receive(created(tid_, me_->MPID)), 0);
    ASSERT_EQ(receive(membersOf(tid_, {member(tid_, 0, 42, "Me", me_->MPID),
                                       member(tid_, 1, 43, "Other", other_->MPID)})),
              0);
    // Drops what forming the team recorded, so a test sees only its own effects.
    calls();
    noted();
  }
  zephrin::Team* team() { return teams_->getTeam(teams_->localHandle(tid_)); }

  const bxMPID tid_{7, 1};
  CClientCharUser* me_ = nullptr;
  CClientCharPlayer* other_ = nullptr;
};

TEST_F(TeamManagerOnGameTest, MembersOfTheLocalTeamReachItsCharactersTitlesAndScripts) {
  me_ = user("Me", 1, 42);
  other_ = player("Other", 2, 43);
  ASSERT_EQ(receive(created(tid_, me_->MPID)), 0);
  // Creating the team already puts the user into slot 0, before a member list arrives.
  EXPECT_EQ(calls(), Lines{"onJoinTeam"});
  const bxMPID handle = teams_->localHandle(tid_);
  EXPECT_EQ(me_->_mpidTeamLocal, handle);
  EXPECT_EQ(me_->_cTeamIndex, 0);
  EXPECT_EQ(me_->_bSameTeamAsUser, 1);
  ASSERT_EQ(receive(membersOf(tid_, {member(tid_, 0, 42, "Me", me_->MPID),
                                     member(tid_, 1, 43, "Other", other_->MPID)})),
            0);
  // The earlier read emptied the list, so this onJoinTeam is a second call, made as the member
  // list adds the local player.
  EXPECT_EQ(calls(), (Lines{"onJoinTeam", "addMemberInfo member:Me/42/0/hp50",
                            "addMemberInfo member:Other/43/1/hp50"}));
  EXPECT_EQ(other_->_mpidTeamLocal, handle);
  EXPECT_EQ(other_->_cTeamIndex, 1);
  EXPECT_EQ(other_->_bSameTeamAsUser, 1);
  EXPECT_EQ(team()->_cMemberCount, 2);
}

TEST_F(TeamManagerOnGameTest, AMemberOfAnotherTeamChangesItsCharacterButCallsNoScript) {
  me_ = user("Me", 1, 42);
  other_ = player("Other", 2, 43);
  const bxMPID theirs{9, 9};
  // A member list does not create a team. The TeamInfo below does, after which a list for the same
  // id is accepted.
  ASSERT_EQ(receive(membersOf(theirs, {})), -1);  // no record yet
  msg::TeamInfo info;
  info.tid = wire(theirs);
  ASSERT_EQ(receive(info), 0);
  noted();
  ASSERT_EQ(receive(membersOf(theirs, {member(theirs, 2, 43, "Other", other_->MPID)})), 0);
  EXPECT_EQ(calls(), Lines{});
  EXPECT_EQ(other_->_mpidTeamLocal, teams_->localHandle(theirs));
  EXPECT_EQ(other_->_cTeamIndex, 2);
  EXPECT_EQ(other_->_bSameTeamAsUser, 0);
  // The label over the character is refreshed for a foreign team too; only the scripts are left
  // out.
  EXPECT_EQ(noted(), Lines{"teamLabel Other"});
}

TEST_F(TeamManagerOnGameTest, RemovingTheLastMemberDeletesTheRecordAndItsEntry) {
  makeTeam();
  msg::TeamKickMember kick;
  kick.tid = wire(tid_);
  kick.slot = 1;
  ASSERT_EQ(receive(kick), 0);
  // Kicking another member takes out its entry and no more; the record stays while slot 0 is
  // taken.
  EXPECT_EQ(calls(), Lines{"delMemberInfo member:Other/43/1/hp50"});
  EXPECT_FALSE(other_->isInTeam());
  EXPECT_EQ(other_->_cTeamIndex, -1);
  ASSERT_NE(team(), nullptr);
  kick.slot = 0;
  ASSERT_EQ(receive(kick), 0);
  // The scripts get the member before the notice that the local player left, so its data is still
  // readable when the entry is removed.
  EXPECT_EQ(calls(), (Lines{"delMemberInfo member:Me/42/0/hp50", "onLeaveTeam"}));
  EXPECT_FALSE(me_->isInTeam());
  EXPECT_EQ(teams_->localHandle(tid_), bxMPID{});
  // The id's entry must go along with the record, or a later message would be led to a deleted
  // team.
  EXPECT_TRUE(teams_->_mapTeamLocal.empty());
  // A later message of that id finds no team.
  msg::TeamSetLootMode loot;
  loot.tid = wire(tid_);
  EXPECT_EQ(receive(loot), -1);
  EXPECT_EQ(linesWith("[TeamManager_Client::onT2ASetLootMode]: NULL == pTeam!"), 1u);
}

TEST_F(TeamManagerOnGameTest, TheLocalPlayerTakesItsTeamsHeadIconsAndLeavesThemEmpty) {
  me_ = user("Me", 1, 42);
  ASSERT_EQ(receive(created(tid_, me_->MPID)), 0);
  // Set before the member list arrives, so the icons can reach the player only by being copied
  // from the team on joining.
  team()->setHeadIconTarget(2, zephrin::HeadIconTarget(zephrin::HeadIconTarget::kPlayer, 77u));
  noted();
  ASSERT_EQ(receive(membersOf(tid_, {member(tid_, 0, 42, "Me", me_->MPID)})), 0);
  const std::string empty = " 0:0";
  // Eight pairs of kind and id; index 2 shows the player kind, 1, with id 77.
  EXPECT_EQ(noted(), (Lines{"teamLabel Me", "headIcons" + empty + empty + " 1:77" + empty + empty +
                                                empty + empty + empty}));
  msg::TeamKickMember kick;
  kick.tid = wire(tid_);
  // The slot is left at its default, 0, which is the user's own.
  ASSERT_EQ(receive(kick), 0);
  std::string none = "headIcons";
  for (int i = 0; i < 8; ++i) none += empty;
  // All eight icons are overwritten with empty ones, so none of the old team's remain.
  EXPECT_EQ(noted(), (Lines{"teamLabel Me", none}));
}

TEST_F(TeamManagerOnGameTest, CaptainChangeTellsTheScriptsAndRefreshesBothTitles) {
  makeTeam();
  msg::TeamChangeCaptain change;
  change.tid = wire(tid_);
  change.slot = 1;
  ASSERT_EQ(receive(change), 0);
  EXPECT_EQ(calls(), Lines{"popMemberFront member:Other/43/1/hp50"});
  // The new captain's label comes first, then the old one's, as both titles change.
  EXPECT_EQ(noted(), (Lines{"teamLabel Other", "teamLabel Me"}));
  EXPECT_EQ(team()->_cCaptain, 1);
}

TEST_F(TeamManagerOnGameTest, CaptainChangeToAnEmptySlotIsLoggedAndRefreshesNoTitle) {
  makeTeam();
  // Called directly with old slot 0 and new slot 3. Slot 3 is empty, so the call fails before a
  // label or script is touched.
  EXPECT_FALSE(teams_->onChangeCaptain(teams_->localHandle(tid_), 0, 3));
  EXPECT_EQ(linesWith("[TeamManager_Client::onChangeCaptain]: NULL == pMemberNewCap!"), 1u);
  EXPECT_EQ(noted(), Lines{});
  EXPECT_EQ(calls(), Lines{});
}

TEST_F(TeamManagerOnGameTest, MembersOutOfSightRecoverOnTheFrameUpdate) {
  makeTeam();
  zephrin::TeamMember* away = team()->getMember(1);
  // Out of sight: the character under that id has another database id.
  other_->DBID = 99;
  away->_nHPRecover = 10;
  struct Case {
    uint32_t timer;
    int32_t hp;
    int32_t kept;
  };
  // Nothing is added until 2000 ms have gathered; then each whole second pays the recovery value.
  // 2500 ms give 2 x 10, so 50 becomes 70 and 500 ms are kept. 1999 ms add nothing and are kept
  // whole.
  for (const Case& c : {Case{2500, 70, 500}, Case{1999, 50, 1999}}) {
    SCOPED_TRACE(c.timer);
    away->_nHP = 50;
    // Each case starts from zero, or the time left by the one before would count too.
    away->_nHPRecoverTime = 0;
    teams_->update(c.timer);
    EXPECT_EQ(away->_nHP, c.hp);
    EXPECT_EQ(away->_nHPRecoverTime, c.kept);
    // Below the maximum the member goes to the scripts every frame.
    EXPECT_EQ(calls(), Lines{"updateMemberInfo member:Other/43/1/hp" + std::to_string(c.hp)});
  }
  // In sight under its own database id: nothing is estimated.
  other_->DBID = 43;
  teams_->update(2500);
  // Still the 50 set by the last case: a member in sight gets no estimate, and no script call
  // either.
  EXPECT_EQ(away->_nHP, 50);
  EXPECT_EQ(calls(), Lines{});
}

TEST_F(TeamManagerOnGameTest, StateTwoRecoversEnergyButNeitherHealthNorMana) {
  makeTeam();
  zephrin::TeamMember* away = team()->getMember(1);
  other_->DBID = 99;
  // This state stops health and mana but not energy: 3000 ms at 10 a second bring energy from 0 to
  // 30, while health stays at 50.
  away->_cState = zephrin::TM_STATE_NO_HP_MP_RECOVERY;
  away->_cJobIndex = 0;
  away->_nHPRecover = away->_nEPRecover = 10;
  away->_nEP = 0;
  away->_nEPMax = 100;
  teams_->update(3000);
  EXPECT_EQ(away->_nHP, 50);
  EXPECT_EQ(away->_nEP, 30);
}

TEST_F(TeamManagerOnGameTest, TheGameFrameRunsTheManagersUpdate) {
  makeTeam();
  other_->DBID = 99;
  team()->getMember(1)->_nHPRecover = 10;
  // The game takes seconds and the manager milliseconds: 2.5 becomes 2500, the same step from 50
  // to 70 as above.
  game_->update(0, 2.5f);
  EXPECT_EQ(team()->getMember(1)->_nHP, 70);
}

TEST_F(TeamManagerOnGameTest, PropertyValuesOfTheLocalTeamTakeTheCharactersValues) {
  makeTeam();
  // The character in sight has 77 and the message says 10; the character's value wins in the
  // record and in the script call.
  other_->HP = 77;
  const int32_t hp = 10;
  const bxMPID handle = teams_->localHandle(tid_);
  EXPECT_TRUE(teams_->updateTeamMemberPro(handle, 1, zephrin::TM_PRO_HP,
                                          reinterpret_cast<const uint8_t*>(&hp), 4));
  EXPECT_EQ(team()->getMember(1)->_nHP, 77);
  EXPECT_EQ(calls(), Lines{"updateMemberInfo member:Other/43/1/hp77"});
  // A wrong width, a free slot, an unknown team.
  EXPECT_FALSE(teams_->updateTeamMemberPro(handle, 1, zephrin::TM_PRO_HP,
                                           reinterpret_cast<const uint8_t*>(&hp), 2));
  EXPECT_FALSE(teams_->updateTeamMemberPro(handle, 4, zephrin::TM_PRO_HP,
                                           reinterpret_cast<const uint8_t*>(&hp), 4));
  EXPECT_FALSE(teams_->updateTeamMemberPro(bxMPID{}, 1, zephrin::TM_PRO_HP,
                                           reinterpret_cast<const uint8_t*>(&hp), 4));
  EXPECT_EQ(linesWith("[TeamManager_Client::updateTeamMemberPro]: setPro failed!"), 1u);
  EXPECT_EQ(linesWith("[TeamManager_Client::updateTeamMemberPro]:NULL == pMember!"), 1u);
  EXPECT_EQ(linesWith("[TeamManager_Client::updateTeamMemberPro]:NULL == pTeam!"), 1u);
  // A type past the table counts as applied and still reaches the scripts.
  EXPECT_TRUE(teams_->updateTeamMemberPro(handle, 1, 30, reinterpret_cast<const uint8_t*>(&hp), 4));
  // Nothing in the member changed, so health is still 77, but the update is sent all the same.
  EXPECT_EQ(calls(), Lines{"updateMemberInfo member:Other/43/1/hp77"});
}

TEST_F(TeamManagerOnGameTest, TheHandlerTableReachesTheManagerWhileTheGameLives) {
  me_ = user("Me", 1, 42);
  const msg::Bytes bytes = msg::test::encodedTeam(created(tid_, me_->MPID));
  // Goes through the game's own table, so a missing or wrong row for this message would show here.
  const handlers::MessageRow* row = handlers::findRow(msg::kTeamCreate);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(
      handlers::processRow(*row, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())));
  EXPECT_EQ(calls(), Lines{"onJoinTeam"});
  EXPECT_EQ(teams_->world() != nullptr, true);
  // The manager outlives the game in this test, so the game must clear the manager's pointer to it
  // when it ends.
  game_.reset();
  EXPECT_EQ(teams_->world(), nullptr);
}

TEST_F(TeamManagerOnGameTest, ScriptErrorsAreLoggedWithTheMethodsLabel) {
  ASSERT_EQ(luaL_dostring(lua_, "TeamManager.onJoinTeam = function() error('broken') end"), 0);
  // The failing call must leave the Lua stack as high as it was, or entries would pile up with
  // each error.
  const int top = lua_gettop(lua_);
  teams_->luaOnJoinTeam();
  EXPECT_EQ(lua_gettop(lua_), top);
  EXPECT_EQ(linesWith("[LUA]error occurred when call TeamManager_Client::luaOnJoinTeam. bug:"), 1u);
  // A function that is not there is skipped.
  ASSERT_EQ(luaL_dostring(lua_, "TeamManager.onLeaveTeam = nil"), 0);
  // A missing script function is no error: the call is passed over and nothing is recorded.
  teams_->luaOnLeaveTeam();
  EXPECT_EQ(calls(), Lines{});
}

}  // namespace
}  // namespace cvgame::world::test
