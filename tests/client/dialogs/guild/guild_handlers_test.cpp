// The guild's fifteen messages on a headless copy: (members before,
// message) -> (hints, members after, own rank), the guild record with its
// default rank names, invitations and their boxes, the dismissal, and
// every message refused below its least length with nothing changed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/dialogs/social/guild_copy.h"
#include "guild_copy_fixture.h"
#include "support/capture_appender.h"

namespace client::dialogs::guild_test {
namespace {

using GuildHandlersTest = GuildCopyFixture;

msg::Bytes kickMessage(uint32_t kicker, uint32_t kicked) {
  return guildBytes(msg::GuildKick{kicker, kicked});
}
// Of the kinds used here, 1 sets online from a value of 0 or 1, 3 sets the rank, and 7 is unknown
// and changes nothing.
msg::Bytes stateMessage(uint32_t kind, uint32_t id, uint16_t value) {
  msg::GuildMemberState state;
  state.kind = kind;
  state.member = id;
  state.value = value;
  return guildBytes(state);
}
msg::Bytes backMessage(uint8_t code, uint8_t kind, uint32_t id, std::string name) {
  msg::GuildBack back;
  back.code = code;
  back.targetKind = kind;
  back.targetId = id;
  back.targetName.text = std::move(name);
  return guildBytes(back);
}
msg::Bytes rankNameMessage(uint8_t rank, std::string name) {
  msg::GuildRankName renamed;
  renamed.rank = rank;
  renamed.name = std::move(name);
  return guildBytes(renamed);
}
msg::Bytes memberNameMessage(uint32_t id, std::string name) {
  msg::GuildMemberName renamed;
  renamed.member = id;
  renamed.name.text = std::move(name);
  return guildBytes(renamed);
}
msg::Bytes invite(uint32_t mpid, uint32_t guild, const std::string& inviter) {
  msg::GuildInvite message;
  message.inviter = {{mpid, 0}};
  message.guildId = guild;
  msg::setFieldText(message.guildName, sizeof message.guildName, "Elm");
  message.inviterName.text = inviter;
  return guildBytes(message);
}

// Gives name and rank in the copy's own order, so one compare checks who is left, the ranks and
// the sorting; Own, Ash, Bo go in and Ash:4, Bo:1, Own:5 come out. The online state is not part of
// it.
std::vector<std::string> membersOf(const GuildCopy& copy) {
  std::vector<std::string> members;
  for (const auto& member : copy.members())
    members.push_back(GuildCopy::nameOf(member) + ":" + std::to_string(member.cRank));
  return members;
}

// The local player is id 1.
const std::vector<MemberValues> kChairmanGuild = {
    {1, "Own", 5, true}, {2, "Ash", 4, true}, {3, "Bo", 1, false}};

TEST_F(GuildHandlersTest, MessagesOnTheCopy) {
  // When a member of rank 5 leaves, the first one of rank 4 in sort order takes the place: with Cy
  // and Al both at 4, Al becomes 5 although Cy was listed first. With nobody at 4, as with Cy at
  // 3, the guild stays without a rank 5.
  const struct {
    const char* name;
    std::vector<MemberValues> before;
    msg::Bytes message;
    // Unknown ids are handled differently by message: an unknown kicker leaves the name in the
    // hint empty, an unknown kicked or leaving member gives no hint, and a rank for an unknown
    // member gives an error hint.
    std::vector<std::string> hints;
    // Long names are cut to their field: 40 bytes of n come out as 30, leaving room for the
    // terminator in 31, and a rank name of 25 as 21 in 22. A renamed member is sorted again, so
    // the n name moves behind Own.
    std::vector<std::string> after;
    // The own rank is kept apart from the member entry. GuildRank{1, 3} changes both, but a state
    // of kind 3 writes only the entry, so Own:2 stands beside an own rank of 5.
    uint8_t selfRank;
  } cases[] = {
      {"kicked by a member",
       kChairmanGuild,
       kickMessage(1, 3),
       {"hint GUILD_OUTIMFORMATION|Bo|Own"},
       {"Ash:4", "Own:5"},
       5},
      {"kicked by an unknown kicker",
       kChairmanGuild,
       kickMessage(9, 3),
       {"hint GUILD_OUTIMFORMATION|Bo|"},
       {"Ash:4", "Own:5"},
       5},
      {"an unknown member kicked",
       kChairmanGuild,
       kickMessage(1, 9),
       {},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"the chairman leaves: the first vice chairman in sort order",
       {{1, "Own", 0}, {2, "Zed", 5}, {3, "Cy", 4}, {4, "Al", 4}},
       guildBytes(msg::GuildLeave{2}),
       {"hint GUILD_LEAVE_OTHER|Zed|Zed"},
       {"Al:5", "Cy:4", "Own:0"},
       0},
      {"the chairman leaves: the own player promoted",
       {{1, "Own", 4}, {2, "Zed", 5}},
       guildBytes(msg::GuildLeave{2}),
       {"hint GUILD_BECOME_CHAIRMAN", "hint GUILD_LEAVE_OTHER|Zed|Zed"},
       {"Own:5"},
       5},
      {"the chairman leaves without a vice chairman",
       {{1, "Own", 0}, {2, "Zed", 5}, {3, "Cy", 3}},
       guildBytes(msg::GuildLeave{2}),
       {"hint GUILD_LEAVE_OTHER|Zed|Zed"},
       {"Cy:3", "Own:0"},
       0},
      {"an unknown member leaves",
       kChairmanGuild,
       guildBytes(msg::GuildLeave{9}),
       {},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"a rank",
       kChairmanGuild,
       guildBytes(msg::GuildRank{3, 2}),
       {"hint GUILD_RANK_CHANGE|Bo|Bo|R2"},
       {"Ash:4", "Bo:2", "Own:5"},
       5},
      {"the own rank",
       kChairmanGuild,
       guildBytes(msg::GuildRank{1, 3}),
       {"hint GUILD_RANK_CHANGE|Own|Own|R3"},
       {"Ash:4", "Bo:1", "Own:3"},
       3},
      {"a rank of 9 kept as sent",
       kChairmanGuild,
       guildBytes(msg::GuildRank{3, 9}),
       {"hint GUILD_RANK_CHANGE|Bo|Bo|"},
       {"Ash:4", "Bo:9", "Own:5"},
       5},
      {"a rank for an unknown member",
       kChairmanGuild,
       guildBytes(msg::GuildRank{9, 2}),
       {"hint GUILD_ERROR_MEMBERNOTEXIST"},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"another member online",
       kChairmanGuild,
       stateMessage(1, 3, 1),
       {"hint GUILDMEMBER_ONLINE|Bo|Bo"},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"another member offline",
       kChairmanGuild,
       stateMessage(1, 2, 0),
       {"hint GUILDMEMBER_OFFLINE|Ash"},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"the own player online",
       kChairmanGuild,
       stateMessage(1, 1, 1),
       {},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"a state's rank leaves the own rank",
       kChairmanGuild,
       stateMessage(3, 1, 2),
       {},
       {"Ash:4", "Bo:1", "Own:2"},
       5},
      {"an unknown state kind",
       kChairmanGuild,
       stateMessage(7, 3, 1),
       {},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"a state for an unknown member",
       kChairmanGuild,
       stateMessage(1, 9, 1),
       {},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"an error",
       kChairmanGuild,
       guildBytes(msg::GuildError{9}),
       {"hint GUILD_ERROR_MEMBERFULL"},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"a home error",
       kChairmanGuild,
       guildBytes(msg::GuildError{216}),
       {"hint HOMEERR_HOME_NOEXSIT"},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"an error without a hint",
       kChairmanGuild,
       guildBytes(msg::GuildError{2}),
       {},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"a rank name",
       kChairmanGuild,
       rankNameMessage(1, "Squire"),
       {"hint GUILD_RANKNAME_CHANGE|5|Squire"},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"the chairman's rank name",
       kChairmanGuild,
       rankNameMessage(5, std::string(25, 'k')),
       {"hint GUILD_RANKNAME_CHANGE_CHAIRMAN|" + std::string(21, 'k')},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"result 13 by name for a member",
       kChairmanGuild,
       backMessage(13, 1, 0, "Ash"),
       {"hint GUILDINVITE_ALREADY_JOINED|Ash "},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"result 13 by id for a member",
       kChairmanGuild,
       backMessage(13, 0, 3, ""),
       {"hint GUILDINVITE_ALREADY_JOINED|ALREADY_JOIN_PLAYERDBID|3"},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"result 13 for another player",
       kChairmanGuild,
       backMessage(13, 1, 0, "Dee"),
       {"hint GUILDINVITE_ALREADY_JOIN|Dee "},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"result 14 by id 0",
       kChairmanGuild,
       backMessage(14, 0, 0, ""),
       {"hint GUILDINVITE_PLAYER_NOT_FIND|ALREADY_JOIN_PLAYERERROR"},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"result 0",
       kChairmanGuild,
       backMessage(0, 1, 0, "Ash"),
       {"hint GUILDINVITE_SEND_SUCCEED"},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"result 16",
       kChairmanGuild,
       backMessage(16, 1, 0, "Ash"),
       {},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
      {"a new name",
       kChairmanGuild,
       memberNameMessage(3, std::string(40, 'n')),
       {},
       {"Ash:4", "Own:5", std::string(30, 'n') + ":1"},
       5},
      {"a new name for an unknown member",
       kChairmanGuild,
       memberNameMessage(9, "X"),
       {},
       {"Ash:4", "Bo:1", "Own:5"},
       5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    joinWith(c.before);
    for (int rank = 0; rank < 8; ++rank)
      msg::setFieldText(copy.guildData().rankName[rank], 22, "R" + std::to_string(rank));
    // 0 means that the message was read, even when it names an unknown member and changes nothing;
    // a refused length gives -1.
    EXPECT_EQ(feed(c.message), 0);
    EXPECT_EQ(hints(), c.hints);
    EXPECT_EQ(membersOf(copy), c.after);
    EXPECT_EQ(copy.selfRank(), c.selfRank);
    // Rows are indices into the members, so one left over from before a removal would reach past
    // the end here.
    for (uint32_t index : copy.rows()) EXPECT_LT(index, copy.members().size());
    copy.resetGuild();
  }
}

TEST_F(GuildHandlersTest, GuildDataFillsEmptyRankNamesAndShowsTheGuild) {
  // Reason 1 brings the hint for a new guild and shows the window, reason 2 brings the hint for
  // joining and the script call, and reason 0 does neither.
  const struct {
    uint8_t reason;
    int64_t dismissState;
    // The order counts: the empty rank names are filled before the management window gets them, so
    // it receives the defaults for ranks 0 to 5 except 3, where Elder was sent. The second number
    // of the event is the guild's id, 50.
    std::vector<std::string> calls;
  } cases[] = {
      {1,
       0,
       {"label Oak", "announce hello", "manage announce hello", "manage rank 0 GUILD_RANK_NORMEM",
        "manage rank 1 GUILD_RANK_ADVMEM", "manage rank 2 GUILD_RANK_NOROFF", "manage rank 3 Elder",
        "manage rank 4 GUILD_RANK_MASTER2", "manage rank 5 GUILD_RANK_MASTER",
        "hint GUILD_CREATEGUILDSUCCESS|Oak", "show", "toolbar", "own guild Oak", "event 28 50 0"}},
      {2,
       0,
       {"label Oak", "announce hello", "manage announce hello", "manage rank 0 GUILD_RANK_NORMEM",
        "manage rank 1 GUILD_RANK_ADVMEM", "manage rank 2 GUILD_RANK_NOROFF", "manage rank 3 Elder",
        "manage rank 4 GUILD_RANK_MASTER2", "manage rank 5 GUILD_RANK_MASTER",
        "hint GUILD_JOINEDGUILD|Oak", "joined script CDlgGuild::onA2CGuildData", "toolbar",
        "own guild Oak", "event 28 50 0"}},
      {0,
       5,
       {"label Oak", "announce GUILD_ANNOUNCEINDISMISS|hello",
        "manage announce GUILD_ANNOUNCEINDISMISS|hello", "manage rank 0 GUILD_RANK_NORMEM",
        "manage rank 1 GUILD_RANK_ADVMEM", "manage rank 2 GUILD_RANK_NOROFF", "manage rank 3 Elder",
        "manage rank 4 GUILD_RANK_MASTER2", "manage rank 5 GUILD_RANK_MASTER", "toolbar",
        "own guild Oak", "event 28 50 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.reason});
    msg::GuildDataMessage data;
    data.guild.nDBID = 50;
    msg::setFieldText(data.guild.name, sizeof data.guild.name, "Oak");
    msg::setFieldText(data.guild.announce, sizeof data.guild.announce, "hello");
    msg::setFieldText(data.guild.rankName[3], 22, "Elder");
    // With state 5 the dismissal is pending, and both announcement texts come wrapped in the
    // dismissal words although the message holds plain hello.
    data.guild.setDismissState(c.dismissState);
    data.reason = c.reason;
    clear();
    ASSERT_EQ(feed(guildBytes(data)), 0);
    EXPECT_EQ(port.calls, c.calls);
    EXPECT_EQ(copy.rankName(5), "GUILD_RANK_MASTER");
    EXPECT_EQ(copy.rankName(3), "Elder") << "a sent name is kept";
    EXPECT_EQ(copy.isDismissPending(), c.dismissState > 0);
    EXPECT_TRUE(copy.members().empty()) << "members arrive by 447";
  }
}

TEST_F(GuildHandlersTest, AddedMembers) {
  // Reason 1 rebuilds the rows and gives the hint, 2 rebuilds without one, and 3 only stores the
  // member: two members then stand behind one row until the next rebuild. Without a user the
  // member is dropped, yet the message still returns 0.
  const struct {
    bool user;
    uint8_t reason;
    int32_t id;
    std::vector<std::string> calls;
    size_t rows;
    // 255 stands while the own player, id 1, is not in the list. Adding id 1 with rank 3 sets it
    // at once, even though reason 3 rebuilds no rows.
    uint8_t selfRank;
  } cases[] = {
      {true, 1, 2, {"rebuilt", "hint GUILD_NEWMEMBER|Cy|Cy"}, 2, 255},
      {true, 2, 2, {"rebuilt"}, 2, 255},
      {true, 3, 2, {}, 1, 255},
      {true, 3, 1, {}, 1, 3},
      {false, 1, 2, {}, 1, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.user << " " << int{c.reason} << " " << c.id);
    port.ownId = 1;
    joinWith({{7, "Ash", 1}});
    port.userThere = c.user;
    EXPECT_EQ(feed(guildBytes(msg::GuildAddMember{guildMember({c.id, "Cy", 3}), c.reason})), 0);
    EXPECT_EQ(port.calls, c.calls);
    EXPECT_EQ(copy.members().size(), c.user ? 2u : 1u);
    EXPECT_EQ(copy.rows().size(), c.rows);
    EXPECT_EQ(copy.selfRank(), c.selfRank);
    port.userThere = true;
    copy.resetGuild();
  }
}

TEST_F(GuildHandlersTest, LeavingKickedAndDismissedEndTheGuild) {
  // All three endings contain the calls of resetGuild: rebuilt, an empty announcement and toolbar.
  // The own guild name is emptied last.
  const struct {
    const char* name;
    msg::Bytes message;
    // A kick rebuilds twice, once when the member is taken out and once in the reset. Its hint
    // must come before both, since it still needs the names Own and Ash from the member list.
    std::vector<std::string> calls;
  } cases[] = {
      {"the own player leaves",
       guildBytes(msg::GuildLeave{1}),
       {"hide", "hint GUILD_LEAVE_SELF", "rebuilt", "announce ", "toolbar", "own guild "}},
      {"the own player kicked",
       kickMessage(2, 1),
       {"hint GUILD_OUTIMFORMATION|Own|Ash", "rebuilt", "rebuilt", "announce ", "toolbar", "hide",
        "own guild "}},
      {"the guild dismissed",
       guildBytes(msg::GuildDismiss{-1, 1}),
       {"hide", "hint GUILD_DISMISS_OK", "rebuilt", "announce ", "toolbar", "toolbar",
        "own guild "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    joinWith(kChairmanGuild);
    EXPECT_EQ(feed(c.message), 0);
    EXPECT_EQ(port.calls, c.calls);
    EXPECT_FALSE(copy.joined());
    EXPECT_TRUE(copy.members().empty());
    EXPECT_EQ(copy.selfRank(), GuildCopy::kRankUnknown);
  }
}

TEST_F(GuildHandlersTest, TheDismissalStates) {
  // With flag 1 a value above 0 is a waiting time that brings a hint and leaves the state alone,
  // and a value of 0 sets the state to 1. Flag 0 sets it back to 0, even with a value of 7. The
  // value -1 of the test above ends the guild instead.
  const struct {
    int32_t value;
    uint8_t flag;
    // The own rank only picks the hint: 5 gives the SELF wording and 4 the OTHER one, with the
    // same state and announcement after it.
    uint8_t selfRank;
    int64_t before;
    std::vector<std::string> calls;
    int64_t after;
  } cases[] = {
      {3600, 1, 5, 1, {"hint GUILD_DISMISS_WAITING|3600s"}, 1},
      {3600, 1, 5, 0, {"hint GUILD_DISMISS_WAITING|3600s"}, 0},
      {0,
       1,
       5,
       0,
       {"hint GUILD_DISMISS_REQUEST_OK_SELF", "announce GUILD_ANNOUNCEINDISMISS|news"},
       1},
      {0,
       1,
       4,
       0,
       {"hint GUILD_DISMISS_REQUEST_OK_OTHER", "announce GUILD_ANNOUNCEINDISMISS|news"},
       1},
      {7, 0, 5, 1, {"hint GUILD_DISMISS_CANCEL", "announce news"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " " << int{c.flag} << " " << int{c.selfRank});
    joinWith({{1, "Own", c.selfRank}});
    // The record keeps the plain text, and the dismissal words are added only for display; so the
    // cancel can show news again without a new message.
    msg::setFieldText(copy.guildData().announce, 513, "news");
    copy.guildData().setDismissState(c.before);
    EXPECT_EQ(feed(guildBytes(msg::GuildDismiss{c.value, c.flag})), 0);
    EXPECT_EQ(port.calls, c.calls);
    EXPECT_EQ(copy.guildData().dismissState(), c.after);
    EXPECT_TRUE(copy.joined());
    copy.resetGuild();
  }
}

TEST_F(GuildHandlersTest, TheAnnouncement) {
  // While a dismissal is pending the shown text is wrapped, but the hint has the plain one. With
  // the management window shown, that window is also brought to the front.
  const struct {
    int64_t dismissState;
    bool manageShown;
    size_t length;
    std::vector<std::string> calls;
  } cases[] = {
      {0, false, 5, {"announce aaaaa", "hint GUILD_ANNOUNCE_CHANGE|aaaaa"}},
      {1,
       true,
       5,
       {"announce GUILD_ANNOUNCEINDISMISS|aaaaa", "hint GUILD_ANNOUNCE_CHANGE|aaaaa",
        "manage front"}},
  };
  for (const auto& c : cases) {
    joinWith({{1, "Own", 5}});
    copy.guildData().setDismissState(c.dismissState);
    port.manageIsShown = c.manageShown;
    msg::GuildAnnounce announce;
    announce.text.text.assign(c.length, 'a');
    EXPECT_EQ(feed(guildBytes(announce)), 0);
    EXPECT_EQ(port.calls, c.calls);
    EXPECT_EQ(zephrin::fieldText(copy.guildData().announce), std::string(c.length, 'a'));
    copy.resetGuild();
  }
  joinWith({{1, "Own", 5}});
  msg::GuildAnnounce longer;
  // The field has 513 bytes, so 600 are cut to 512 and the terminator; the message is shortened,
  // not refused.
  longer.text.text.assign(600, 'b');
  EXPECT_EQ(feed(guildBytes(longer)), 0);
  EXPECT_EQ(zephrin::fieldText(copy.guildData().announce), std::string(512, 'b'));
}

TEST_F(GuildHandlersTest, OptionBit34SilencesMemberPrompts) {
  joinWith(kChairmanGuild);
  port.options = uint64_t{1} << 34;
  EXPECT_EQ(feed(stateMessage(1, 3, 1)), 0);
  EXPECT_TRUE(hints().empty());
  // Only the hint is silenced; the member is online in the list all the same.
  EXPECT_EQ(copy.memberByDBID(3)->cOnline, 1);
  // Bit 33 alone does not silence anything, so the offline message gives its hint.
  port.options = uint64_t{1} << 33;
  EXPECT_EQ(feed(stateMessage(1, 3, 0)), 0);
  EXPECT_EQ(hints(), std::vector<std::string>{"hint GUILDMEMBER_OFFLINE|Bo"});
}

// The record has eight rank names, so 6 would fit the array, but a rename for it is still refused.
// The message was long enough, so the result is 0 and not -1.
TEST_F(GuildHandlersTest, RankSixNameIsLoggedAndChangesNothing) {
  joinWith(kChairmanGuild);
  const zephrin::GuildData before = copy.guildData();
  orvix::test::CaptureAppender log;
  EXPECT_EQ(feed(rankNameMessage(6, "Nobody")), 0);
  EXPECT_TRUE(port.calls.empty());
  // Comparing the whole record byte by byte also catches a write to a neighbouring field, which a
  // check of one name would miss.
  EXPECT_EQ(std::memcmp(&before, &copy.guildData(), sizeof before), 0);
  EXPECT_EQ(log.messages(),
            std::vector<std::string>{"[CDlgGuild::onA2CRankName]: Rank(6) out range! \r\n"});
}

// No guild is joined here: these messages are about other players and go straight to the port,
// where leaving is an empty guild name.
TEST_F(GuildHandlersTest, PlayersSeenJoiningAndLeavingGuilds) {
  msg::GuildJoin join;
  join.player = {{41, 0}};
  join.guildName.text = "Elm";
  EXPECT_EQ(feed(guildBytes(join)), 0);
  EXPECT_EQ(feed(guildBytes(msg::GuildExit{{{42, 0}}})), 0);
  EXPECT_EQ(port.calls, (std::vector<std::string>{"player 41 guild Elm", "player 42 guild "}));
}

// A blacklisted inviter shows nothing and keeps the earlier invitation;
// each box answers its own invitation, inviteAnswer the latest one.
TEST_F(GuildHandlersTest, InvitationBoxesAnswerTheirOwnInvitation) {
  ASSERT_EQ(feed(invite(11, 100, "Ann")), 0);
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text, "GUILD_INVITEJOIN|Ann|Elm");
  EXPECT_EQ(port.boxes[0].style, 4);
  port.blacklisted = "Mal";
  clear();
  ASSERT_EQ(feed(invite(12, 200, "Mal")), 0);
  EXPECT_EQ(port.calls, std::vector<std::string>{"blacklist? Mal CDlgGuild::onA2CInvite"});
  // The earlier invitation from Ann still stands, so the blacklist has to be asked before the new
  // one is stored.
  EXPECT_EQ(GuildCopy::inviteGuildId, 100u);
  ASSERT_EQ(feed(invite(13, 300, "Bea")), 0);
  EXPECT_EQ(GuildCopy::inviteGuildId, 300u);
  ASSERT_EQ(port.boxes.size(), 1u);

  clear();
  ASSERT_EQ(feed(invite(11, 100, "Ann")), 0);
  ASSERT_EQ(feed(invite(13, 300, "Bea")), 0);
  ASSERT_EQ(port.boxes.size(), 2u);
  // Ann's box accepts for player 11 and guild 100 although Bea's invitation came later, so each
  // box has to hold its own ids; reading the static ones would answer the wrong guild.
  port.boxes[0].first();
  port.boxes[1].second();
  copy.inviteAnswer(true);
  // The first two bytes are the message number, low byte first, then come eight bytes of player
  // id, four of guild id and one for the answer. 0x2C, 1 is 0x012C or 300. The last byte is 1 for
  // accepting and 0 for refusing.
  const std::vector<msg::Bytes> sent = {
      {0xBB, 1, 11, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 1},
      {0xBB, 1, 13, 0, 0, 0, 0, 0, 0, 0, 0x2C, 1, 0, 0, 0},
      {0xBB, 1, 13, 0, 0, 0, 0, 0, 0, 0, 0x2C, 1, 0, 0, 1},
  };
  EXPECT_EQ(port.sent, sent);
}

TEST_F(GuildHandlersTest, AnAnswerWithoutAnInvitationSendsNothing) {
  orvix::test::CaptureAppender log;
  copy.inviteAnswer(true);
  // A player id with guild id 0 is turned away as well, with the same log line, so that line
  // appears twice.
  copy.answerInvitation({{5, 0}}, 0, true);
  EXPECT_TRUE(port.sent.empty());
  EXPECT_EQ(log.messages(),
            std::vector<std::string>(2, "[CDlgGuild::inviteAnswer]: _mpidInviteGuild Error! \r\n"));
}

// Every message one byte short of its least length is refused with its
// line and -1, and the copy and the port see nothing.
TEST_F(GuildHandlersTest, ShortMessagesAreRefusedAndChangeNothing) {
  msg::GuildDataMessage data;
  data.guild.nDBID = 60;
  // The invitation, announcement, result and member name cases carry an empty text, so their size
  // is already the least one and one byte less must fail. The state and the result come twice,
  // once for each of two kinds.
  const struct {
    const char* name;
    msg::Bytes bytes;
  } cases[] = {
      {"GMA2C_GUILD_DATA", guildBytes(data)},
      {"GMA2C_GUILD_INVITE", invite(11, 100, "")},
      {"GMA2C_GUILD_ADDMEMBER", guildBytes(msg::GuildAddMember{guildMember({9, "New"}), 1})},
      {"GMA2C_GUILD_KICK", kickMessage(1, 3)},
      {"GMA2C_GUILD_LEAVE", guildBytes(msg::GuildLeave{1})},
      {"GMA2C_GUILD_RANK", guildBytes(msg::GuildRank{3, 4})},
      {"GMA2C_GUILD_DISMISS", guildBytes(msg::GuildDismiss{-1, 1})},
      {"GMA2C_GUILD_ANNOUNCE", guildBytes(msg::GuildAnnounce{})},
      {"GMA2C_GUILD_MEMBERSTATE", stateMessage(0, 3, 9)},
      {"GMA2C_GUILD_MEMBERSTATE", stateMessage(1, 3, 1)},
      {"GMA2C_GUILD_ERROR", guildBytes(msg::GuildError{9})},
      {"GMA2C_GUILD_RANKNAME", rankNameMessage(1, "Sq")},
      {"GMA2C_GUILD_JOIN", guildBytes(msg::GuildJoin{})},
      {"GMA2C_GUILD_EXIT", guildBytes(msg::GuildExit{})},
      {"GMA2C_GUILD_BACK", backMessage(13, 0, 3, "")},
      {"GMA2C_GUILD_BACK", backMessage(0, 1, 0, "")},
      {"GMA2C_GUILD_MEMBERNAME", memberNameMessage(3, "")},
  };
  joinWith(kChairmanGuild);
  copy.onSelectMember(1);
  clear();
  const zephrin::GuildData guild = copy.guildData();
  const std::vector<std::string> members = membersOf(copy);
  const std::vector<uint32_t> rows = copy.rows();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    orvix::test::CaptureAppender log;
    // Only the length passed on is shortened; the buffer keeps all its bytes, so the refusal must
    // come from the length check.
    const auto shorter = static_cast<uint32_t>(c.bytes.size() - 1);
    EXPECT_EQ(
        copy.handle(static_cast<uint16_t>(c.bytes[0] | c.bytes[1] << 8), c.bytes.data(), shorter),
        -1);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"[" + std::string(c.name) + "] bad length " +
                                                       std::to_string(shorter) + "\r\n"});
    EXPECT_TRUE(port.calls.empty());
    EXPECT_TRUE(port.colours_.empty());
    EXPECT_EQ(std::memcmp(&guild, &copy.guildData(), sizeof guild), 0);
    EXPECT_EQ(membersOf(copy), members);
    EXPECT_EQ(copy.rows(), rows);
    EXPECT_EQ(copy.selectRow(), 1);
  }
  // An unhandled message number also gives -1, and here the data is null with a length of 0, so
  // nothing may be read from it.
  EXPECT_EQ(copy.handle(msg::kGuildCreateRequest, nullptr, 0), -1) << "not a guild message";
}

}  // namespace
}  // namespace client::dialogs::guild_test
