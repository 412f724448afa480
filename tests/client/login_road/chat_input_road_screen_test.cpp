// The chat input and the chat log through the real cv_clients on the
// sample world. Enter gives the input the keyboard, and a typed line goes
// out as a chat request (229) that the stand-in records by field; a line
// the game refuses (the world channel asks for level 30; the role is
// below) is not sent, and its hint shows in the chat log as a system line.
// The other role's line of the chat script links the sword: its link shows
// in the colour of a rare name, a Ctrl+click on it puts the sword into the
// input, and Enter sends a request whose block's one link is the sword.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>
#include <vector>

#include "chat_log_pane.h"
#include "client/game/messages/chat_messages.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

using chat_log_pane::ColourFound;
using chat_log_pane::FindInPane;
using chat_log_pane::kLogHoverX;
using chat_log_pane::kLogHoverY;
using chat_log_pane::kTabX;
using chat_log_pane::kTabY;
using chat_log_pane::kTextPixels;
using chat_log_pane::kTextTolerance;

// The input's edit box (gui/chat.xml, 32 pixels above the bottom: at 80,
// 450, 336 wide).
constexpr int kInputLeft = 80, kInputRight = 416, kInputTop = 450, kInputBottom = 470;
// The system lines' colour (the sample's channel colour 10) and the rare
// link's (the sample's item colour 3).
constexpr uint32_t kSystemColour = 0xFFFF60;
constexpr uint32_t kRareLinkColour = 0x40C0FF;

class ChatInputRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  // The text typed into the focused input, and Enter to send it.
  void sendLine(const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(focusChatInput());
    ASSERT_TRUE(input.type(text));
    ASSERT_TRUE(input.press(XK_Return));
  }
  // The chat requests the stand-in recorded.
  std::vector<std::string> chatRecords() const {
    std::vector<std::string> found;
    for (const std::string& record : standIn->records())
      if (record.find("\"inner\":229,") != std::string::npos) found.push_back(record);
    return found;
  }
  // Waits until the chat log, hovered, shows more than least pixels of
  // the colour.
  std::string awaitInLog(const std::string& name, uint32_t colour, int least, ColourFound& found) {
    if (!pointAt(kLogHoverX, kLogHoverY)) return "the pointer did not move\n";
    return awaitPicture(name, kScreenWithinMs, [&](const PixelAt& pixel, int, int) {
      found = FindInPane(pixel, colour);
      return found.count > least
                 ? std::string()
                 : "the chat log shows " + std::to_string(found.count) + " pixels of the colour\n";
    });
  }
};

TEST_F(ChatInputRoadOnScreen, ATypedLineGoesOutAndARefusedOneHintsInTheLog) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  ASSERT_NO_FATAL_FAILURE(sendLine("hello"));
  const bool sent = standIn->awaitCount(cvgame::msg::kPlayerChatRequest, 1, kScreenWithinMs);
  if (!sent) keep("chat_input_road_sent");
  ASSERT_TRUE(sent);
  std::vector<std::string> records = chatRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NE(records[0].find("\"fields\":{\"channel\":0,\"target\":\"\",\"length\":6,"
                            "\"text\":\"hello\",\"links\":0}"),
            std::string::npos)
      << records[0];
  // The log, hovered, before the refused line: whatever system lines the
  // entry left (its window shows once it is fully faded in).
  ColourFound before;
  ASSERT_TRUE(pointAt(kLogHoverX, kLogHoverY));
  ASSERT_EQ(awaitPicture("chat_input_road_before", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int) {
                           if (!NearColour(pixel(kTabX, kTabY), kButtonBody))
                             return std::string("the chat log's tabs do not show\n");
                           before = FindInPane(pixel, kSystemColour);
                           return std::string();
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(sendLine("/w hi"));
  ColourFound hint;
  EXPECT_EQ(awaitInLog("chat_input_road_hint", kSystemColour, before.count + kTextPixels, hint),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(chatRecords().size(), 1u) << "the refused line went out";
  EXPECT_EQ(HandlerErrors(runLog()), "");
}

TEST_F(ChatInputRoadOnScreen, AReceivedLinkShowsAndACtrlClickSendsItAgain) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Chat}));
  ColourFound link;
  ASSERT_EQ(awaitInLog("chat_input_road_link", kRareLinkColour, kTextPixels, link), "");
  // The input takes the keyboard, then the link's copy and Enter.
  ASSERT_NO_FATAL_FAILURE(focusChatInput());
  ASSERT_TRUE(input.type("see "));
  // Ctrl stays down until the click has been taken: the copy's
  // placeholder shows in the input in the link's colour (from the second
  // frame on).
  ASSERT_TRUE(pointAt(link.x, link.y));
  ASSERT_TRUE(input.key(XK_Control_L, true));
  input.button(true);
  input.button(false);
  const std::string copied =
      awaitPicture("chat_input_road_copied", kScreenWithinMs, [](const PixelAt& pixel, int, int) {
        int count = 0;
        for (int y = kInputTop; y < kInputBottom; ++y)
          for (int x = kInputLeft; x < kInputRight; ++x)
            if (NearColour(pixel(x, y), kRareLinkColour, kTextTolerance)) ++count;
        return count >= kTextPixels
                   ? std::string()
                   : "the input shows " + std::to_string(count) + " pixels of the link's colour\n";
      });
  ASSERT_TRUE(input.key(XK_Control_L, false));
  EXPECT_EQ(copied, "");
  ASSERT_TRUE(pointAt(kSceneX, kSceneY));
  ASSERT_TRUE(input.press(XK_Return));
  const bool sent = standIn->awaitCount(cvgame::msg::kPlayerChatRequest, 1, kScreenWithinMs);
  if (!sent) keep("chat_input_road_copy");
  ASSERT_TRUE(sent);
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::vector<std::string> records = chatRecords();
  ASSERT_EQ(records.size(), 1u);
  // "see " with the sword's link at its end (place 4), type 0, item 1001.
  EXPECT_NE(records[0].find("\"text\":\"see \",\"links\":"), std::string::npos) << records[0];
  EXPECT_NE(records[0].find(",\"first\":{\"type\":0,\"position\":4,\"item\":1001}}"),
            std::string::npos)
      << records[0];
  EXPECT_EQ(HandlerErrors(runLog()), "");
}

}  // namespace
}  // namespace world_scripts_screen
