// Message 197 through the message table: the pet window gets exactly the
// payload after the message id with its length; a message without a
// payload is logged and refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chat_log_fixture.h"
#include "client/game/handlers/message_handlers.h"

namespace client::dialogs::test {
namespace {

class ChatLogPetInfoTest : public ChatLogTest {
 public:
  void SetUp() override {
    ChatLogTest::SetUp();
    cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
    Neighbours().petInfo.show = [this](const uint8_t* bytes, size_t length) {
      shown.emplace_back(bytes, bytes + length);
    };
    LinkChatLogMessages(true);
  }
  void TearDown() override {
    LinkChatLogMessages(false);
    cvgame::handlers::setScriptListeners(nullptr);
    ChatLogTest::TearDown();
  }
  // The message through its row; true when handled. The bytes live in a
  // vector of their exact size, so a read beyond them is caught.
  static bool process(const Bytes& message) {
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(197);
    EXPECT_NE(row, nullptr);
    return row != nullptr && cvgame::handlers::processRow(*row, nullptr, message.data(),
                                                          static_cast<uint32_t>(message.size()));
  }

  std::vector<Bytes> shown;
};

TEST_F(ChatLogPetInfoTest, ThePetWindowGetsThePayloadWithItsLength) {
  const Bytes message = {0xC5, 0x00, 1, 2, 3, 4, 5};
  EXPECT_TRUE(process(message));
  EXPECT_EQ(shown, std::vector<Bytes>{Bytes({1, 2, 3, 4, 5})});
  Bytes record(34, 0x5A);
  record[0] = 0xC5;
  record[1] = 0x00;
  EXPECT_TRUE(process(record));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].size(), 32u);
}

TEST_F(ChatLogPetInfoTest, AMessageWithoutAPayloadIsRefused) {
  EXPECT_FALSE(process(Bytes{0xC5, 0x00}));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(logLines("message of 2 bytes carries no pet"), 1);
}

TEST_F(ChatLogPetInfoTest, UnlinkedTheMessageDoesNotReachTheWindow) {
  LinkChatLogMessages(false);
  EXPECT_FALSE(process(Bytes{0xC5, 0x00, 1}));
  EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace client::dialogs::test
