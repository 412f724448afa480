// The friend list through the shell: the game's message table reaches the
// client's list, the world reset empties it, and the user dialogs' favour
// rows, the dialog port's friends group and the chat log's neighbour read
// and feed it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/friend_client.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/friend_messages.h"
#include "client/game/world/game_fixture.h"
#include "client/shell/dialog_port_wiring.h"
#include "client/shell/friends_wiring.h"
#include "client/shell/loading_wiring.h"
#include "client/shell/point_census.h"
#include "client/shell/user_record_wiring.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/kernel/points.h"
#include "point_filled.h"

namespace client::shell {
namespace {

namespace msg = cvgame::msg;
using client::dialogs::ClientFriendList;

// The card is value-initialised, so the fields not set here are zero, and snprintf cuts a long
// name to the array with its terminator. The favours come in the order to other, then to self.
zephrin::FriendCard friendCardOf(int32_t id, const char* name, uint16_t toOther, uint16_t toSelf) {
  zephrin::FriendCard card{};
  card.nDBID = id;
  std::snprintf(card.sName, sizeof card.sName, "%s", name);
  card.wFavorToOther = toOther;
  card.wFavorToSelf = toSelf;
  return card;
}

// Each test starts with two friends already delivered: index 0 is id 5 with favours 30 and 10,
// index 1 is id 9 with favours 5 and 50.
class FriendsWiringTest : public cvgame::world::test::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    WireFriends();
    client::dialogs::FriendWindowHooks hooks;
    // The hook holds this fixture's address, so TearDown must replace the hooks before the fixture
    // goes, or a later refresh would write to a dead object.
    hooks.listRefreshed = [this] { ++refreshes; };
    client::dialogs::SetFriendWindowHooks(std::move(hooks));
    msg::FriendList list;
    list.friends.push_back({friendCardOf(5, "Fay", 30, 10), 0, 0});
    list.friends.push_back({friendCardOf(9, "Nia", 5, 50), 1, 0});
    msg::Bytes bytes;
    msg::encode(list, bytes);
    // Through the game's message table, as the connection delivers it.
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(msg::kFriendList);
    // A fatal failure here leaves SetUp before the row is dereferenced, and gtest then skips the
    // test body.
    ASSERT_NE(row, nullptr);
    cvgame::handlers::processRow(*row, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  void TearDown() override {
    ClientFriendList().clearFriends();
    client::dialogs::SetFriendWindowHooks({});
    client::dialogs::LinkFriendMessages(nullptr);
    client::dialogs::Neighbours().clear();
    HeadlessGameTest::TearDown();
    orvix::engine::CDlgMgr::instance().destroyAll();
  }

  int refreshes = 0;
};

TEST_F(FriendsWiringTest, TheUserDialogsReadTheFavoursOfTheClientsList) {
  ASSERT_EQ(ClientFriendList().friendCount(), 2);
  ClientUserDialogs user;
  struct Case {
    int32_t id, minToOther, minToSelf;
    bool passes;
  };
  // The minimums are inclusive: friend 5 passes at exactly 30 and 10 and fails at 31. A minimum of
  // -1 lets friend 9 through on that side, while the unknown id 6 fails even with both minimums 0.
  const Case cases[] = {{5, 30, 10, true},
                        {5, 31, 10, false},
                        {9, 5, 51, false},
                        {9, -1, 50, true},
                        {6, 0, 0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(user.checkFriendFavor(c.id, c.minToOther, c.minToSelf), c.passes)
        << c.id << " " << c.minToOther << " " << c.minToSelf;
  // Starting at -1 shows that the call wrote both values, since neither expected favour is
  // negative.
  int32_t toOther = -1, toSelf = -1;
  EXPECT_TRUE(user.friendFavour(9, toOther, toSelf));
  EXPECT_EQ(toOther, 5);
  EXPECT_EQ(toSelf, 50);
  EXPECT_FALSE(user.friendFavour(6, toOther, toSelf));
}

TEST_F(FriendsWiringTest, TheWorldResetEmptiesTheListAndOtherRowsAreNotItsOwn) {
  int64_t answer = -1;
  // A row other than the reset is refused with false and must leave both friends in place.
  EXPECT_FALSE(FriendsDialogCall("update", 0, answer));
  EXPECT_EQ(ClientFriendList().friendCount(), 2);
  // SetUp's own list message may already have counted, so only the difference is checked.
  const int before = refreshes;
  EXPECT_EQ(AnswerGameDialog("CDlgSoce_Friend", "reset", 0), 0);
  EXPECT_EQ(ClientFriendList().friendCount(), 0);
  EXPECT_TRUE(ClientFriendList().rows().empty());
  EXPECT_EQ(refreshes, before + 1);
}

TEST_F(FriendsWiringTest, TheDialogPortAndTheChatLogFeedTheList) {
  const int before = refreshes;
  ClientDialogPort().refreshFriendList();
  EXPECT_EQ(refreshes, before + 1);
  // The rows are indices into the list, not ids: Nia at index 1 is shown before Fay at index 0.
  EXPECT_EQ(ClientFriendList().rows(), (std::vector<int32_t>{1, 0}));
  // Without a script table the temporary friends are skipped quietly.
  ClientDialogPort().addTemporaryFriend(77, "Dee", 101, 1, 2, 3);
  // Neither of these two calls is followed by a check; the test asks only that they return without
  // a script table.
  client::dialogs::Neighbours().addTempFriend(78, "Eve", 102, 0, 0, 0);
}

TEST_F(FriendsWiringTest, TheWiringFillsTheFriendsPointsWithTheWindows) {
  // SetUp has already run the wiring, so the points are reset and declared anew and the window
  // hooks emptied; otherwise the check for an unfilled point would meet the earlier wiring.
  orvix::kernel::ResetPointsForTest();
  DeclareClientPoints();
  client::dialogs::SetFriendWindowHooks({});
  client::dialogs::DeclareFriendWindowPoint();
  EXPECT_FALSE(test::PointFilled("FriendWindow"));
  WireFriends();
  for (const char* point : {"GameDialogs.CDlgSoce_Friend", "GameDialogs.CDlgFriend",
                            "DialogNeighbours.friends", "FriendWindow"})
    EXPECT_TRUE(test::PointFilled(point)) << point;
  orvix::kernel::ResetPointsForTest();
}

}  // namespace
}  // namespace client::shell
