// The process's current chat links: none until set, the set ones until
// they are taken back.
#include "client/game/chat/chat_links.h"

#include <gtest/gtest.h>

#include <string>

namespace cvgame::chat {
namespace {

// Gives the process a chat-links object and takes it back, checking what the lookup answers at
// each step. The class fills in the interface with idle answers, since the test compares its
// address and calls none of its methods.
class SilentLinks : public ChatLinks {
 public:
  bool active() override { return false; }
  std::string content() override { return {}; }
  uint32_t encode(uint8_t*, uint32_t) override { return 0; }
  void dropFront(uint32_t) override {}
  void beginReceived(const std::string&) override {}
  int32_t decodeReceived(const uint8_t*, uint32_t) override { return -1; }
  void end() override {}
  bool addItemLootLink(const uint8_t*, uint32_t, std::string&, int32_t&) override { return false; }
};

TEST(ChatLinksTest, TheSetLinksAnswerUntilTheyAreTakenBack) {
  SilentLinks mine;
  EXPECT_FALSE(chatLinksSet());
  EXPECT_EQ(chatLinks(), nullptr);
  setChatLinks(&mine);
  EXPECT_TRUE(chatLinksSet());
  EXPECT_EQ(chatLinks(), &mine);
  // The object lives on the test's stack, so it must be unset before the test returns.
  setChatLinks(nullptr);
  EXPECT_FALSE(chatLinksSet());
  EXPECT_EQ(chatLinks(), nullptr);
}

}  // namespace
}  // namespace cvgame::chat
