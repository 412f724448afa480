// The decoders and encoders of the team messages and requests: each at its
// least length and one byte either side, the team list's signed count,
// the error's name that only three codes need, and a property value that
// runs past its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game/messages/team_messages.h"
#include "least_length_check.h"
#include "support/capture_appender.h"

namespace cvgame::msg::team_test {
namespace {

using test::badLength;
using test::encoded;
using Sample = test::LeastLengthSample;

// Default messages give the least lengths. Two messages appear twice because their length depends
// on their content: an error takes 6 bytes without a name and 10 with an empty one, and a member
// property takes 16 bytes plus its value, so 19 with three bytes.
std::vector<Sample> messageSamples() {
  TeamError named;
  // The code and hasName are set together, since the name belongs only to certain codes and a
  // sample must encode back to the same bytes.
  named.code = 3;
  named.hasName = true;
  TeamMemberPro threeBytes;
  threeBytes.value = {1, 2, 3};
  return {
      {"GMT2C_REFUSE_INVITE", encoded(TeamRefuseInvite{}), 2, false, true},
      {"GMT2C_ACCEPT_INVITE_REQUEST", encoded(TeamAcceptInviteRequest{}), 2, false, true},
      {"GMT2C_REFUSE_INVITE_REQUEST", encoded(TeamRefuseInviteRequest{}), 2, false, true},
      {"GMT2C_INVITE_REQUEST", encoded(TeamInviteRequest{}), 33, false, true},
      {"GMT2C_TEAMINFOLIST", encoded(TeamInfoList{}), 6, false},
      {"GMT2A_CHANGE_CAPTAIN", encoded(TeamChangeCaptain{}), 11, false},
      {"GMT2A_TEAM_CREATE", encoded(TeamCreate{}), 87, false},
      {"GMT2A_TEAM_DISMISS", encoded(TeamDismiss{}), 10, false},
      {"GMT2A_TEAM_ADD_MEMBER", encoded(TeamAddMember{}), 4, false, true},
      {"GMT2A_TEAM_KICK_MEMBER", encoded(TeamKickMember{}), 11, false},
      {"GMT2A_SET_TEAM_NAME", encoded(TeamSetName{}), 54, false},
      {"GMT2A_SET_TEAM_PASSWORD", encoded(TeamSetPassword{}), 27, false},
      {"GMT2A_SHOW_TEAM_NAME", encoded(TeamShowName{}), 15, false},
      {"GMT2A_SET_LOOTMODE", encoded(TeamSetLootMode{}), 14, false},
      {"GMT2A_SET_ASSIGNMODE", encoded(TeamSetAssignMode{}), 14, false},
      {"GMT2A_SET_ASSIGNRARE", encoded(TeamSetAssignRare{}), 14, false},
      {"GMT2C_INVITE", encoded(TeamInvite{}), 10, false, true},
      {"GMT2C_INVITE_PLAYER_OK", encoded(TeamInvitePlayerOk{}), 33, false, true},
      {"GMA2C_TEAM_ERROR", encoded(TeamError{}), 6, false},
      {"GMA2C_TEAM_ERROR", encoded(named), 10, false, true},
      {"GMT2A_TEAM_INFO", encoded(TeamInfo{}), 149, false},
      {"GMT2A_TEAM_MEMBER", encoded(TeamMembers{}), 11, false, true},
      {"GM_UPDATE_TEAMMEMBER_PRO", encoded(TeamMemberPro{}), 16, false},
      {"GM_UPDATE_TEAMMEMBER_PRO", encoded(threeBytes), 19, false},
      {"GMT2A_PLAYER_TEAM", encoded(TeamPlayerTeam{}), 15, false},
      {"GMA2C_PLAYER_TEAM_DISMISS", encoded(TeamPlayerTeamDismiss{}), 18, false},
      {"GMA2C_PLAYER_TEAM_MEMBERCOUNT", encoded(TeamPlayerMemberCount{}), 15, false},
      {"GMA2C_PLAYER_TEAM_CAPTAIN", encoded(TeamPlayerCaptain{}), 15, false},
      {"GMT2C_MEMBER_IN_CALL_STATE", encoded(TeamMemberInCallState{}), 3, false},
      {"GMT2C_MEMBER_IN_BATTLE", encoded(TeamMemberInBattle{}), 3, false},
      {"GMT2C_MEMBER_CALL_REQUEST", encoded(TeamMemberCallRequest{}), 3, false},
      {"GMT2C_MEMBER_REFUSE_CALL", encoded(TeamMemberRefuseCall{}), 3, false},
      {"GMT2A_MAPIMPL", encoded(TeamMapImpl{}), 170, false},
      {"GMT2C_SHARE_QUEST", encoded(TeamShareQuest{}), 8, true},
      {"GMT2C_SHARE_QUEST_INFO", encoded(TeamShareQuestInfo{}), 9, true},
      {"GMA2C_PLAYER_LEAVE_TEAM", encoded(TeamPlayerLeaveTeam{}), 19, false},
      {"GMT2X_UPDATE_TEAMMEMBER_PROS", encoded(TeamMemberPros{}), 12, false, true},
      {"GMT2C_RESETALLMAPIMPL", encoded(TeamResetAllMapImpl{}), 10, true},
  };
}

// Every request is marked as exact, so one byte more is refused just as one byte less is. Names
// and passwords take their full width even when empty, which is why a default TeamRequestCreate
// already has 71 bytes.
std::vector<Sample> requestSamples() {
  return {
      {"GMC2T_TEAM_CREATE", encoded(TeamRequestCreate{}), 71, true},
      {"GMC2T_TEAM_JOIN", encoded(TeamRequestJoin{}), 23, true},
      {"GMC2T_TEAM_LEAVE", encoded(TeamRequestLeave{}), 23, true},
      {"GMC2T_CHANGE_CAPTAIN", encoded(TeamRequestChangeCaptain{}), 23, true},
      {"GMC2T_KICK_MEMBER", encoded(TeamRequestKickMember{}), 23, true},
      {"GMC2T_INVITE", encoded(TeamRequestInvite{}), 53, true},
      {"GMC2T_ACCEPT_INVITE", encoded(TeamRequestAcceptInvite{}), 76, true},
      {"GMC2T_ACCEPT_INVITE_JOIN", encoded(TeamRequestAcceptInviteJoin{}), 22, true},
      {"GMC2T_REFUSE_INVITE", encoded(TeamRequestRefuseInvite{}), 76, true},
      {"GMC2T_INVITE_REQUEST", encoded(TeamRequestInviteRequest{}), 53, true},
      {"GMC2T_ACCEPT_INVITE_REQUEST", encoded(TeamRequestAcceptInviteRequest{}), 76, true},
      {"GMC2T_REFUSE_INVITE_REQUEST", encoded(TeamRequestRefuseInviteRequest{}), 76, true},
      {"GMC2T_SET_TEAM_NAME", encoded(TeamRequestSetName{}), 62, true},
      {"GMC2T_SET_TEAM_PASSWORD", encoded(TeamRequestSetPassword{}), 35, true},
      {"GMC2T_SHOW_TEAM_NAME", encoded(TeamRequestShowName{}), 23, true},
      {"GMC2T_SET_LOOTMODE", encoded(TeamRequestSetLootMode{}), 26, true},
      {"GMC2T_SET_ASSIGNMODE", encoded(TeamRequestSetAssignMode{}), 26, true},
      {"GMC2T_SET_ASSIGNRARE", encoded(TeamRequestSetAssignRare{}), 26, true},
      {"GMC2T_TEAMINFO_REQUEST", encoded(TeamRequestTeamInfo{}), 22, true},
      {"GMC2T_CALL_MEMBER", encoded(TeamRequestCallMember{}), 15, true},
      {"GMC2T_MEMBER_IN_CALL_STATE", encoded(TeamRequestMemberInCallState{}), 15, true},
      {"GMC2T_ACCEPT_CALL", encoded(TeamRequestAcceptCall{}), 15, true},
      {"GMC2T_REFUSE_CALL", encoded(TeamRequestRefuseCall{}), 15, true},
  };
}

TEST(TeamMessagesTest, EachMessageAtItsLeastLengthAndOneByteEitherSide) {
  const std::vector<Sample> samples = messageSamples();
  EXPECT_EQ(samples.size(), 38u);  // the 36 messages, two of them twice
  test::checkLeastLengths(samples);
}

TEST(TeamMessagesTest, EachRequestAtItsExactLength) {
  const std::vector<Sample> samples = requestSamples();
  // Guards the table itself: a row lost in an edit would otherwise just go untested.
  EXPECT_EQ(samples.size(), 23u);
  test::checkLeastLengths(samples);
}

// An entry has 81 bytes, and the decoder keeps the smaller of the stated count and the whole
// entries present. With a count of 3 and 2 * 81 + 80 bytes it keeps 2 and returns 6 + 162 = 168,
// leaving the partial entry unread. With a count of 1 it stops after the first entry although a
// second follows. Negative counts keep nothing; INT32_MIN is there because, taken as unsigned, it
// would be a huge count.
TEST(TeamMessagesTest, TeamListTakesOnlyWholeEntriesOfItsSignedCount) {
  struct Case {
    int32_t count;
    size_t entryBytes;  // after the count
    size_t kept;        // entries read
  } cases[] = {{2, 2 * 81, 2}, {3, 2 * 81 + 80, 2}, {1, 2 * 81, 1},
               {0, 81, 0},     {-5, 81, 0},         {INT32_MIN, 162, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    TeamInfoList list;
    list.count = c.count;
    Bytes bytes = encoded(list);
    // The list has a count but no entries, so encoding gives just the 6 bytes of id and count; the
    // entries are then added as filler, whose content does not matter here.
    bytes.resize(bytes.size() + c.entryBytes, 0x11);
    TeamInfoList read;
    ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), read),
              static_cast<int>(6 + c.kept * 81));
    // The entries are kept as raw bytes, so the size is 81 for each entry and not the number of
    // entries.
    EXPECT_EQ(read.entries.size(), c.kept * 81);
  }
}

