// The chat log's fading: invisible at first, faded in while hovered, held
// five seconds after the pointer leaves and faded out after, whole while
// switch bit 47 is set; and the answer to the chat input's reply request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_log_fixture.h"

namespace client::dialogs::test {
namespace {

// A point inside the hover region, and its far corner (edges count).
constexpr int32_t kInsideX = 150, kInsideY = 100;
// The rectangle is {x, y, width, height}, so with {0, 40, 300, 190} the far corner is (0 + 300, 40
// + 190) = (300, 230).
constexpr int32_t kCornerX = kChatLogHoverRect[0] + kChatLogHoverRect[2];
constexpr int32_t kCornerY = kChatLogHoverRect[1] + kChatLogHoverRect[3];

// Gives the fourth colour component of slot 0. A missing widget or a failed read gives -1, which
// cannot be mistaken for a real alpha of 0 to 255.
int32_t widgetAlpha(orvix::engine::Widget* widget) {
  int32_t colour[4] = {};
  return widget != nullptr && widget->getWidgetColor(0, colour) ? colour[3] : -1;
}

TEST_F(ChatLogTest, TheLogStartsInvisible) {
  EXPECT_EQ(log().alpha(), 0);
  for (const auto& [widget, detail] : log().controls()) EXPECT_EQ(widgetAlpha(widget), 0);
}

TEST_F(ChatLogTest, HoveringFadesInAndLeavingFadesOutAfterFiveSeconds) {
  pointAt(kInsideX, kInsideY);
  std::vector<int32_t> alphas;
  for (int step = 0; step < 5; ++step) {
    log().update(0.25f);
    alphas.push_back(log().alpha());
  }
  // With 0.25 s a step the log is still invisible after 0.5 s, half way at 0.75 s and whole at 1
  // s. Half of 255 is 127.5, which is cut to 127.
  EXPECT_EQ(alphas, (std::vector<int32_t>{0, 0, 127, 255, 255}));
  EXPECT_FLOAT_EQ(log().holdTime(), 5.0f);

  pointAt(0, 0);
  // Nineteen steps make 4.75 s, just short of the hold. The twentieth ends it and already fades by
  // its own 0.25 s, giving 127. Quarters are exact in binary, so the sum has no rounding error.
  for (int step = 0; step < 19; ++step) log().update(0.25f);
  EXPECT_EQ(log().alpha(), 255) << "held while the five seconds run";
  log().update(0.25f);
  EXPECT_EQ(log().alpha(), 127) << "the hold ran out: the fade follows dt";
  for (int step = 0; step < 3; ++step) log().update(0.25f);
  EXPECT_EQ(log().alpha(), 0);
  EXPECT_FLOAT_EQ(log().opacity(), 0.0f);
}

TEST_F(ChatLogTest, TheHoverRegionsEdgesCount) {
  pointAt(kCornerX, kCornerY);
  log().update(1.0f);
  EXPECT_EQ(log().alpha(), 255);
  pointAt(kCornerX + 1, kCornerY);
  // One step of 6 s outlasts the five-second hold and fades the log completely.
  log().update(6.0f);
  EXPECT_EQ(log().alpha(), 0);
}

TEST_F(ChatLogTest, SwitchBit47ShowsTheLogWhole) {
  equip().setOptionFlags(uint64_t{1} << CDlgChatLog::kWhisperBit);
  pointAt(0, 0);
  // Even 0.01 s is enough: the switch bypasses the gradual fade.
  log().update(0.01f);
  EXPECT_EQ(log().alpha(), 255);
  EXPECT_FLOAT_EQ(log().opacity(), 1.0f);
  equip().setOptionFlags(0);
  log().update(0.25f);
  EXPECT_EQ(log().alpha(), 127) << "never hovered, no hold: the fade starts from whole";
}

TEST_F(ChatLogTest, SetAlphaClampsAndKeepsEachControlsColour) {
  orvix::engine::Widget* button = control("chatlog.button.chat_set");
  // The button starts with alpha 0 in every slot. setAlpha() may change only the fourth component,
  // and reading slot 2 shows that it reaches more than slot 0.
  const int32_t red[4] = {200, 10, 20, 0};
  button->setWidgetColor(red, orvix::engine::kAllColourSlots);
  log().setAlpha(300);
  EXPECT_EQ(log().alpha(), 255);
  int32_t colour[4] = {};
  ASSERT_TRUE(button->getWidgetColor(2, colour));
  EXPECT_EQ(std::vector<int32_t>(colour, colour + 4), (std::vector<int32_t>{200, 10, 20, 255}));
  log().setAlpha(-5);
  EXPECT_EQ(log().alpha(), 0);
  EXPECT_EQ(widgetAlpha(log().mainPane()->getScrollBar()), 0);
}

TEST_F(ChatLogTest, AReplyRequestAimsTheInputAtTheLastWhisperer) {
  say(3, "psst", "Alice");
  CDlgChat* chat = CDlgChat::Instance();
  // The request is only a flag on the input; the log answers it in its next update(), even with no
  // time passed.
  chat->requestReply();
  log().update(0.0f);
  EXPECT_EQ(chat->whisperTarget(), "Alice");
  EXPECT_EQ(chat->chatType(), 3);
  EXPECT_FALSE(chat->replyRequested());
}

TEST_F(ChatLogTest, AReplyRequestWithoutAWhispererWritesASystemLine) {
  CDlgChat* chat = CDlgChat::Instance();
  chat->requestReply();
  log().update(0.0f);
  // The string is used without arguments, so its %s is printed as it stands.
  EXPECT_EQ(mainLines(), std::vector<std::string>{"SYSTEM FFFFFF|nobody to reply %s"});
  EXPECT_FALSE(chat->replyRequested());
  EXPECT_EQ(chat->chatType(), 0);
  log().update(0.0f);
  EXPECT_EQ(mainLines().size(), 1u) << "answered once";
}

}  // namespace
}  // namespace client::dialogs::test
