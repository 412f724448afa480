// The message table's row of the confirmed region (1192) reaches the
// local player through the game object; a message shorter than its 8
// bytes is refused by its decoder, and without a local player nothing
// handles it.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/login_messages.h"
#include "game_fakes.h"
#include "game_fixture.h"

namespace cvgame::world::test {
namespace {

class UserRegionMessagesTest : public HeadlessGameTest {
 protected:
  bool handle(const cvgame::msg::Bytes& bytes, size_t length) {
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(msg::kChangeRegion);
    EXPECT_NE(row, nullptr);
    if (row == nullptr) return false;
    return cvgame::handlers::processRow(*row, nullptr, bytes.data(), static_cast<uint32_t>(length));
  }
};

TEST_F(UserRegionMessagesTest, TheConfirmedRegionReachesTheLocalPlayer) {
  cvgame::msg::Bytes change;
  msg::encode(msg::ChangeRegion{.unread = {}, .regionIndex = 5}, change);
  ASSERT_EQ(change.size(), 8u);
  EXPECT_FALSE(handle(change, change.size()));

  auto* user = new NotedUser(recorder_, "me", bxMPID{7, 1});
  game_->addPlayer(user);
  game_->setUser(user);
  log_.clear();
  EXPECT_FALSE(handle(change, 7));
  EXPECT_EQ(logged("[GMA2C_CHANGE_REGION] bad length 7\r\n"), 1u);
  EXPECT_EQ(user->_nRegionIndex, -1);

  EXPECT_TRUE(handle(change, change.size()));
  EXPECT_EQ(user->_nRegionIndex, 5);
}

}  // namespace
}  // namespace cvgame::world::test
