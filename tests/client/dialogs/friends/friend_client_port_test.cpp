// The friend list on the client's port: the blacklist and the temporary
// friends asked through real script functions (good, missing, of the
// wrong type, raising), hints formatted by the string table, boxes that
// answer for the requester each names, events queued for the scripts and
// requests sent through the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "friend_client_fixture.h"

namespace client::dialogs::test {
namespace {

namespace msg = cvgame::msg;
using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;
using friends_test::friendBytes;

Bytes addById(int32_t id) { return friendBytes(msg::FriendAddRequest::byId(id)); }
Bytes addByName(const std::string& name) {
  return friendBytes(msg::FriendAddRequest::byName(name));
}
Bytes answer(uint32_t id, uint8_t yes) { return friendBytes(msg::FriendRequestAnswer{id, yes}); }

// The blacklist by id and by name, and before a friend request's box.
TEST_F(FriendClientTest, TheBlacklistIsAskedByIdAndByNameThroughItsScript) {
  struct Case {
    const char* name;
    const char* stub;
    bool blocks;
    const char* errorLabel;  // of a raising function, or null
  };
  const Case cases[] = {
      {"answers true",
       "BlackList = { IsInBlackList = function(who) table.insert(calls, type(who) .. ' ' .. "
       "tostring(who)) return true end }",
       true, nullptr},
      {"answers false",
       "BlackList = { IsInBlackList = function(who) table.insert(calls, type(who) .. ' ' .. "
       "tostring(who)) return false end }",
       false, nullptr},
      {"no table", "BlackList = nil", false, nullptr},
      {"no function", "BlackList = { IsInBlackList = 5 }", false, nullptr},
      {"raising", "BlackList = { IsInBlackList = function() error('no list') end }", false,
       "CDlgSoce_Friend::addFriendID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runScript(c.stub);
    log_.clear();
    list.addFriendID(77);
    list.addFriendByName("Zed");
    ASSERT_EQ(deliver(friends_test::requestMessage(78, "Dee")), 0);
    if (c.blocks) {
      EXPECT_EQ(takeHints(), (Strings{"IS_IN_BLACKLIST", "IS_IN_BLACKLIST"}));
      EXPECT_TRUE(takeRequests().empty());
      EXPECT_TRUE(openBoxes().empty());
      EXPECT_EQ(list.requestDBID(), 0u) << "a blacklisted requester leaves the id";
    } else {
      EXPECT_TRUE(takeHints().empty());
      EXPECT_EQ(takeRequests(), (std::vector<Bytes>{addById(77), addByName("Zed")}));
      EXPECT_EQ(openBoxes(), (Strings{"Dee asks [4]"}));
      EXPECT_EQ(list.requestDBID(), 78u);
    }
    const std::string asked = takeCalls();
    if (std::string(c.stub).find("table.insert") != std::string::npos)
      EXPECT_EQ(asked, "number 77, string Zed, string Dee");
    else
      EXPECT_EQ(asked, "");
    if (c.errorLabel != nullptr) {
      EXPECT_EQ(errorLines(c.errorLabel), 2u);
      EXPECT_EQ(errorLines("CDlgSoce_Friend::OnA2CFriednRequest"), 1u);
      EXPECT_EQ(errorLines("no list"), 3u);
    } else {
      EXPECT_TRUE(log_.errorMessages().empty());
    }
    orvix::engine::CDlgMgr::instance().destroyAll();
  }
}

// "FriendTemporary"'s three functions get their arguments; whatever the
// scripts are, the list changes as the messages say.
TEST_F(FriendClientTest, TheTemporaryFriendsScriptGetsItsCallsAndNeverStopsTheList) {
  struct Case {
    const char* name;
    const char* stub;
    const char* calls;
    bool raises;
  };
  const Case cases[] = {
      {"recording",
       "FriendTemporary = {"
       " AddFriend = function(...) table.insert(calls, 'add ' .. table.concat({...}, ' ')) end,"
       " DelFromTmpList = function(name) table.insert(calls, 'del ' .. name) end,"
       " UpdataBtns = function(...) table.insert(calls, 'buttons ' .. select('#', ...)) end }",
       "add 7 Ann 101 1 2 3, del Ann, buttons 0", false},
      {"no table", "FriendTemporary = nil", "", false},
      {"no functions", "FriendTemporary = { AddFriend = 1, DelFromTmpList = 'x', UpdataBtns = {} }",
       "", false},
      {"raising",
       "FriendTemporary = { AddFriend = function() error('t1') end,"
       " DelFromTmpList = function() error('t2') end, UpdataBtns = function() error('t3') end }",
       "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runScript(c.stub);
    list.clearFriends();
    log_.clear();
    list.addTempFriend(7, "Ann", 101, 1, 2, 3);
    ASSERT_EQ(deliver(friends_test::addMessage({.id = 7, .name = "Ann"})), 0);
    ASSERT_EQ(deliver(friends_test::deleteMessage(99)), 0);
    EXPECT_NE(list.findFriendByDBID(7), nullptr);
    EXPECT_EQ(takeCalls(), c.calls);
    EXPECT_EQ(errorLines("[CDlgSoce_Friend::OnA2CFriendDelete]"), 1u) << "the unknown id's line";
    if (c.raises) {
      for (const char* label :
           {"CDlgSoce_Friend::addTempFriend", "CDlgSoce_Friend::delFromTmpIfExist", "bug: "})
        EXPECT_GE(errorLines(label), 1u) << label;
      EXPECT_EQ(errorLines("[LUA]error occurred when call"), 3u);
    } else {
      EXPECT_EQ(errorLines("[LUA]"), 0u);
    }
  }
}

// Two friend requests, two boxes: each answers for its own requester,
// once; the last requester is still the list's.
TEST_F(FriendClientTest, EachRequestBoxAnswersTheRequesterItNames) {
  ASSERT_EQ(deliver(friends_test::requestMessage(77, "Dee")), 0);
  ASSERT_EQ(deliver(friends_test::requestMessage(78, "Eve")), 0);
  EXPECT_EQ(openBoxes(), (Strings{"Dee asks [4]", "Eve asks [4]"}));
  EXPECT_EQ(port.pendingBoxes(), 2u);
  EXPECT_EQ(list.requestDBID(), 78u);
  std::vector<orvix::engine::CMsgBox*> boxes = orvix::engine::CMsgBox::openBoxes();
  boxes[0]->onOk();
  EXPECT_EQ(takeRequests(), (std::vector<Bytes>{answer(77, 1)}));
  boxes[1]->onCancel();
  EXPECT_EQ(takeRequests(), (std::vector<Bytes>{answer(78, 0)}));
  EXPECT_EQ(port.pendingBoxes(), 0u);
  EXPECT_TRUE(openBoxes().empty());
  EXPECT_EQ(list.requestDBID(), 78u);
}

// The offer to add back who added the user: Accept adds by name; the
// typed-name box is a plain notice.
TEST_F(FriendClientTest, TheAddBackOfferAddsByNameAndALongNameGetsANotice) {
  ASSERT_EQ(deliver(friends_test::addAnswerMessage("Fay")), 0);
  EXPECT_EQ(openBoxes(), (Strings{"add Fay back? [4]"}));
  orvix::engine::CMsgBox::openBoxes().front()->onOk();
  EXPECT_EQ(takeRequests(), (std::vector<Bytes>{addByName("Fay")}));

  list.addFriendByName(std::string(31, 'n'));
  EXPECT_EQ(openBoxes(), (Strings{"Name: at most 30 [0]"}));
  EXPECT_EQ(port.pendingBoxes(), 0u);
  orvix::engine::CMsgBox::openBoxes().front()->onOk();
  EXPECT_TRUE(takeRequests().empty());
}

// The local player and the players in view come from the game.
TEST_F(FriendClientTest, TheChecksReadTheUserAndThePlayersInView) {
  struct Case {
    const char* name;
    int32_t id;
    const char* byName;
    Strings hints;
    std::vector<Bytes> sent;
  };
  const Case cases[] = {
      {"the user's id", 1000, nullptr, {"FRIEND_ADDSELF"}, {}},
      {"the user's name in another case", 0, "mE", {"FRIEND_ADDSELF"}, {}},
      {"a player refusing requests", 55, nullptr, {"FRIEND_TARGET_SWITCHOFF"}, {}},
      {"a player in view", 56, nullptr, {}, {addById(56)}},
      {"a player out of view", 57, nullptr, {}, {addById(57)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.byName != nullptr)
      list.addFriendByName(c.byName);
    else
      list.addFriendID(c.id);
    EXPECT_EQ(takeHints(), c.hints);
    EXPECT_EQ(takeRequests(), c.sent);
  }
}

// Hints take their arguments through the string table's texts; the
// delete-all queues one event per friend in id order; every rebuild
// reaches the window's hook, and without a hook one Info line says so.
TEST_F(FriendClientTest, HintsEventsAndTheWindowsRebuild) {
  ASSERT_EQ(deliver(friends_test::listMessage(
                {{.id = 9, .name = "Nia", .online = true}, {.id = 5, .name = "Fay"}})),
            0);
  EXPECT_EQ(refreshes, 1);
  ASSERT_EQ(deliver(friends_test::addMessage({.id = 2, .name = "Ann"})), 0);
  EXPECT_EQ(takeHints(), (Strings{"added Ann (Ann)"}));
  ASSERT_EQ(deliver(friends_test::deleteMessage(9)), 0);
  EXPECT_EQ(takeHints(), (Strings{"Nia gone (Nia)"}));
  EXPECT_EQ(takeEvents(), (Strings{"25 9 0"}));
  ASSERT_EQ(deliver(friends_test::deleteMessage(msg::kFriendDeleteAll)), 0);
  EXPECT_EQ(takeHints(), (Strings{"FRIEND_ALL_DEL"}));
  EXPECT_EQ(takeEvents(), (Strings{"25 2 0", "25 5 0"}));
  EXPECT_EQ(refreshes, 4);

  SetFriendWindowHooks({});
  log_.clear();
  list.clearFriends();
  list.clearFriends();
  EXPECT_EQ(logLines("[FriendWindow] RefreshFriListBox is not there yet"), 1);
}

}  // namespace
}  // namespace client::dialogs::test
