// The team manager's handlers of the servers' team messages on the game:
// what each changes, what it tells the scripts and what it refuses.
#include <gtest/gtest.h>

#include <cstring>

#include "team_fixture.h"

namespace cvgame::world::test {
namespace {

using Lines = std::vector<std::string>;

// Drives the team message handlers by passing messages to the game through receive and checking
// the answer, the team records, the script calls, the labels and hints, and the log. SetUp builds
// a local team with the user in slot 0 and another player in slot 1, then empties what that
// recorded. Reading calls or noted also takes the lines out, so a second read in a test shows only
// what happened since the first. An answer of -1 marks a refusal, though part of the message may
// have been applied by then. receiveBytes takes raw bytes, for messages whose length a test has
// altered.
class TeamMessagesOnGameTest : public TeamGameTest {
 protected:
  void SetUp() override {
    TeamGameTest::SetUp();
    // The characters come first because the messages below carry their MPIDs and database ids.
    me_ = user("Me", 1, 42);
    other_ = player("Other", 2, 43);
    ASSERT_EQ(receive(created(tid_, me_->MPID)), 0);
    ASSERT_EQ(receive(membersOf(tid_, {member(tid_, 0, 42, "Me", me_->MPID),
                                       member(tid_, 1, 43, "Other", other_->MPID)})),
              0);
    // Drains the script calls and notes of the two setup messages; without this, they would turn
    // up in each test's first comparison.
    calls();
    noted();
    log_.clear();
  }
  // The manager keeps its records under local handles, so an id from a message must go through
  // localHandle before getTeam can find its team.
  zephrin::Team* team(const bxMPID& tid) { return teams_->getTeam(teams_->localHandle(tid)); }
  zephrin::Team* team() { return team(tid_); }
  // A team in sight, not the local one.
  void theirTeam(const bxMPID& tid) {
    // A TeamInfo for an id without a record creates one, with no members and without making it the
    // local team.
    msg::TeamInfo info;
    info.tid = wire(tid);
    ASSERT_EQ(receive(info), 0);
  }

