// The quest log's messages from the game's message table: linked, the
// list (100), the clear (827), the tracked tasks (1242) and the others
// reach the log; the game's dialogs point
// rows reset and tick the log.
#include <gtest/gtest.h>

#include "client/game/handlers/message_handlers.h"
#include "quest_log_fixture.h"

namespace client::dialogs::test {
namespace {

class QuestMessageLinkTest : public QuestLogTest {
 public:
  void SetUp() override {
    QuestLogTest::SetUp();
    cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
    LinkQuestMessages(true);
  }
  void TearDown() override {
    LinkQuestMessages(false);
    cvgame::handlers::setScriptListeners(nullptr);
    QuestLogTest::TearDown();
  }
  static bool process(uint16_t id, const Bytes& message) {
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    EXPECT_NE(row, nullptr) << id;
    return row != nullptr && cvgame::handlers::processRow(*row, nullptr, message.data(),
                                                          static_cast<uint32_t>(message.size()));
  }
};

TEST_F(QuestMessageLinkTest, TheTableHandsTheMessagesToTheLog) {
  EXPECT_TRUE(process(100, TaskList({Task(1, {}, 1, 900), Task(2)})));
  EXPECT_EQ(taskIds(), (std::vector<uint16_t>{1, 2}));
  EXPECT_TRUE(process(107, {107, 0, 3, 0}));
  EXPECT_TRUE(process(1265, {0xf1, 0x04, 2, 0, 1}));
  EXPECT_EQ(log().isTaskDefeat(2), 1);
  EXPECT_FALSE(process(102, {102, 0, 1}));
  refreshes = 0;
  EXPECT_TRUE(process(827, {0x3b, 0x03}));
  EXPECT_EQ(log().getTaskCount(), 0);
  EXPECT_FALSE(log().isTaskFinished(3));
  EXPECT_EQ(refreshes, 1);
  // The tracked tasks: a short message is refused, a whole one stored.
  EXPECT_FALSE(process(1242, {0xda, 0x04, 1, 0}));
  Bytes tracks(22, 0);
  tracks[0] = 0xda;
  tracks[1] = 0x04;
  tracks[2] = 4;
  EXPECT_TRUE(process(1242, tracks));
  EXPECT_EQ(log().trackedTasks()[0], 4);
}

TEST_F(QuestMessageLinkTest, TheDialogsPointResetsAndTicksTheLog) {
  EXPECT_TRUE(process(100, TaskList({Task(1, {}, 1, 900)})));
  int64_t answer = -1;
  now = 900;
  refreshes = 0;
  EXPECT_TRUE(QuestLogDialogCall("update", answer));
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(QuestLogDialogCall("reset", answer));
  EXPECT_EQ(log().getTaskCount(), 0);
  EXPECT_FALSE(QuestLogDialogCall("shown", answer));
}

}  // namespace
}  // namespace client::dialogs::test