// The value's stated length stays 4 while one of its bytes is removed, leaving 19 of 20 bytes.
// That is above the least length of 16, so the refusal comes from the value's own length. Unlike
// the team list, which keeps what is whole, this message is refused outright.
TEST(TeamMessagesTest, AValueLongerThanItsMessageIsRefused) {
  TeamMemberPro pro;
  pro.value = {1, 2, 3, 4};
  Bytes bytes = encoded(pro);
  bytes.pop_back();
  // The appender must exist before the decode, because the refusal is logged during that call.
  orvix::test::CaptureAppender log;
  TeamMemberPro read;
  EXPECT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), read), -1);
  // Exactly one line is expected, and it gives the length received, 19, not the length the value
  // would need.
  EXPECT_EQ(log.messages(),
            std::vector<std::string>{badLength("GM_UPDATE_TEAMMEMBER_PRO", bytes.size())});
}

// A name ends at its first zero, and what follows is ignored: a, b, 0, c gives "ab". Without a
// zero it ends after 30 characters, so 40 come back as 30, and no bytes at all give an empty name.
TEST(TeamMessagesTest, TrailingNamesStopAtTheirZeroOrTheirField) {
  EXPECT_EQ(tailName({}), "");
  EXPECT_EQ(tailName({'a', 'b', 0, 'c'}), "ab");
  EXPECT_EQ(tailName(Bytes(40, 'q')), std::string(30, 'q'));
}

}  // namespace
}  // namespace cvgame::msg::team_test