  const bxMPID tid_{7, 1};
  CClientCharUser* me_ = nullptr;
  CClientCharPlayer* other_ = nullptr;
};

TEST_F(TeamMessagesOnGameTest, DismissOfTheLocalTeamEndsTheLocalPlayersTeam) {
  msg::TeamDismiss dismiss;
  dismiss.tid = wire(tid_);
  ASSERT_EQ(receive(dismiss), 0);
  // The scripts hear of the dismissal once, with no delMemberInfo for each member as a kick gives.
  EXPECT_EQ(calls(), Lines{"onLeaveTeam"});
  EXPECT_FALSE(me_->isInTeam());
  EXPECT_FALSE(other_->isInTeam());  // the record it named is gone
  // An id without a record maps to the zero handle, which is how these tests check that a team is
  // gone.
  EXPECT_EQ(teams_->localHandle(tid_), bxMPID{});
}

TEST_F(TeamMessagesOnGameTest, DismissOfAnotherTeamDeletesOnlyThatRecord) {
  const bxMPID theirs{9, 9};
  theirTeam(theirs);
  msg::TeamDismiss dismiss;
  dismiss.tid = wire(theirs);
  ASSERT_EQ(receive(dismiss), 0);
  // Scripts hear only of the local team, so deleting a foreign record is silent.
  EXPECT_EQ(calls(), Lines{});
  EXPECT_TRUE(me_->isInTeam());
  EXPECT_NE(team(), nullptr);
  EXPECT_EQ(teams_->localHandle(theirs), bxMPID{});
}

TEST_F(TeamMessagesOnGameTest, SettingsOfTheLocalTeamReachTheScripts) {
  msg::TeamSetLootMode loot;
  loot.tid = wire(tid_);
  loot.value = 1;
  ASSERT_EQ(receive(loot), 0);
  loot.value = 2;  // out of range: the mode stays and goes to the scripts again
  ASSERT_EQ(receive(loot), 0);
  msg::TeamSetAssignRare rare;
  rare.tid = wire(tid_);
  // 5 is still accepted here, while the TeamInfo test below sends 6 and finds the old value kept.
  rare.value = 5;
  ASSERT_EQ(receive(rare), 0);
  msg::TeamSetAssignMode mode;
  mode.tid = wire(tid_);
  // 7 is out of range. The message still answers 0, and the scripts get the unchanged mode, 0.
  mode.value = 7;
  ASSERT_EQ(receive(mode), 0);
  EXPECT_EQ(calls(),
            (Lines{"setLootMode 1", "setLootMode 1", "setAssignRare 5", "setAssignMode 0"}));
  msg::TeamSetName name;
  name.tid = wire(tid_);
  // 45 characters go in, but the record and the script call hold 39.
  msg::setFieldText(name.name, sizeof name.name, std::string(45, 'x'));
  // The label refreshed is that of the player with this database id, here Other, although the
  // captain is Me.
  name.dbid = 43;
  ASSERT_EQ(receive(name), 0);
  EXPECT_EQ(std::string(team()->getName()), std::string(39, 'x'));
  EXPECT_EQ(calls(), Lines{"setTeamName " + std::string(39, 'x')});
  EXPECT_EQ(noted(), Lines{"teamLabel Other"});
  msg::TeamShowName show;
  show.tid = wire(tid_);
  // The value is stored as sent, not reduced to 0 or 1.
  show.value = 9;
  ASSERT_EQ(receive(show), 0);
  EXPECT_EQ(team()->_bNameShow, 9);
  EXPECT_EQ(calls(), Lines{"refreshDlg"});
}

TEST_F(TeamMessagesOnGameTest, TeamPasswordsNeverReachTheLog) {
  msg::TeamSetPassword password;
  password.tid = wire(tid_);
  msg::setFieldText(password.password, sizeof password.password, "hidden-word-12");
  ASSERT_EQ(receive(password), 0);
  // The 14 characters sent are cut to the 12 the record keeps.
  EXPECT_EQ(std::string(team()->getPassword()), "hidden-word-");
  // Refused, short and unknown messages log their lines, never the text.
  password.tid = wire(bxMPID{5, 5});
  EXPECT_EQ(receive(password), -1);
  msg::Bytes bytes = msg::test::encodedTeam(password);
  // Cuts the message off early, so the handler takes its short-message path, which logs as well.
  bytes.resize(20);
  EXPECT_EQ(receiveBytes(bytes), -1);
  msg::TeamCreate create = created(bxMPID{6, 6}, bxMPID{}, "T");
  msg::setFieldText(create.password, sizeof create.password, "hidden-word-12");
  bytes = msg::test::encodedTeam(create);
  bytes.resize(80);
  EXPECT_EQ(receiveBytes(bytes), -1);
  // Without this check the loop below would pass on an empty log and prove nothing.
  EXPECT_FALSE(log_.messages().empty());
  for (const std::string& line : log_.messages())
    EXPECT_EQ(line.find("hidden"), std::string::npos) << line;
}

TEST_F(TeamMessagesOnGameTest, TeamInfoResetsTheRecordAndKeepsItsCaptainForABadSlot) {
  msg::TeamInfo info;
  info.tid = wire(tid_);
  // Slot 7 is not taken over as captain, so slot 0 stays, yet the rest of the message is applied.
  info.captain = 7;
  info.nameShow = 9;
  info.lootMode = 1;
  info.assignRare = 6;  // out of range: kept
  // Head icons travel as pairs of kind and id, so the first two values become target 0 with kind 1
  // and id 42.
  info.headIcons[0] = 1;
  info.headIcons[1] = 42;
  ASSERT_EQ(receive(info), 0);
  EXPECT_EQ(team()->_cCaptain, 0);
  EXPECT_EQ(team()->_bNameShow, 9);
  EXPECT_EQ(team()->_nLootMode, 1);
  EXPECT_EQ(team()->_nAssignRare, 1);
  // The reset empties the member slots as well, so a member list has to follow before the team has
  // members again.
  EXPECT_EQ(team()->_cMemberCount, 0);
  EXPECT_EQ(team()->getMember(0), nullptr);
  EXPECT_EQ(team()->_headIconTargets[0], zephrin::HeadIconTarget(1, 42u));
  // Even for the local team, this message calls no script.
  EXPECT_EQ(calls(), Lines{});
}

TEST_F(TeamMessagesOnGameTest, MemberListsAreRefusedWholeOrAddedWhole) {
  msg::TeamMembers six = membersOf(tid_, {});
  // The count alone is enough for the refusal, as no records follow it.
  six.count = 6;
  EXPECT_EQ(receive(six), -1);
  EXPECT_EQ(linesWith("[TeamManager_Client::onT2ATeamMember] member count error!"), 1u);
  // The second record is cut short: nothing is added.
  msg::TeamMembers cut =
      membersOf(tid_, {member(tid_, 2, 44, "Third"), member(tid_, 3, 45, "Fourth")});
  // One missing byte spoils only the second record, but the first must not be added either: slot 2
  // stays empty and the count stays 2.
  cut.records.resize(cut.records.size() - 1);
  EXPECT_EQ(receive(cut), -1);
  EXPECT_EQ(team()->getMember(2), nullptr);
  EXPECT_EQ(team()->_cMemberCount, 2);
  // None with bytes after them: logged, and the quest marks still asked.
  msg::TeamMembers none = membersOf(tid_, {});
  none.records = {1, 2, 3};
  EXPECT_EQ(receive(none), 0);
  EXPECT_EQ(linesWith("[TeamManager_Client::onT2ATeamMember] 3 bytes left after the members!"), 1u);
}

TEST_F(TeamMessagesOnGameTest, AddMemberChecksItsLengthBeforeDecoding) {
  msg::TeamAddMember add;
  member(tid_, 2, 44, "Third").encode(add.record);
  // The stated length is one more than the bytes that follow, so the message is refused before any
  // member is read from it.
  add.recordLength = static_cast<uint16_t>(add.record.size() + 1);
  EXPECT_EQ(receive(add), -1);
  EXPECT_EQ(linesWith("[TeamManager_Client::onT2ATeamAddMember] size error"), 1u);
  add.recordLength = static_cast<uint16_t>(add.record.size());
  EXPECT_EQ(receive(add), 0);
  // The member's info goes to the scripts before the news that it joined. The text after "member:"
  // is name, database id, slot and health.
  EXPECT_EQ(calls(),
            (Lines{"addMemberInfo member:Third/44/2/hp50", "onAddMember member:Third/44/2/hp50"}));
  EXPECT_EQ(team()->_cMemberCount, 3);
  // A member of a team without a record is dropped.
  msg::TeamAddMember stray;
  member(bxMPID{3, 3}, 0, 50, "Stray").encode(stray.record);
  stray.recordLength = static_cast<uint16_t>(stray.record.size());
  // The answer is 0 although nothing was added, and no record is created for the unknown team.
  EXPECT_EQ(receive(stray), 0);
  EXPECT_EQ(teams_->localHandle(bxMPID{3, 3}), bxMPID{});
}

TEST_F(TeamMessagesOnGameTest, PropertyListsApplyWhatFitsAndRefuseAnOverrun) {
  // Two HP entries of 4 bytes; the message ends one byte before the second
  // entry's end.
  msg::TeamMemberPros pros;
  pros.tid = wire(tid_);
  pros.slot = 1;
  pros.count = 2;
  // An entry is a type byte, a length byte and the value, low byte first. Of these 11 bytes the
  // first entry takes 6 and the second's head 2, which leaves 3 for a value of 4; that is the -1
  // in the log.
  pros.entries = {zephrin::TM_PRO_HPMAX, 4, 200, 0, 0, 0, zephrin::TM_PRO_HPMAX, 4, 201, 0, 0};
  EXPECT_EQ(receive(pros), -1);
  // The first entry stays applied although the message as a whole is refused.
  EXPECT_EQ(team()->getMember(1)->_nHPMax, 200);
  EXPECT_EQ(linesWith("[TeamManager_Client::onT2CUpdateTeamMemberPros] Length Error! proType<8>"),
            1u);
  EXPECT_EQ(
      linesWith("[TeamManager_Client::onT2CUpdateTeamMemberPros] Length Error! nLength is <-1>"),
      1u);
  // A zero count ends at once; a whole list is applied.
  pros.count = 0;
  EXPECT_EQ(receive(pros), 0);
  pros.count = 2;
  // Supplies the missing last byte, so the second entry now sets 201 over the first one's 200.
  pros.entries.push_back(0);
  EXPECT_EQ(receive(pros), 0);
  EXPECT_EQ(team()->getMember(1)->_nHPMax, 201);
  // One property by itself, for an unknown team.
  msg::TeamMemberPro one;
  one.tid = wire(bxMPID{4, 4});
  EXPECT_EQ(receive(one), -1);
}

TEST_F(TeamMessagesOnGameTest, TeamErrorsShowTheirHints) {
  // Codes 2, 3 and 4 put the name into the hint, while 0, 1 and 5 leave it out even though it is
  // sent. A code outside the table, such as 9, is shown by its number.
  struct Case {
    uint32_t code;
    const char* shown;
  } cases[] = {{0, "hint TEAM_PASSWORD_WRONG"},        {1, "hint TEAM_FULL"},
               {2, "hint TEAM_PLAYER_IN_TEAM Rook"},   {3, "hint TEAM_PLAYER_NOT_ONLINE Rook"},
               {4, "hint TEAM_PLAYER_IN_INVITE Rook"}, {5, "hint TEAM_CANNOT_CREATE"},
               {9, "hint TEAM_UNKNOWN_ERROR 9"}};
  for (const Case& c : cases) {
    msg::TeamError error;
    error.code = c.code;
    error.hasName = true;
    error.name_ = {'R', 'o', 'o', 'k', 0};
    EXPECT_EQ(receive(error), 0);
    EXPECT_EQ(noted(), Lines{c.shown}) << c.code;
  }
  // A code that names a player needs the bytes before the name.
  msg::TeamError bare;
  bare.code = 2;
  // The message kind, low byte first, then code 2 in four bytes and nothing after it.
  EXPECT_EQ(receiveBytes({static_cast<uint8_t>(msg::kTeamError), msg::kTeamError >> 8, 2, 0, 0, 0}),
            -1);
  // Code 1 names no player, so the short form is enough.
  bare.code = 1;
  EXPECT_EQ(receive(bare), 0);
}

TEST_F(TeamMessagesOnGameTest, InvitationsReachTheScriptsWithTheirNames) {
  msg::TeamInvite invite;
  invite.tid = wire(tid_);
  // The name ends at its zero byte, so the "x" after it is not read.
  invite.name_ = {'A', 'n', 'n', 0, 'x'};
  EXPECT_EQ(receive(invite), 0);
  msg::TeamInvitePlayerOk ok;
  msg::setFieldText(ok.first, sizeof ok.first, "First");
  ok.second = {'S', 'e', 'c'};  // ends with the message
  EXPECT_EQ(receive(ok), 0);
  msg::TeamInviteRequest request;
  msg::setFieldText(request.first, sizeof request.first, "First");
  request.second.assign(40, 'z');  // cut to its 30 characters
  EXPECT_EQ(receive(request), 0);
  // The two messages pass their names in opposite order: the accepted invitation gives the second
  // name first, the request gives the first name first.
  EXPECT_EQ(calls(), (Lines{"onInvite userdata Ann", "onInvitePlayerOk Sec First",
                            "onInviteRequest First " + std::string(30, 'z')}));
}

TEST_F(TeamMessagesOnGameTest, SummonsNeedALocalTeamMember) {
  msg::TeamMemberCallRequest call;
  call.slot = 1;
  EXPECT_EQ(receive(call), 0);
  msg::TeamMemberInBattle battle;
  // Slot 4 holds no member, so the message is refused and logged before a script is called.
  battle.slot = 4;
  EXPECT_EQ(receive(battle), -1);
  EXPECT_EQ(linesWith("[TeamManager_Client::onT2CMemberInBattle]: NULL == pCallee!"), 1u);
  battle.slot = 1;
  EXPECT_EQ(receive(battle), 0);
  // The request hands the scripts the member itself, the battle notice only its name.
  EXPECT_EQ(calls(),
            (Lines{"onMemberCallRequest member:Other/43/1/hp50", "onMemberInBattle Other"}));
}

TEST_F(TeamMessagesOnGameTest, TeamListReadsOnlyWholeEntriesOfItsSignedCount) {
  msg::TeamInfoList list;
  list.count = 3;
  // One entry is 81 bytes: the member number at offset 8, the team's name from 9, the captain's
  // from 49 and a flag at 80.
  list.entries.assign(81, 0);
  list.entries[8] = 4;
  std::memcpy(&list.entries[9], "Band", 4);
  std::memcpy(&list.entries[49], "Lead", 4);
  list.entries[80] = 1;
  msg::Bytes bytes = msg::test::encodedTeam(list);
  // 161 bytes follow where the count promises 3 entries, so only the first is read; the answer is
  // still 0.
  bytes.resize(bytes.size() + 80);  // a second entry short of one byte
  EXPECT_EQ(receiveBytes(bytes), 0);
  EXPECT_EQ(calls(), (Lines{"updateTeamInfoBegin", "addTeamInfo userdata 4 Band Lead true",
                            "updateTeamInfoEnd"}));
  // Read as signed, -1 means no entries. Read as unsigned, it would be a huge count, and the 81
  // bytes present would yield an entry.
  list.count = -1;
  EXPECT_EQ(receive(list), 0);
  EXPECT_EQ(calls(), (Lines{"updateTeamInfoBegin", "updateTeamInfoEnd"}));
}

TEST_F(TeamMessagesOnGameTest, SharedQuestsAndMapResetsKeepTheirExactLengths) {
  msg::TeamShareQuest quest;
  quest.first = 5;
  quest.second = 6;
  EXPECT_EQ(receive(quest), 0);
  msg::Bytes longer = msg::test::encodedTeam(quest);
  longer.push_back(0);
  EXPECT_EQ(receiveBytes(longer), -1);
  msg::TeamShareQuestInfo info;
  info.third = 1;
  msg::Bytes shorter = msg::test::encodedTeam(info);
  shorter.pop_back();
  EXPECT_EQ(receiveBytes(shorter), -1);
  // Only the message of exact length reached the scripts; the one with a byte too many and the one
  // a byte short did not.
  EXPECT_EQ(calls(), Lines{"onResiveShareQuest 5 6"});
  msg::TeamResetAllMapImpl reset;
  reset.tid = wire(tid_);
  longer = msg::test::encodedTeam(reset);
  longer.push_back(0);
  EXPECT_EQ(receiveBytes(longer), -1);
  EXPECT_EQ(linesWith("[TeamManager_Client::onT2CResetAllMapImpl] size error!"), 1u);
  // Puts in a nonzero value so that the reset has something to clear.
  team()->_mapImpl[3].first = 8;
  EXPECT_EQ(receive(reset), 0);
  EXPECT_EQ(team()->_mapImpl[3].first, 0u);
}

TEST_F(TeamMessagesOnGameTest, OtherPlayersTeamsFollowTheirMessages) {
  const bxMPID theirs{9, 9};
  theirTeam(theirs);
  msg::TeamPlayerTeam joined;
  joined.dbid = 43;
  joined.tid = wire(theirs);
  joined.slot = 3;
  EXPECT_EQ(receive(joined), 0);
  // The character moves from the local team to the other one, and its flag for sharing the user's
  // team is cleared.
  EXPECT_EQ(other_->_mpidTeamLocal, teams_->localHandle(theirs));
  EXPECT_EQ(other_->_bSameTeamAsUser, 0);
  msg::TeamPlayerMemberCount count;
  count.tid = wire(theirs);
  // For a foreign team the sent count is the one kept, since its record has no members to count.
  count.value = 4;
  EXPECT_EQ(receive(count), 0);
  EXPECT_EQ(team(theirs)->_cMemberCount, 4);
  count.tid = wire(tid_);  // the local team's count follows its members
  EXPECT_EQ(receive(count), 0);
  // Still 2: only Other's character changed teams, while its member record in slot 1 of the local
  // team stayed.
  EXPECT_EQ(team()->_cMemberCount, 2);
  msg::TeamPlayerCaptain captain;
  captain.tid = wire(tid_);
  captain.value = 1;
  EXPECT_EQ(receive(captain), 0);
  // For the local team this message is accepted but changes nothing; TeamChangeCaptain is what
  // moves its captain.
  EXPECT_EQ(team()->_cCaptain, 0);
  msg::TeamPlayerTeamDismiss dismiss;
  dismiss.character = wire(other_->MPID);
  dismiss.tid = wire(theirs);
  EXPECT_EQ(receive(dismiss), 0);
  EXPECT_FALSE(other_->isInTeam());
  EXPECT_EQ(teams_->localHandle(theirs), bxMPID{});
  // Leaving the local team frees the slot without the scripts.
  msg::TeamPlayerLeaveTeam leave;
  leave.character = wire(me_->MPID);
  leave.tid = wire(tid_);
  leave.slot = 0;
  EXPECT_EQ(receive(leave), 0);
  // The record itself survives because slot 1 is still taken.
  EXPECT_EQ(team()->getMember(0), nullptr);
  EXPECT_FALSE(me_->isInTeam());
  EXPECT_EQ(calls(), Lines{});
}

}  // namespace
}  // namespace cvgame::world::test
