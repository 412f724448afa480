// The messages the game hands to the local player: the buff list (833)
// goes to the user, who reads whole records only; without a user, or for
// an id that is not the user's, nothing answers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "client/characters/char_buffers.h"
#include "client/game/handlers/message_handlers.h"
#include "player_notice_fixture.h"

namespace cvgame::world::test {
namespace {

constexpr uint16_t kBufferList = 833;

// The list with the count and the records (index i, buff id 50 + i).
std::vector<uint8_t> bufferList(uint32_t count, int records) {
  std::vector<uint8_t> bytes(6 + records * client::characters::kBuffRecordSize, 0);
  bytes[0] = kBufferList & 0xFF;
  bytes[1] = kBufferList >> 8;
  std::memcpy(bytes.data() + 2, &count, sizeof count);
  for (int i = 0; i < records; ++i) {
    uint8_t* record = bytes.data() + 6 + i * client::characters::kBuffRecordSize;
    record[0] = static_cast<uint8_t>(i);
    const int32_t id = 50 + i;
    std::memcpy(record + 1, &id, sizeof id);
  }
  return bytes;
}

class UserMessagesTest : public PlayerNoticeTest {
 protected:
  // The message through the handler table's row, as the connection hands
  // it on: whether it was handled.
  static bool handle(uint16_t id, const std::vector<uint8_t>& bytes, uint32_t length) {
    const handlers::MessageRow* row = handlers::findRow(id);
    EXPECT_NE(row, nullptr) << id;
    return row != nullptr && handlers::processRow(*row, nullptr, bytes.data(), length);
  }
};

TEST_F(UserMessagesTest, TheBufferListReachesTheUser) {
  const std::vector<uint8_t> list = bufferList(5, 2);
  const auto size = static_cast<uint32_t>(list.size());
  EXPECT_FALSE(handle(kBufferList, list, size));
  NotedUser* user = addUser(1);
  EXPECT_TRUE(handle(kBufferList, list, size));
  EXPECT_EQ(user->_buffers.count, 2u);
  EXPECT_FALSE(handle(kBufferList, list, 4));
}

// The game answers the handler table's local-player row while it lives.
TEST_F(UserMessagesTest, TheTablesUserRowIsTheGames) {
  addUser(1);
  const handlers::MessageRow* row = handlers::findRow(kBufferList);
  ASSERT_NE(row, nullptr);
  const std::vector<uint8_t> list = bufferList(1, 1);
  EXPECT_TRUE(handlers::processRow(*row, nullptr, list.data(), static_cast<uint32_t>(list.size())));
  EXPECT_EQ(game_->GetUser()->_buffers.count, 1u);
}

}  // namespace
}  // namespace cvgame::world::test
