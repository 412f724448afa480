// The friend list's eight messages on a headless list: a table of
// (messages, list before, local player's switches, blacklist) against
// (list after, rows, port lines); each message one byte short of its least
// length refused with its line and nothing changed; the text-message
// settings change of a friend; the delete of an unknown friend's line.
#include <string>
#include <vector>

#include "friend_list_fixture.h"
#include "support/capture_appender.h"

namespace client::dialogs::friends_test {
namespace {

// The one is widened to 64 bits before the shift, since a plain int shifted by 33 would be
// undefined. Only the two cases that expect an online or offline hint set this bit.
constexpr uint64_t kNotices = uint64_t{1} << 33;

// The values run id, name, online, friendship to the other, friendship to self, map, level, which
// a summary prints as "5 Ann off m3 l40 10/20". Being offline with an id between the other two
// makes the row order differ from the id order.
const FriendValues kAnn{5, "Ann", false, 10, 20, 3, 40};
const FriendValues kBo{9, "Bo", true};
const FriendValues kCy{2, "Cy", true};

// One run of the table: before is loaded, the messages are delivered in turn, and the rest is
// compared after the last of them, so calls gathers what all of them caused.
struct MessageCase {
  const char* what;
  std::vector<FriendValues> before;
  std::vector<msg::Bytes> messages;
  std::vector<std::string> after;  // summary()
  // Positions in the id-ordered list, in display order. With Cy 2, Ann 5 and Bo 9, of whom only
  // Ann is offline, {0, 2, 1} shows Cy, Bo, Ann.
  std::vector<int32_t> rows;
  std::vector<std::string> calls;
  // Last and defaulted, so a case that leaves it out runs with every switch off.
  uint64_t switches = 0;
};

TEST_F(FriendListTest, MessagesChangeTheListAndTellThePort) {
  const std::string ann = "5 Ann off m3 l40 10/20";
  const std::string annOn = "5 Ann on m3 l40 10/20";
  const std::string bo = "9 Bo on m0 l0 0/0";
  const std::string cy = "2 Cy on m0 l0 0/0";
  FriendValues annLater = kAnn;
  annLater.name = "Anna";
  annLater.online = true;
  FriendValues far = kAnn;
  // Both values sit at the edge of the signed 16-bit range. Going from 0x8000 to 0x7FFF is a fall
  // from 32768 to 32767, but a signed comparison would see a rise from -32768. Going from 0x7FFF
  // to 0xFFFF is a rise to 65535, which signed would look like a fall to -1.
  far.toOther = 0x8000;
  far.toSelf = 0x7FFF;
  // stateMessage takes the friend's id, a kind, a value and an announce flag. The kinds tried are
  // 0 online (any nonzero value, such as 7, counts), 1 map, 2 level, 3 and 4 the two friendships,
  // 5 role deleted and 6 manor; 9 stands for an unhandled kind. Delete takes a friend's id, or
  // -255 for the whole list.
  const MessageCase cases[] = {
      {"the list: online first, each group in id order",
       {},
       {listMessage({kAnn, kBo, kCy})},
       {cy, ann, bo},
       {0, 2, 1},
       {"refresh"}},
      {"two lists naming one id keep the later record and merge",
       {},
       {listMessage({kAnn, kBo}), listMessage({annLater})},
       {"5 Anna on m3 l40 10/20", bo},
       {0, 1},
       {"refresh", "refresh"}},
      {"a list of none changes nothing and still refreshes",
       {kAnn},
       {listMessage({})},
       {ann},
       {0},
       {"refresh"}},
      {"an added friend is online and leaves the temporary list",
       {kAnn},
       {addMessage({7, "Gil"})},
       {ann, "7 Gil on m0 l0 0/0"},
       {1, 0},
       {"hint FRIEND_ADD Gil Gil", "temp.del Gil", "refresh"}},
      {"someone added the local player: the offer to add back",
       {},
       {addAnswerMessage("Dee")},
       {},
       {},
       {"hint FRIEND_OTHERADD Dee Dee", "hint FRIEND_OTHERADD_HINT Dee",
        "box 4 FRIEND_AUTO_REQUEST Dee"}},
      {"no offer for a friend",
       {kAnn},
       {addAnswerMessage("Ann")},
       {ann},
       {0},
       {"hint FRIEND_OTHERADD Ann Ann", "hint FRIEND_OTHERADD_HINT Ann"}},
      {"all deleted: one event per friend in id order",
       {kAnn, kBo},
       {deleteMessage(-255)},
       {},
       {},
       {"event 25 5 0", "event 25 9 0", "refresh", "hint FRIEND_ALL_DEL", "temp.buttons"}},
      {"all deleted on an empty list: no event, still the hint",
       {},
       {deleteMessage(-255)},
       {},
       {},
       {"refresh", "hint FRIEND_ALL_DEL", "temp.buttons"}},
      {"an unknown friend deleted", {kAnn}, {deleteMessage(3)}, {ann}, {0}, {"temp.buttons"}},
      {"a friend deleted",
       {kAnn, kBo},
       {deleteMessage(5)},
       {bo},
       {0},
       {"hint FRIEND_DEL Ann Ann", "refresh", "event 25 5 0", "temp.buttons"}},
      {"online with the notices on",
       {kAnn, kBo},
       {stateMessage(5, 0, 1)},
       {annOn, bo},
       {0, 1},
       {"hint FRIEND_ONLINE Ann Ann", "refresh"},
       kNotices},
      {"offline with the notices on",
       {kBo},
       {stateMessage(9, 0, 0)},
       {"9 Bo off m0 l0 0/0"},
       {0},
       {"hint FRIEND_OFFLINE Bo", "refresh"},
       kNotices},
      {"online with the notices off", {kAnn}, {stateMessage(5, 0, 7)}, {annOn}, {0}, {"refresh"}},
      {"map and level",
       {kAnn},
       {stateMessage(5, 1, 0x1234), stateMessage(5, 2, 99)},
       {"5 Ann off m4660 l99 10/20"},
       {0},
       {"refresh", "refresh"}},
      {"friendship towards the friend rises, announced",
       {kAnn},
       {stateMessage(5, 3, 11, 1)},
       {"5 Ann off m3 l40 11/20"},
       {0},
       {"hint FRIENDSHIP_TO_OTHER_ADD Ann 11", "effect user buff01", "refresh"}},
      {"friendship towards the friend falls, announced",
       {kAnn},
       {stateMessage(5, 3, 9, 1)},
       {"5 Ann off m3 l40 9/20"},
       {0},
       {"hint FRIENDSHIP_TO_OTHER_SUB Ann 9", "refresh"}},
      {"an equal friendship says nothing",
       {kAnn},
       {stateMessage(5, 3, 10, 1)},
       {ann},
       {0},
       {"refresh"}},
      {"without the announce flag the value changes silently",
       {kAnn},
       {stateMessage(5, 3, 500, 0)},
       {"5 Ann off m3 l40 500/20"},
       {0},
       {"refresh"}},
      {"the friend's friendship rises on the friend's character",
       {kAnn},
       {stateMessage(5, 4, 21, 1)},
       {"5 Ann off m3 l40 10/21"},
       {0},
       {"hint FRIENDSHIP_TO_SELF_ADD Ann 21", "effect 5 buff01", "refresh"}},
      {"friendships compare unsigned",
       {far},
       {stateMessage(5, 3, 0x7FFF, 1), stateMessage(5, 4, 0xFFFF, 1)},
       {"5 Ann off m3 l40 32767/65535"},
       {0},
       {"hint FRIENDSHIP_TO_OTHER_SUB Ann 32767", "refresh",
        "hint FRIENDSHIP_TO_SELF_ADD Ann 65535", "effect 5 buff01", "refresh"}},
      {"the friend's role deleted",
       {kAnn, kBo},
       {stateMessage(5, 5, 0)},
       {bo},
       {0},
       {"hint FRIEND_ROLE_DEL Ann", "refresh"}},
      {"a manor won and lost",
       {kAnn},
       {stateMessage(5, 6, 1), stateMessage(5, 6, 0)},
       {ann},
       {0},
       {"hint FRIEND_GET_MANOR Ann", "refresh", "hint FRIEND_LOSE_MANOR Ann", "refresh"}},
      {"another kind changes nothing", {kAnn}, {stateMessage(5, 9, 1)}, {ann}, {0}, {"refresh"}},
      {"a state of an unknown friend", {kAnn}, {stateMessage(6, 0, 1)}, {ann}, {0}, {}},
      {"a friend request",
       {},
       {requestMessage(77, "Dee")},
       {},
       {},
       {"blacklist Dee CDlgSoce_Friend::OnA2CFriednRequest", "box 4 FRIEND_REQUEST Dee"}},
      {"a new name", {kAnn}, {nameMessage(5, "Zed")}, {"5 Zed off m3 l40 10/20"}, {0}, {"refresh"}},
      {"a new name of an unknown friend", {kAnn}, {nameMessage(6, "Zed")}, {ann}, {0}, {}},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one list and one port. The exact comparison of calls below relies on hold
    // leaving none recorded from the loading or from the case before.
    hold(c.before);
    port.switches = c.switches;
    port.boxes.clear();
    // Zero or more means accepted, and -1 is a refusal. A message about an unknown friend still
    // counts as accepted here, even when it changes nothing.
    for (const msg::Bytes& message : c.messages) EXPECT_GE(deliver(message), 0);
    EXPECT_EQ(summary(list), c.after);
    // The summary comes in id order and cannot show a wrong display order, so the rows are
    // compared on their own.
    EXPECT_EQ(list.rows(), c.rows);
    EXPECT_EQ(port.calls, c.calls);
    // Receiving a message never sends one by itself in these cases; the two that offer an answer
    // only open a box.
    EXPECT_TRUE(port.sent.empty());
  }
}

TEST_F(FriendListTest, AShortMessageIsRefusedAndChangesNothing) {
  // The state cases name friend 5, who is held, with values that differ from the held ones, so a
  // change applied in spite of the refusal would show in the summary. The empty names keep the
  // request and the rename at their shortest.
  const struct {
    msg::Bytes message;
    const char* name;
  } cases[] = {
      {listMessage({kCy}), "GMA2C_FRIEND_LIST"},
      {listMessage({}), "GMA2C_FRIEND_LIST"},
      {addMessage({7, "Gil"}), "GMA2C_FRIEND_ADD"},
      {addAnswerMessage("Dee"), "GMA2C_FRIEND_ADDANSWER"},
      {deleteMessage(-255), "GMA2C_FRIEND_DELETE"},
      {stateMessage(5, 0, 1), "GMA2C_FRIEND_STATE"},
      {stateMessage(5, 1, 1), "GMA2C_FRIEND_STATE"},
      {stateMessage(5, 3, 99, 1), "GMA2C_FRIEND_STATE"},
      {friendBytes(msg::FriendSmsChange{5, 1, {}}), "GMA2M_PLAYER_IMMEDIATE"},
      {requestMessage(77, ""), "GMA2C_FRIEND_ADDREQUEST"},
      {nameMessage(5, ""), "GMA2C_FRIEND_NAME"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hold({kAnn, kBo});
    const std::vector<std::string> before = summary(list);
    const uint32_t shorter = static_cast<uint32_t>(c.message.size() - 1);
    // Created anew in each round and after hold, so it sees only the lines of this one call.
    orvix::test::CaptureAppender log;
    // The id is the first two bytes, low byte first: 0xB2 0x02 gives 178 + 512 = 690. The whole
    // buffer is passed and only the stated length is one short, so the refusal has to come from
    // the length.
    EXPECT_EQ(list.handle(static_cast<uint16_t>(c.message[0] | c.message[1] << 8), c.message.data(),
                          shorter),
              -1);
    // Comparing the whole vector also proves that exactly one line was written, and that it
    // reports the length received, not the one wanted.
    EXPECT_EQ(log.messages(), std::vector<std::string>{std::string("[") + c.name + "] bad length " +
                                                       std::to_string(shorter) + "\r\n"});
    EXPECT_EQ(summary(list), before);
    EXPECT_TRUE(port.calls.empty());
    // A refused friend request must not leave its sender, 77 here, as the player a later answer
    // would go to.
    EXPECT_EQ(list.requestDBID(), 0u);
  }
  // With no data at all the call must be refused without reading through the null pointer.
  EXPECT_EQ(list.handle(msg::kFriendList, nullptr, 0), -1);
  // The id argument decides, not the bytes: these belong to a list message, yet 111 is refused.
  EXPECT_EQ(list.handle(111, listMessage({}).data(), 3), -1) << "not a friend message";
}

TEST_F(FriendListTest, AnUnknownFriendDeletedIsLogged) {
  hold({kAnn});
  orvix::test::CaptureAppender log;
  // The delete returns 0 although nobody was removed; the log line is the only sign of the unknown
  // id. It ends in a lone \n, unlike the bad length lines with \r\n, and is compared byte for
  // byte.
  EXPECT_EQ(deliver(deleteMessage(3)), 0);
  EXPECT_EQ(log.messages(),
            std::vector<std::string>{"[CDlgSoce_Friend::OnA2CFriendDelete]: 好友不存在！\n"});
}

// 690 hands the whole message to the friend's settings; an unknown friend
// gives -1. The list is not shown again.
TEST_F(FriendListTest, ATextMessageSettingsChangeReachesTheFriend) {
  hold({kAnn});
  // Kind 1 writes the area. The four data bytes are read low byte first, so 78 56 34 12 becomes
  // 0x12345678.
  msg::FriendSmsChange area{5, 1, {0x78, 0x56, 0x34, 0x12}};
  EXPECT_EQ(deliver(friendBytes(area)), 1);
  // Copied into a local first because EXPECT_EQ binds its arguments by reference.
  const uint32_t stored = list.findFriendByDBID(5)->friendCard.smsInfo._personalInfo.area;
  EXPECT_EQ(stored, 0x12345678u);
  area.id = 6;
  area.data = {1, 0, 0, 0};
  EXPECT_EQ(deliver(friendBytes(area)), -1);
  EXPECT_TRUE(port.calls.empty());
}

// A name longer than the field is cut to 31 bytes, never inside a
// character.
TEST_F(FriendListTest, ANewNameIsCutAtACharacter) {
  const std::string twoByte = "\xC3\xA9";  // one character of two bytes
  // Thirty letters and the two-byte character make 32 bytes; a cut at 31 would split the
  // character, so it goes entirely and 30 bytes stay. With 29 letters the character ends exactly
  // at byte 31 and is kept, and only the b is lost.
  const struct {
    std::string name;
    std::string kept;
  } cases[] = {
      {std::string(31, 'a'), std::string(31, 'a')},
      {std::string(40, 'a'), std::string(31, 'a')},
      {std::string(30, 'a') + twoByte, std::string(30, 'a')},
      {std::string(29, 'a') + twoByte + "b", std::string(29, 'a') + twoByte},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hold({kAnn});
    ASSERT_EQ(deliver(nameMessage(5, c.name)), 0);
    EXPECT_EQ(FriendList::nameOf(*list.findFriendByDBID(5)), c.kept);
    // Index 31 is the terminator's place, which must stay zero even when the name fills all 31
    // bytes before it.
    EXPECT_EQ(list.findFriendByDBID(5)->friendCard.sName[31], 0);
  }
}

}  // namespace
}  // namespace client::dialogs::friends_test
