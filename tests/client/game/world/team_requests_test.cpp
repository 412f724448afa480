// The team manager's requests on the game: their local checks, their bytes
// and their routes.
#include <gtest/gtest.h>

#include "client/game/team/team_manager_script.h"
#include "client/game/world/game_team_view_script.h"
#include "team_fixture.h"

namespace cvgame::world::test {
namespace {

using Lines = std::vector<std::string>;

class TeamRequestsOnGameTest : public TeamGameTest {
 protected:
  // The last number is the database id, which requests carry in their head: later tests expect 42
  // there for the user.
  void SetUp() override {
    TeamGameTest::SetUp();
    me_ = user("Me", 1, 42);
    other_ = player("Other", 2, 43);
  }
  // The user's team {7, 1}, the user captain in slot 0 and Other in slot 1.
  void makeTeam() {
    // The team must exist before its members arrive, so the creation message comes first and the
    // member list second.
    ASSERT_EQ(receive(created(tid_, me_->MPID)), 0);
    ASSERT_EQ(receive(membersOf(tid_, {member(tid_, 0, 42, "Me", me_->MPID),
                                       member(tid_, 1, 43, "Other", other_->MPID)})),
              0);
    // Reading these two lists also empties them, which is why the results are ignored. The sent
    // frames are kept: a waiting invitation goes out while the team is being made, and
    // InvitePlayerTakesItsBranch looks for it afterwards.
    calls();
    noted();
  }
  // The frames sent, and forgets them.
  std::vector<std::string> sent() {
    // Use this when a test is finished with the frames. Plain frames() leaves them in place, which
    // decodedLast needs in order to read the newest one.
    std::vector<std::string> lines = frames();
    connection_.frames.clear();
    return lines;
  }
  const std::vector<uint8_t>& last() const { return connection_.frames.back().bytes; }
  template <class Request>
  Request decodedLast() {
    // Decoding must use up the whole frame, so a field missing from either the sender or the
    // struct shows up as a length mismatch. At least one frame must have been sent, or last() has
    // nothing to refer to.
    Request request;
    EXPECT_EQ(msg::decode(last().data(), static_cast<uint32_t>(last().size()), request),
              static_cast<int>(last().size()));
    return request;
  }

