// The quest log's decoders and the delete request: each at its least or
// exact length and one byte off, the counted lists bounded by the message,
// and the batch's forms by operation.
#include <gtest/gtest.h>

#include "client/game/messages/quest_messages.h"
#include "least_length_check.h"

namespace cvgame::msg::test {
namespace {

// The ids may be left out, because some operations are encoded without needing them.
QuestFinishedBatch batch(uint32_t operation, std::vector<uint16_t> ids = {}) {
  QuestFinishedBatch message;
  message.operation = operation;
  message.ids = std::move(ids);
  return message;
}

TEST(QuestMessagesTest, EachIsReadAtItsLeastLength) {
  // The batch appears three times because its length depends on the operation. The id and the
  // operation take 6 bytes, which is all that 9 sends, while 4 adds one byte and 1 adds four.
  checkLeastLengths(
      {
          {"GMA2C_PLAYER_MISSIONLIST", encoded(QuestTaskList{}), 3, true},
          {"GMA2C_PLAYER_MISSIONINFO", encoded(QuestTaskUpdate{}), 38, false},
          {"GMA2C_PLAYER_MISSIONDELETE", encoded(QuestTaskDelete{}), 5, false},
          {"GMC2A_PLAYER_MISSIONDELETE", encoded(QuestTaskDeleteRequest{}), 4, true},
          {"GMA2C_PLAYER_MISSIONFINISHLIST", encoded(QuestFinishedList{}), 3, true},
          {"GMA2C_PLAYER_MISSIONFINISHADD", encoded(QuestFinishedAdd{}), 4, false},
          {"GMA2C_PLAYER_MISSIONFINISHDEL", encoded(QuestFinishedDelete{}), 4, false},
          {"GMA2C_PLAYER_EXECUTE_TASK", encoded(QuestTaskExecute{}), 8, false},
          {"GMA2C_PLAYER_DELETE_COMPLETE_TASK_BATCH", encoded(batch(1)), 10, false},
          {"GMA2C_PLAYER_DELETE_COMPLETE_TASK_BATCH", encoded(batch(4)), 7, false},
          {"GMA2C_PLAYER_DELETE_COMPLETE_TASK_BATCH", encoded(batch(9)), 6, false},
          {"GMA2C_TASK_DEFEAT", encoded(QuestTaskDefeat{}), 5, false},
      },
      &reencodeQuest);
}

TEST(QuestMessagesTest, CountedListsAreBoundedByTheMessage) {
  QuestTaskList list;
  list.records.resize(2);
  // The mark is in the second record, at offset 3 + 36 = 39, so a wrong record size would lose it.
  // Two records of 36 bytes behind the 3-byte head make the 75.
  list.records[1][0] = 7;
  Bytes bytes = encoded(list);
  ASSERT_EQ(bytes.size(), 75u);
  QuestTaskList read;
  EXPECT_EQ(decode(bytes.data(), 75, read), 75);
  EXPECT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[1][0], 7);
  // A count above what follows is refused.
  bytes[2] = 3;
  orvix::test::CaptureAppender log;
  // Three records would need 111 bytes. The list is refused outright and is not shortened to the
  // two records that are present.
  EXPECT_EQ(decode(bytes.data(), 75, read), -1);
  QuestFinishedBatch ids;
  Bytes listed = encoded(batch(2, {1, 2, 3}));
  ASSERT_EQ(listed.size(), 13u);
  EXPECT_EQ(decode(listed.data(), 13, ids), 13);
  EXPECT_EQ(ids.ids, (std::vector<uint16_t>{1, 2, 3}));
  // One byte less cuts the third id in half, and the whole batch is refused, the two complete ids
  // included.
  EXPECT_EQ(decode(listed.data(), 12, ids), -1);
  // The capture also covers the refusal of the task list above, so just the newest line is
  // compared.
  EXPECT_EQ(log.messages().back(), badLength("GMA2C_PLAYER_DELETE_COMPLETE_TASK_BATCH", 12));
}

TEST(QuestMessagesTest, TheDeleteRequestIsFourBytes) {
  QuestTaskDeleteRequest request;
  // 513 is 0x0201, so its two bytes differ and show that the low one is sent first.
  request.task = 513;
  EXPECT_EQ(encoded(request), (Bytes{104, 0, 1, 2}));
}

}  // namespace
}  // namespace cvgame::msg::test
