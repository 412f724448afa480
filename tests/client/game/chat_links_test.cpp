// The chat links' default, which passes every text through, and the
// process's current links.
#include "client/game/chat/chat_links.h"

#include <gtest/gtest.h>

#include <string>

#include "support/capture_appender.h"
#include "zephrin/item.h"

namespace cvgame::chat {
namespace {

TEST(ChatLinksTest, TheDefaultPassesTextsThrough) {
  ChatLinks links;
  EXPECT_FALSE(links.active());
  links.beginReceived("hello");
  EXPECT_EQ(links.content(), "hello");
  const uint8_t block[] = {4, 0, 1, 2};
  EXPECT_EQ(links.decodeReceived(block, sizeof block), -1);
  uint8_t out[8] = {};
  EXPECT_EQ(links.encode(out, sizeof out), 0u);
  links.end();
  EXPECT_EQ(links.content(), "");
}

TEST(ChatLinksTest, TheDefaultNamesALootedItemInBrackets) {
  ChatLinks links;
  zephrin::Item item;
  item.clear();
  item.nID = 1;
  item.wCountOrEndure = 1;
  zephrin::CompactItem compact{};
  const int32_t length = item.encode(compact, false);
  std::string text;
  int32_t line = 5;
  ASSERT_TRUE(links.addItemLootLink(compact.data(), static_cast<uint32_t>(length), text, line));
  EXPECT_EQ(line, -1);
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.front(), '[');
  EXPECT_EQ(text.back(), ']');
  orvix::test::CaptureAppender log;
  EXPECT_FALSE(links.addItemLootLink(compact.data(), 0, text, line));
  EXPECT_EQ(text, "");
  EXPECT_EQ(log.messages().size(), 1u);
}

TEST(ChatLinksTest, TheSetLinksAnswerUntilTheyAreTakenBack) {
  ChatLinks mine;
  EXPECT_FALSE(chatLinksSet());
  ChatLinks& passing = chatLinks();
  setChatLinks(&mine);
  EXPECT_TRUE(chatLinksSet());
  EXPECT_EQ(&chatLinks(), &mine);
  setChatLinks(nullptr);
  EXPECT_FALSE(chatLinksSet());
  EXPECT_EQ(&chatLinks(), &passing);
}

}  // namespace
}  // namespace cvgame::chat
