// The chat input's sending: the slash prefixes, the cut, the link pass
// around the game's request, the console lines, Enter without the focus,
// a stored channel outside 0..4 and the line the world-speech box keeps.
#include <gtest/gtest.h>

#include <string>

#include "chat_input_fixture.h"

namespace client::dialogs::test {
namespace {

// Types lines into the edit box, presses Enter and checks the request that reaches the fixture's
// port. A line is offered to the console first; if it goes on, it is cut, its prefix picks the
// channel and target, and the request is made while a link pass is active. Afterwards the edit box
// is emptied, unless the world-speech box is showing; then the text waits there for Yes or No. The
// tests set consoleAnswer, requestAnswer and onRequest before sending, because the callbacks use
// them during the send.
TEST_F(ChatInputTest, TypedLinesGoOutOnTheirChannelWithTheirTarget) {
  struct Case {
    std::string line;
    int32_t channel;
    std::string text;
    std::string target;
  };
  // Prefix letters work in either case. A whisper name ends at the next space, which stays in the
  // text, so "/M Alice hello" sends " hello"; the other prefixes drop their space, so "/w hi all"
  // sends "hi all". "/w" with nothing behind it is plain text, yet "/m Bob" is a whisper with an
  // empty text.
  const Case cases[] = {
      {"/M Alice hello", 3, " hello", "Alice"},
      {"/m Bob", 3, "", "Bob"},
      {"/x hi", 0, "/x hi", ""},
      {"/w", 0, "/w", ""},
      {"/w hi all", 4, "hi all", ""},
      {"/g guild news", 2, "guild news", ""},
      {"/T team", 1, "team", ""},
      {"/s near", 0, "near", ""},
      {"hello", 0, "hello", ""},
  };
  for (const Case& c : cases) {
    chat().reset();
    // Cleared for each case so that index 0 is its own request; consoleLines is left to grow and
    // is counted after the loop.
    chatRequests.clear();
    send(c.line);
    ASSERT_EQ(chatRequests.size(), 1u) << c.line;
    const ChatRequestCall& call = chatRequests[0];
    EXPECT_EQ(call.channel, c.channel) << c.line;
    EXPECT_EQ(call.text, c.text) << c.line;
    EXPECT_EQ(call.target, c.target) << c.line;
    EXPECT_FALSE(call.confirmed) << c.line;
    EXPECT_TRUE(call.linksActive) << "the link pass runs around the request: " << c.line;
    EXPECT_EQ(call.linkContent, c.text) << "the pass starts on the text after the prefix";
    EXPECT_FALSE(ChatLinkManager::instance().isActive()) << "and ends after it: " << c.line;
    EXPECT_EQ(chat().chatType(), 0) << "a prefix changes this line only: " << c.line;
    EXPECT_EQ(caption("chat.label.type"), "NORMAL") << c.line;
    EXPECT_EQ(editText(), "") << c.line;
    EXPECT_FALSE(chat().haveFocus()) << c.line;
  }
  EXPECT_EQ(consoleLines.size(), std::size(cases)) << "every line is offered to the console";
}

TEST_F(ChatInputTest, AWhisperPrefixMakesItsNameTheTargetAndTheSpeakerText) {
  send("/m Alice hello");
  EXPECT_EQ(chat().whisperTarget(), "Alice");
  EXPECT_EQ(caption("chat.label.say"), "Say:") << "the channel stays normal";
  chat().setChatType(3);
  EXPECT_EQ(caption("chat.label.say"), "To Alice:");
  // The line has no prefix, so it takes the stored channel 3 and the name kept from the first
  // line.
  send("again");
  ASSERT_EQ(chatRequests.size(), 2u);
  EXPECT_EQ(chatRequests[1].channel, 3);
  EXPECT_EQ(chatRequests[1].target, "Alice");
}

TEST_F(ChatInputTest, ParsingAPrefixKeepsTheCaptionAndStoresAWhisperTarget) {
  chat().setChatType(1);
  std::string line = "/m Bob hi there";
  EXPECT_EQ(chat().parseChannelPrefix(line), 3);
  EXPECT_EQ(line, " hi there");
  EXPECT_EQ(chat().whisperTarget(), "Bob");
  EXPECT_EQ(chat().chatType(), 1);
  EXPECT_EQ(caption("chat.label.type"), "TEAM");
  std::string plain = "/x hi";
  // Without a known prefix the answer is the current channel, here 1, and neither the line nor the
  // stored target changes.
  EXPECT_EQ(chat().parseChannelPrefix(plain), 1);
  EXPECT_EQ(plain, "/x hi");
  EXPECT_EQ(chat().whisperTarget(), "Bob");
}

TEST_F(ChatInputTest, ALongLineIsCutToTwoHundredBytesAtACharacterBoundary) {
  send(std::string(250, 'a'));
  ASSERT_EQ(chatRequests.size(), 1u);
  EXPECT_EQ(chatRequests[0].text, std::string(200, 'a'));
  // The line is 199 + 2 + 40 bytes, and the two-byte character fills bytes 200 and 201. Keeping
  // 200 bytes would split it, so the cut falls back to 199.
  send(std::string(199, 'a') + "\xC3\xA9" + std::string(40, 'b'));
  ASSERT_EQ(chatRequests.size(), 2u);
  EXPECT_EQ(chatRequests[1].text, std::string(199, 'a'))
      << "the two-byte character across byte 200 goes whole";
  // The cut counts the prefix: 3 + 196 = 199 bytes stand before the three-byte character, which
  // would end at 202 and is dropped whole. Counted after the prefix, 196 + 3 + 1 bytes would have
  // fitted into 200.
  send("/w " + std::string(196, 'c') + "\xE2\x82\xAC" + "tail");
  ASSERT_EQ(chatRequests.size(), 3u);
  EXPECT_EQ(chatRequests[2].channel, 4);
  EXPECT_EQ(chatRequests[2].text, std::string(196, 'c'));
}

TEST_F(ChatInputTest, AConsoleLineGoesToTheHistoryAndNotToTheChat) {
  // The answer 0 ends the send at the console, before a link pass or a request starts.
  consoleAnswer = 0;
  send("/gm command");
  EXPECT_TRUE(chatRequests.empty());
  ASSERT_EQ(consoleLines.size(), 1u);
  EXPECT_EQ(consoleLines[0], "/gm command");
  ASSERT_EQ(chat().history().size(), 1u);
  EXPECT_EQ(chat().history().front(), "/gm command");
  EXPECT_EQ(editText(), "");
  EXPECT_FALSE(ChatLinkManager::instance().isActive());
}

TEST_F(ChatInputTest, EnterWithoutTheFocusOnlyActivatesTheInput) {
  CDlgChat& dialog = chat();
  EXPECT_FALSE(dialog.isShow());
  EXPECT_TRUE(dialog.onEnterKey(13, 13));
  EXPECT_TRUE(dialog.isShow());
  EXPECT_TRUE(dialog.haveFocus());
  EXPECT_TRUE(chatRequests.empty());
  EXPECT_TRUE(consoleLines.empty());
  EXPECT_FALSE(dialog.onEnterKey(13, 10)) << "only Enter with its repeat acts";
  EXPECT_FALSE(dialog.onEnterKey(27, 27));
  EXPECT_TRUE(dialog.haveFocus());
}

TEST_F(ChatInputTest, AnUnconfirmedSendWithoutFocusSendsNothingAConfirmedOneSends) {
  chat().activateInput();
  edit()->setCaption("/w world line");
  root_->setFocus(nullptr);
  chat().sendInput(false);
  EXPECT_TRUE(chatRequests.empty());
  EXPECT_TRUE(chat().haveFocus()) << "it activated the input";
  // The first call gave the focus back, so it is taken away again; both calls then start alike and
  // differ only in the confirmed flag.
  root_->setFocus(nullptr);
  chat().sendInput(true);
  ASSERT_EQ(chatRequests.size(), 1u);
  EXPECT_EQ(chatRequests[0].channel, 4);
  EXPECT_TRUE(chatRequests[0].confirmed);
}

TEST_F(ChatInputTest, ChannelSevenIsStoredWithoutCaptionAndCarriesTheNextLine) {
  chat().setChatType(2);
  // The channel is kept although the call answers false, so the line below goes out on 7 under the
  // old caption.
  EXPECT_FALSE(chat().setChatType(7));
  EXPECT_EQ(chat().chatType(), 7);
  EXPECT_EQ(caption("chat.label.type"), "GUILD") << "the caption stays";
  send("odd");
  ASSERT_EQ(chatRequests.size(), 1u);
  EXPECT_EQ(chatRequests[0].channel, 7);
}

TEST_F(ChatInputTest, TheWorldSpeechBoxKeepsTheLineUntilYesSendsItConfirmed) {
  onRequest = [this] {
    // Only the unconfirmed request opens the box. Without this check the confirmed one sent by Yes
    // would open it again.
    if (!chatRequests.back().confirmed) CWorldSpeakHint::Instance()->Show(true, false);
  };
  send("/w sell sword");
  ASSERT_EQ(chatRequests.size(), 1u);
  EXPECT_TRUE(CWorldSpeakHint::isShow());
  EXPECT_EQ(editText(), "/w sell sword") << "the line waits for the answer";
  CWorldSpeakHint& box = *CWorldSpeakHint::Instance();
  // Yes sends the text still standing in the edit box and parses its "/w" anew, which is why the
  // line could not be cleared after the first request.
  EXPECT_EQ(sendEvent(box, orvix::engine::kEventClick, box.findCtrl("world_speak_hint.button.yes")),
            2);
  EXPECT_FALSE(CWorldSpeakHint::isShow());
  ASSERT_EQ(chatRequests.size(), 2u);
  EXPECT_EQ(chatRequests[1].channel, 4);
  EXPECT_EQ(chatRequests[1].text, "sell sword");
  EXPECT_TRUE(chatRequests[1].confirmed);
  EXPECT_EQ(editText(), "");
  EXPECT_EQ(flagRequests(), 0u) << "an untouched box sends no switch word";
}

TEST_F(ChatInputTest, ARefusedWorldLineStaysInTheBoxWhileTheQuestionShows) {
  // The request is refused this time, and the line is still kept, because the box is showing when
  // the request returns.
  requestAnswer = false;
  onRequest = [] { CWorldSpeakHint::Instance()->Show(true, false); };
  send("/w costly");
  EXPECT_EQ(editText(), "/w costly");
  CWorldSpeakHint& box = *CWorldSpeakHint::Instance();
  sendEvent(box, orvix::engine::kEventClick, box.findCtrl("world_speak_hint.button.no"));
  EXPECT_EQ(chatRequests.size(), 1u) << "no discards the line";
  EXPECT_EQ(editText(), "");
}

TEST_F(ChatInputTest, WithoutAGameALineIsRefusedWithAnErrorLine) {
  // An empty port has no console and no chat callback, so the line gets as far as the request, is
  // logged as an error and is then cleared from the edit box.
  setChatInputPort({});
  send("nobody listens");
  EXPECT_EQ(logLines("[CDlgChat::sendInput] no game to send the line to"), 1);
  EXPECT_EQ(editText(), "");
}

}  // namespace
}  // namespace client::dialogs::test
