// The friends window's own summon and teleport chains: its buttons run
// them for the selected friend over the list it shows, through its port,
// and a request sent at once disables the button that sent it.
#include <optional>
#include <string>
#include <vector>

#include "client/game/messages/friend_messages.h"
#include "friend_scene_fixture.h"
#include "friends_window_fixture.h"

namespace client::dialogs::test {
namespace {

namespace msg = cvgame::msg;
using friends_test::friendBytes;

class FriendsWindowSummonTest : public FriendsWindowTest {
 protected:
  void SetUp() override {
    FriendsWindowTest::SetUp();
    auto* user = new cvgame::world::test::NotedUser(recorder_, "Me", {1, 1});
    user->DBID = 1000;
    game_->setUser(user);
    writeData("level.xml", friends_test::FriendsLevelXml());
    cvdata::CLevelRes::instance().forgetLevels();
    game_->setLevelId(friends_test::kFriendsMap);
    actions_.emplace(lua_);
    holdThree();
    port.switches = uint64_t{1} << FriendSummon::kFreeSummonBit;
  }
  void TearDown() override {
    actions_.reset();
    cvdata::CLevelRes::instance().forgetLevels();
    FriendsWindowTest::TearDown();
  }

  std::optional<friends_test::FriendActionsAllowed> actions_;
};

TEST_F(FriendsWindowSummonTest, ThePrivilegedButtonsSendAtOnceAndDisableThemselves) {
  chooseRow(1);
  ASSERT_TRUE(enabled("friend.button.summon"));
  ASSERT_TRUE(enabled("friend.button.teleport"));
  EXPECT_EQ(click("friend.button.summon"), 2);
  EXPECT_EQ(port.sent, (std::vector<msg::Bytes>{friendBytes(msg::FriendSummonRequest{9})}));
  EXPECT_FALSE(enabled("friend.button.summon"));
  EXPECT_TRUE(enabled("friend.button.teleport"));
  port.sent.clear();
  EXPECT_EQ(click("friend.button.teleport"), 2);
  EXPECT_EQ(port.sent,
            (std::vector<msg::Bytes>{friendBytes(msg::FriendTeleportRequest::to("Ivo"))}));
  EXPECT_FALSE(enabled("friend.button.teleport"));
}

// The chains read the list the window shows: another list's friend at the
// selected position is the one summoned.
TEST_F(FriendsWindowSummonTest, TheChainsFollowTheListShown) {
  friends_test::RecordingFriendPort otherPort;
  FriendList other(otherPort);
  const msg::Bytes friends = friends_test::listMessage({{7, "Uma", true}});
  ASSERT_EQ(other.handle(msg::kFriendList, friends.data(), static_cast<uint32_t>(friends.size())),
            0);
  dialog().shareList(other);
  EXPECT_TRUE(dialog().showsList(other));
  dialog().RefreshFriListBox();
  chooseRow(0);
  click("friend.button.summon");
  EXPECT_EQ(port.sent, (std::vector<msg::Bytes>{friendBytes(msg::FriendSummonRequest{7})}));
  EXPECT_TRUE(otherPort.sent.empty()) << "the window's port speaks for its chains";
}

// In a state without the action the chains say so and send nothing.
TEST_F(FriendsWindowSummonTest, TheStateStopsTheChains) {
  chooseRow(1);
  actions_.reset();
  takePort();
  click("friend.button.summon");
  click("friend.button.teleport");
  EXPECT_EQ(takePort(), (std::vector<std::string>{"hint SUMMON_FRIEND_ON_ERROR_STATE",
                                                  "hint TELEPORT_FRIEND_ON_ERROR_STATE"}));
  EXPECT_TRUE(port.sent.empty());
}

}  // namespace
}  // namespace client::dialogs::test
