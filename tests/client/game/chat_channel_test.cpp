// The chat channels' letters and the typed line's channel prefix.
#include "client/game/chat/chat_channel.h"

#include <gtest/gtest.h>

#include <string>

namespace cvgame::chat {
namespace {

// Checks how a letter is turned into a channel number, how a prefix is taken off a typed line, and
// how an emote command is told from other text. The prefix parser works through the caller's
// pointers: it may change the channel, move the text start past the prefix and set a notice, while
// its result tells the caller how to go on.
TEST(ChatChannelTest, EachLetterNamesItsChannelInEitherCase) {
  const struct {
    char letter;
    int32_t channel;
  } cases[] = {{'S', 0},  {'t', 1},  {'G', 2},  {'m', 3},  {'W', 4},  {'q', 7},
               {'A', 17}, {'r', -2}, {'R', -2}, {'x', -1}, {'/', -1}, {'\0', -1}};
  for (const auto& one : cases) {
    SCOPED_TRACE(std::string(1, one.letter));
    // R gives -2, apart from the -1 of unknown letters, because it has no fixed channel; the
    // prefix cases below show it ending in 3, the number of M.
    EXPECT_EQ(chatChannelFromLetter(one.letter), one.channel);
  }
}

// A letter alone switches the channel and leaves the text where it was. With a space and more
// text, the start moves on by three characters, so "/t text" leaves "text". Without the space, or
// with nothing after it, the line counts as an emote. An empty target is enough for "/r text"; a
// null one stops it.
TEST(ChatChannelTest, PrefixesSwitchSendOrMakeAnEmote) {
  const char* const kTarget = "bob";
  const char* const kEmpty = "";
  const struct {
    const char* line;
    const char* target;
    int result;
    int32_t channel;  // after the call, from 4
    ChatPrefixNotice notice;
    const char* text;  // where the text then starts
  } cases[] = {
      {"/w", kTarget, kChatPrefixDone, 4, ChatPrefixNotice::kSwitchChannel, "/w"},
      {"/S", kTarget, kChatPrefixDone, 0, ChatPrefixNotice::kSwitchChannel, "/S"},
      {"/x", kTarget, kChatPrefixDone, 4, ChatPrefixNotice::kSpecialChannel, "/x"},
      {"/r", kTarget, kChatPrefixDone, 4, ChatPrefixNotice::kNone, "/r"},
      {"/t text", kTarget, kChatPrefixGoOn, 1, ChatPrefixNotice::kNone, "text"},
      {"/ttext", kTarget, kChatPrefixEmote, 4, ChatPrefixNotice::kNone, "/ttext"},
      {"/t ", kTarget, kChatPrefixEmote, 4, ChatPrefixNotice::kNone, "/t "},
      {"/r text", kTarget, kChatPrefixGoOn, 3, ChatPrefixNotice::kNone, "text"},
      {"/r text", kEmpty, kChatPrefixGoOn, 3, ChatPrefixNotice::kNone, "text"},
      {"/r text", nullptr, kChatPrefixDone, 4, ChatPrefixNotice::kNone, "/r text"},
      {"/x text", kTarget, kChatPrefixDone, 4, ChatPrefixNotice::kSpecialChannel, "/x text"},
      {"/", kTarget, kChatPrefixGoOn, 4, ChatPrefixNotice::kNone, "/"},
      {"ab", kTarget, kChatPrefixGoOn, 4, ChatPrefixNotice::kNone, "ab"},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(std::string(one.line) + (one.target == nullptr ? " (no target)" : ""));
    int32_t channel = 4;
    const char* text = one.line;
    const char* target = one.target;
    // The notice starts as something other than kNone, so the cases expecting kNone show that the
    // parser writes it even when there is nothing to tell.
    ChatPrefixNotice notice = ChatPrefixNotice::kSpecialChannel;
    EXPECT_EQ(parseChatChannelPrefix(&channel, &text, &target, &notice), one.result);
    EXPECT_EQ(channel, one.channel);
    EXPECT_EQ(notice, one.notice);
    EXPECT_STREQ(text, one.text);
    EXPECT_EQ(target, one.target);
  }
}

TEST(ChatChannelTest, NullArgumentsAreUsedUp) {
  int32_t channel = 0;
  const char* text = "/w";
  const char* target = nullptr;
  EXPECT_EQ(parseChatChannelPrefix(nullptr, &text, &target, nullptr), kChatPrefixDone);
  EXPECT_EQ(parseChatChannelPrefix(&channel, nullptr, &target, nullptr), kChatPrefixDone);
  const char* none = nullptr;
  EXPECT_EQ(parseChatChannelPrefix(&channel, &none, &target, nullptr), kChatPrefixDone);
  // Channel and text are both given here, so "/w" is carried out and moves the channel from 0 to
  // 4, although the target is null and no notice is asked for.
  EXPECT_EQ(parseChatChannelPrefix(&channel, &text, &target, nullptr), kChatPrefixDone);
  EXPECT_EQ(channel, 4);
}

TEST(ChatChannelTest, AnEmoteCommandBeginsWithASlash) {
  EXPECT_EQ(chatEmoteCommand("/dance"), 0);
  EXPECT_EQ(chatEmoteCommand("/"), 0);
  EXPECT_EQ(chatEmoteCommand("dance"), 2);
  EXPECT_EQ(chatEmoteCommand(""), 2);
  EXPECT_EQ(chatEmoteCommand(nullptr), 2);
}

}  // namespace
}  // namespace cvgame::chat