  const bxMPID tid_{7, 1};
  CClientCharUser* me_ = nullptr;
  CClientCharPlayer* other_ = nullptr;
};

TEST_F(TeamRequestsOnGameTest, CreateIsWrappedWithItsTextsCutToTheirFields) {
  // This name is turned down locally, so no frame leaves the client.
  teams_->requestCreateTeam("a bad name", "", 0, 0, 0);
  EXPECT_EQ(sent(), Lines{});
  teams_->requestCreateTeam(std::string(45, 'n'), std::string(20, 'p'), 1, 0, 9);
  // A line gives the route, the message number and the length in bytes. Here the long texts have
  // been cut, 45 letters to 39 and 20 to 12, so the length stays at 71 whatever was typed.
  EXPECT_EQ(frames(), Lines{"wrapped 1055 71"});
  const auto request = decodedLast<msg::TeamRequestCreate>();
  EXPECT_EQ(msg::fieldText(request.name, sizeof request.name), std::string(39, 'n'));
  EXPECT_EQ(msg::fieldText(request.password, sizeof request.password), std::string(12, 'p'));
  EXPECT_EQ(request.lootMode, 1u);
  EXPECT_EQ(request.assignRare, 9u);
  // In a team nothing is sent or shown.
  connection_.frames.clear();
  makeTeam();
  teams_->requestCreateTeam("Band", "", 0, 0, 0);
  EXPECT_EQ(sent(), Lines{});
  EXPECT_EQ(noted(), Lines{});
}

TEST_F(TeamRequestsOnGameTest, JoinSendsAnEmptyPasswordOrShowsAlreadyInTeam) {
  EXPECT_TRUE(teams_->requestJoinTeam(bxMPID{9, 9}, ""));
  const auto join = decodedLast<msg::TeamRequestJoin>();
  EXPECT_EQ(join.tid, wire(bxMPID{9, 9}));
  // The password field starts at byte 10 and fills the other 13 of the 23 bytes. An empty password
  // must clear all of it, so that no stray memory is sent.
  EXPECT_EQ(std::vector<uint8_t>(last().begin() + 10, last().end()), std::vector<uint8_t>(13, 0));
  EXPECT_EQ(frames(), Lines{"wrapped 1057 23"});
  connection_.frames.clear();
  makeTeam();
  // Joining while in a team returns false and shows a hint, unlike creating a team, which is
  // silent in the same situation.
  EXPECT_FALSE(teams_->requestJoinTeam(bxMPID{9, 9}, "x"));
  EXPECT_EQ(sent(), Lines{});
  EXPECT_EQ(noted(), Lines{"hint ALREADY_IN_TEAM"});
}

TEST_F(TeamRequestsOnGameTest, CaptainRequestsCheckTheSlotAndTheCaptain) {
  makeTeam();
  struct Case {
    // Slot 0 is the captain's own, 5 is past the last slot, and 1 is a real member. Only the last
    // one lets a request out.
    uint8_t slot;
    size_t sent;
  } cases[] = {{0, 0}, {5, 0}, {1, 1}};
  for (const Case& c : cases) {
    teams_->requestChangeCaptain(c.slot);
    teams_->requestKickMember(c.slot);
    // Each case makes two calls, a change of captain and a kick, hence twice the expected number.
    // Refused cases leave no frames, so there is nothing to clear before the next.
    EXPECT_EQ(connection_.frames.size(), 2 * c.sent) << static_cast<int>(c.slot);
    if (c.sent) {
      EXPECT_EQ(sent(), (Lines{"1053 1060 23", "1053 1061 23"}));
    }
  }
  // Not the captain: nothing.
  team::TeamManager_Client& teams = *teams_;
  // The captain's place is moved to slot 1 directly in the record, so the user in slot 0 loses the
  // right to ask. The record is found by its local handle, not by the id used on the wire.
  teams.getTeam(teams.localHandle(tid_))->_cCaptain = 1;
  teams.requestChangeCaptain(2);
  teams.requestSetAssignRare(9);
  EXPECT_EQ(sent(), Lines{});
  teams.getTeam(teams.localHandle(tid_))->_cCaptain = 0;
  teams.requestSetAssignRare(9);
  const auto rare = decodedLast<msg::TeamRequestSetAssignRare>();
  EXPECT_EQ(rare.value, 9u);  // no range test
  EXPECT_EQ(rare.head.dbid, 42u);
  EXPECT_EQ(rare.tid, wire(tid_));
}

TEST_F(TeamRequestsOnGameTest, AcceptInviteSendsBothMessagesInOrder) {
  teams_->acceptInvite(bxMPID{9, 9}, "Inviter");
  // The answer to the inviter comes first and the join second, and they take different routes. The
  // first frame is therefore decoded by hand below, because decodedLast reads only the newest.
  EXPECT_EQ(frames(), (Lines{"1053 1063 76", "wrapped 1064 22"}));
  const auto join = decodedLast<msg::TeamRequestAcceptInviteJoin>();
  EXPECT_EQ(join.head.dbid, 42u);
  EXPECT_EQ(join.tid, wire(bxMPID{9, 9}));
  msg::TeamRequestAcceptInvite accept;
  const auto& first = connection_.frames.front().bytes;
  ASSERT_EQ(msg::decode(first.data(), static_cast<uint32_t>(first.size()), accept), 76);
  EXPECT_EQ(msg::fieldText(accept.first, 31), "Inviter");
  EXPECT_EQ(msg::fieldText(accept.second, 31), "Me");
}

TEST_F(TeamRequestsOnGameTest, InvitePlayerTakesItsBranch) {
  // Without a team: the scripts start one and the name waits.
  teams_->requestInvitePlayer("Friend", true);
  EXPECT_EQ(calls(), Lines{"requestCreateTeam nil"});
  // The name is kept because a team must exist before anyone can be invited. It is used up when
  // the team is made, so the same invitation is not sent twice.
  EXPECT_EQ(teams_->pendingInvitee(), "Friend");
  EXPECT_EQ(sent(), Lines{});
  // The next team made sends the invitation for it.
  makeTeam();
  EXPECT_EQ(teams_->pendingInvitee(), "");
  EXPECT_EQ(sent(), Lines{"1053 1062 53"});
  // A member of the own team in sight: kicked with toggle, a hint without.
  teams_->requestInvitePlayer("Other", false);
  EXPECT_EQ(noted(), (Lines{"hint YOU_ARE_IN_SAME_TEAM"}));
  teams_->requestInvitePlayer("Other", true);
  // The kick names a slot, not a player: Other sits in slot 1 of the user's team.
  EXPECT_EQ(decodedLast<msg::TeamRequestKickMember>().value, 1);
  EXPECT_EQ(sent(), Lines{"1053 1061 23"});
  // A player in another team.
  auto* stranger = player("Stranger", 3, 44);
  const bxMPID theirs{9, 9};
  // The foreign team has to be announced first, since only then does the manager have a local
  // handle to give to the stranger.
  msg::TeamInfo info;
  info.tid = wire(theirs);
  ASSERT_EQ(receive(info), 0);
  stranger->setTeamMPID(teams_->localHandle(theirs));
  teams_->requestInvitePlayer("Stranger", true);
  EXPECT_EQ(noted(), Lines{"hint TEAMADD_INTEAM"});
  // A full team.
  team::TeamManager_Client& teams = *teams_;
  // The count alone is raised to 5, the size of a full team, without adding members. It is set
  // back to 2 below, where the same invitation goes through by name although no such player is in
  // view.
  teams.getTeam(teams.localHandle(tid_))->_cMemberCount = 5;
  teams_->requestInvitePlayer("Nobody", true);
  EXPECT_EQ(noted(), Lines{"hint TEAM_FULL"});
  EXPECT_EQ(sent(), Lines{});
  teams.getTeam(teams.localHandle(tid_))->_cMemberCount = 2;
  teams_->requestInvitePlayer("Nobody", true);
  EXPECT_EQ(sent(), Lines{"1053 1062 53"});
  EXPECT_EQ(noted(), Lines{"hint REQUEST_INVITE_PLAYER_TEAM Nobody"});
}

TEST_F(TeamRequestsOnGameTest, InvitingAPlayerOfATeamWithoutOneAsksToJoinIt) {
  const bxMPID theirs{9, 9};
  msg::TeamInfo info;
  info.tid = wire(theirs);
  ASSERT_EQ(receive(info), 0);
  other_->setTeamMPID(teams_->localHandle(theirs));
  teams_->requestInvitePlayer("Other", true);
  // With no team of the user's own, inviting someone who has one makes exactly one script call.
  // Nothing is sent from here and no team is created.
  EXPECT_EQ(calls().size(), 1u);
  EXPECT_EQ(sent(), Lines{});
}

TEST_F(TeamRequestsOnGameTest, EveryRequestHasItsBytesAndRoute) {
  // The user must be captain of a team with a member in slot 1, or the local checks would stop
  // several of the requests below.
  makeTeam();
  teams_->requestLeaveTeam();
  teams_->requestSetTeamName(std::string(45, 'n'));
  teams_->requestSetTeamPassword("pw");
  teams_->requestShowTeamName(true);
  teams_->requestSetLootMode(1);
  teams_->requestSetAssignMode(1);
  teams_->requestTeamInfo(3, 4);
  teams_->requestInviteRequest(std::string(40, 'f'));
  teams_->acceptInviteRequest("A", "B");
  teams_->refuseInviteRequest("A", "B");
  teams_->refuesInvite("A");
  teams_->requestCallMember(1);
  teams_->sendMemberInCallState(1);
  teams_->acceptMemberCall(1);
  teams_->refuseMemberCall(1);
  // This one is out of range and sends nothing: the sixteen calls give fifteen frames.
  teams_->refuseMemberCall(5);
  EXPECT_EQ(frames(), (Lines{"1053 1059 23", "1053 1073 62", "1053 1074 35", "1053 1075 23",
                             "1053 1076 26", "1053 1077 26", "1053 1079 22", "1053 1067 53",
                             "1053 1068 76", "1053 1069 76", "1053 1065 76", "1053 1109 15",
                             "1053 1113 15", "1053 1114 15", "1053 1116 15"}));
  // The text starts at byte 22, after the head and the team id. Reading it as a C string also
  // proves that the cut name still ends in a zero: 39 letters here, and 30 for the player name in
  // frame 7.
  const auto& name = connection_.frames[1].bytes;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&name[22])), std::string(39, 'n'));
  const auto& invitee = connection_.frames[7].bytes;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&invitee[22])), std::string(30, 'f'));
}

