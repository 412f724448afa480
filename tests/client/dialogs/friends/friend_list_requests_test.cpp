// The friend list's requests on a headless list: adding by id and by name
// in their orders of checks (a table of argument, list, blacklist and the
// target's switch against the hint, box or the bytes of 110), delete,
// answers to friend requests (each box answering the requester it names),
// the offer to add back, and the temporary friends.
#include <string>
#include <vector>

#include "friend_list_fixture.h"
#include "support/capture_appender.h"

namespace client::dialogs::friends_test {
namespace {

const FriendValues kOnlineAnn{5, "Ann", true, 10, 20};

// Builds the expected bytes with the same request type the list is meant to send, so a case
// compares whole messages.
msg::Bytes addById(int32_t id) { return friendBytes(msg::FriendAddRequest::byId(id)); }
msg::Bytes addByName(const std::string& name) {
  return friendBytes(msg::FriendAddRequest::byName(name));
}

// byName picks the call: with it set, name is passed on and id is ignored, otherwise the reverse.
// An empty sent means that the request was stopped.
struct AddCase {
  const char* what;
  bool byName;
  int32_t id;
  std::string name;
  std::vector<std::string> blacklist;
  bool scripts;
  bool refusing;  // the target refuses friend requests
  std::vector<std::string> calls;
  std::vector<msg::Bytes> sent;
};

TEST_F(FriendListTest, AddingAFriendChecksInItsOrder) {
  // Adding by name is expected to report this same label to the blacklist check as adding by id.
  const std::string idLabel = " CDlgSoce_Friend::addFriendID";
  // Several obstacles are set up at once, and the single expected hint shows which check comes
  // first. By id the order is self, blacklist, existing friend, target's switch. By name it is
  // length (1 to 30 bytes), blacklist, self, existing friend. The player is id 1000 or "Self",
  // matched in any case, whereas a friend's name must match exactly.
  const AddCase cases[] = {
      {"oneself by id first, before the blacklist",
       false,
       1000,
       "",
       {"1000"},
       true,
       true,
       {"hint FRIEND_ADDSELF"},
       {}},
      {"a blacklisted id",
       false,
       7,
       "",
       {"7"},
       true,
       true,
       {"blacklist 7" + idLabel, "hint IS_IN_BLACKLIST"},
       {}},
      {"no script state: the blacklist is not asked",
       false,
       7,
       "",
       {"7"},
       false,
       false,
       {},
       {addById(7)}},
      {"an id already a friend, before the target's switch",
       false,
       5,
       "",
       {},
       true,
       true,
       {"blacklist 5" + idLabel, "hint FRIEND_ALREADYEXIST"},
       {}},
      {"a target refusing requests",
       false,
       7,
       "",
       {},
       true,
       true,
       {"blacklist 7" + idLabel, "hint FRIEND_TARGET_SWITCHOFF"},
       {}},
      {"by id", false, -3, "", {}, true, false, {"blacklist -3" + idLabel}, {addById(-3)}},
      {"an empty name", true, 0, "", {}, true, false, {"box 0 STRING_VALID NAME 30"}, {}},
      {"a name of 31 bytes",
       true,
       0,
       std::string(31, 'n'),
       {},
       true,
       false,
       {"box 0 STRING_VALID NAME 30"},
       {}},
      {"a name of 30 bytes",
       true,
       0,
       std::string(30, 'n'),
       {},
       true,
       false,
       {"blacklist " + std::string(30, 'n') + idLabel},
       {addByName(std::string(30, 'n'))}},
      {"a blacklisted name, before the self check",
       true,
       0,
       "Self",
       {"Self"},
       true,
       false,
       {"blacklist Self" + idLabel, "hint IS_IN_BLACKLIST"},
       {}},
      {"oneself by name in another case",
       true,
       0,
       "sELF",
       {},
       true,
       false,
       {"blacklist sELF" + idLabel, "hint FRIEND_ADDSELF"},
       {}},
      {"a friend by name",
       true,
       0,
       "Ann",
       {},
       true,
       false,
       {"blacklist Ann" + idLabel, "hint FRIEND_ALREADYEXIST"},
       {}},
      {"a friend by name in another case is not refused",
       true,
       0,
       "ANN",
       {},
       true,
       false,
       {"blacklist ANN" + idLabel},
       {addByName("ANN")}},
      {"by name, the target's switch not asked",
       true,
       0,
       "Dee",
       {},
       true,
       true,
       {"blacklist Dee" + idLabel},
       {addByName("Dee")}},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.what);
    hold({kOnlineAnn});
    // Requests sent by the previous case would otherwise be compared again here.
    port.sent.clear();
    port.blacklist = {c.blacklist.begin(), c.blacklist.end()};
    port.scripts = c.scripts;
    port.refusing.clear();
    // The friend 5 and the player's own id 1000 refuse as well, so the self and already-a-friend
    // cases prove that their checks come before the switch.
    if (c.refusing) port.refusing = {c.id, 5, 1000};
    if (c.byName)
      list.addFriendByName(c.name);
    else
      list.addFriendID(c.id);
    EXPECT_EQ(port.calls, c.calls);
    EXPECT_EQ(port.sent, c.sent);
  }
}

TEST_F(FriendListTest, RequestsHaveTheirLengths) {
  list.addFriendID(77);
  list.addFriendByName("Dee");
  // No friend is loaded in this test, yet the delete request goes out: the list is not consulted
  // first.
  list.requestDelete(9);
  ASSERT_EQ(deliver(requestMessage(77, "Dee")), 0);
  port.boxes.back().first();
  // Stops the test before the indexing below if one of the four requests is missing.
  ASSERT_EQ(port.sent.size(), 4u);
  // Both add requests have one fixed size, by id or by name: two bytes of message id, the mode
  // byte at index 2, and 31 more.
  EXPECT_EQ(port.sent[0].size(), 34u);
  EXPECT_EQ(port.sent[0][2], 0) << "mode 0: by id";
  EXPECT_EQ(port.sent[1].size(), 34u);
  EXPECT_EQ(port.sent[1][2], 1) << "mode 1: by name";
  // The message id takes two bytes and the friend's id four, low byte first in both.
  EXPECT_EQ(port.sent[2], (msg::Bytes{117, 0, 9, 0, 0, 0}));
  // 0xDB 0x02 is 731, followed by the requester 77 in four bytes and a last byte of 1 for
  // accepting, 0 for refusing.
  EXPECT_EQ(port.sent[3], (msg::Bytes{0xDB, 0x02, 77, 0, 0, 0, 1}));
}

// Two requests before either box is answered: each box answers the player
// it names; the last requester is still kept.
TEST_F(FriendListTest, EachRequestBoxAnswersItsOwnRequester) {
  ASSERT_EQ(deliver(requestMessage(77, "Dee")), 0);
  ASSERT_EQ(deliver(requestMessage(88, "Eve")), 0);
  EXPECT_EQ(list.requestDBID(), 88u);
  ASSERT_EQ(port.boxes.size(), 2u);
  EXPECT_EQ(port.boxes[0].buttons, 4);
  // The older box is answered after the newer request arrived, so it must carry 77 itself; using
  // the kept requester would send 88.
  port.boxes[0].first();
  port.boxes[1].second();
  ASSERT_EQ(port.sent.size(), 2u);
  EXPECT_EQ(port.sent[0], (msg::Bytes{0xDB, 0x02, 77, 0, 0, 0, 1}));
  EXPECT_EQ(port.sent[1], (msg::Bytes{0xDB, 0x02, 88, 0, 0, 0, 0}));
  // Answering through a box does not clear the kept requester, so this call still goes to 88.
  list.requestAnswer(true);
  EXPECT_EQ(port.sent.back(), (msg::Bytes{0xDB, 0x02, 88, 0, 0, 0, 1}));
}

TEST_F(FriendListTest, ABlacklistedRequesterGetsNothing) {
  // An accepted request first, so that there is a kept requester of 77 which the blacklisted one
  // could wrongly replace.
  ASSERT_EQ(deliver(requestMessage(77, "Dee")), 0);
  port.calls.clear();
  port.boxes.clear();
  port.blacklist = {"Bad"};
  ASSERT_EQ(deliver(requestMessage(66, "Bad")), 0);
  EXPECT_TRUE(port.boxes.empty());
  EXPECT_EQ(port.calls,
            std::vector<std::string>{"blacklist Bad CDlgSoce_Friend::OnA2CFriednRequest"});
  EXPECT_EQ(list.requestDBID(), 77u) << "left as it was";
  EXPECT_TRUE(port.sent.empty());
  // Without a script state the blacklist is not asked.
  port.scripts = false;
  port.calls.clear();
  // The name is still on the blacklist, but without scripts the box opens all the same.
  ASSERT_EQ(deliver(requestMessage(66, "Bad")), 0);
  EXPECT_EQ(port.calls, std::vector<std::string>{"box 4 FRIEND_REQUEST Bad"});
}

TEST_F(FriendListTest, AnsweringWithoutARequesterSendsNothing) {
  orvix::test::CaptureAppender log;
  // Nobody has asked yet, so the kept requester is 0. The next call passes 0 directly; both are
  // refused with the same line, which is why it is expected twice.
  list.requestAnswer(true);
  list.answerRequest(0, false);
  EXPECT_TRUE(port.sent.empty());
  EXPECT_EQ(log.messages(), std::vector<std::string>(
                                2, "[CDlgSoce_Friend::requestAnswer]: _nRequestDBID Error! \r\n"));
}

TEST_F(FriendListTest, TheOfferToAddBackAddsByName) {
  hold({kOnlineAnn});
  ASSERT_EQ(deliver(addAnswerMessage("Dee")), 0);
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].buttons, 4);
  // The second callback is empty, so whoever handles the box has to test it before calling.
  EXPECT_FALSE(port.boxes[0].second) << "refusing sends nothing";
  // Accepting sends an add request by name, the one thing the offer knows about the other player.
  port.boxes[0].first();
  EXPECT_EQ(port.sent, std::vector<msg::Bytes>{addByName("Dee")});
}

TEST_F(FriendListTest, TemporaryFriendsGoToTheScripts) {
  // The four numbers are all different, so a pair swapped on the way to the port would show.
  list.addTempFriend(42, "Fay", 101, 1, 2, 3);
  list.delFromTmpIfExist("Fay");
  EXPECT_EQ(port.calls, (std::vector<std::string>{"temp.add 42 Fay 101 1 2 3", "temp.del Fay"}));
}

}  // namespace
}  // namespace client::dialogs::friends_test