TEST_F(TeamRequestsOnGameTest, WithoutALocalPlayerNothingIsSent) {
  game_->setUser(nullptr);
  teams_->acceptInvite(bxMPID{1, 1}, "A");
  teams_->requestTeamInfo(1, 2);
  teams_->requestInvitePlayer("A", true);
  EXPECT_FALSE(teams_->requestJoinTeam(bxMPID{1, 1}, ""));
  EXPECT_EQ(sent(), Lines{});
  // The invitation stops before its script call too, so without a local player no team creation is
  // started.
  EXPECT_EQ(calls(), Lines{});
}

TEST_F(TeamRequestsOnGameTest, ScriptsReachTheRequestsThroughTheGlobalManager) {
  team::registerTeamManagerScript(lua_, teams_.get());
  registerClientTeamViewScript(lua_);
  // Scripts go through the global object and reach the same manager as the C++ calls. Creating a
  // team with a name given opens the creation script and leaves that name waiting, just as an
  // invitation without a team does.
  ASSERT_EQ(luaL_dostring(lua_,
                          "g_pTeamMgr_C:requestTeamInfo(3, 4) "
                          "g_pTeamMgr_C:luaRequestCreateTeam(nil, 'Friend')"),
            0)
      << lua_tostring(lua_, -1);
  EXPECT_EQ(sent(), Lines{"1053 1079 22"});
  EXPECT_EQ(calls(), Lines{"requestCreateTeam nil"});
  EXPECT_EQ(teams_->pendingInvitee(), "Friend");
  EXPECT_EQ(evaluate("return type(CClientTeam_O)"), "userdata");
  // Registering a null manager removes the global, so scripts see nil instead of an object whose
  // manager may be gone.
  team::registerTeamManagerScript(lua_, nullptr);
  EXPECT_EQ(evaluate("return tostring(g_pTeamMgr_C)"), "nil");
}

}  // namespace
}  // namespace cvgame::world::test
