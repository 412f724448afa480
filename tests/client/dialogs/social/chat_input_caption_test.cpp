// The chat input's captions, speaker label and edit box geometry, the
// channel colours of "channelcolor.xml", focus, alpha, the byte limit,
// reset, and the layouts that lack a control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_input_fixture.h"

namespace client::dialogs::test {
namespace {

// Drives the chat input through the fixture's chat() and reads captions, rectangles, colours and
// focus back from the real widgets. The class turns a colour table entry and a widget's text
// colour into the same list of red, green, blue and alpha, so the two compare directly. The dialog
// and the colours are loaded by the first chat() of a test, so a layout or "channelcolor.xml" has
// to be written before that call. The colour table is shared by the whole process, and a test that
// loads it more than once has to forget it in between.
class ChatInputColoursTest : public ChatInputTest {
 public:
  static std::vector<int32_t> rgba(const ChannelColor& colour) {
    return {colour.red, colour.green, colour.blue, colour.alpha};
  }
  static std::vector<int32_t> textColour(const orvix::engine::Widget* widget) {
    int32_t colour[4] = {};
    widget->getTextColorSlot(0, colour);
    return {colour[0], colour[1], colour[2], colour[3]};
  }
};

// The answer of getChannelColor() while no table is loaded, and for an id outside the table even
// when one is.
const std::vector<int32_t> kChatWhite = {255, 255, 255, 255};

TEST_F(ChatInputTest, EachInputChannelHasItsCaption) {
  const char* const captions[] = {"NORMAL", "TEAM", "GUILD", "PLAYER", "PUBLIC"};
  for (int32_t channel = 0; channel < 5; ++channel) {
    EXPECT_TRUE(chat().setChatType(channel));
    EXPECT_EQ(chat().chatType(), channel);
    EXPECT_EQ(caption("chat.label.type"), captions[channel]);
  }
  // A refused channel is stored all the same: the call answers false and chatType() gives -1,
  // while the label keeps the text of the last valid channel, 4.
  EXPECT_FALSE(chat().setChatType(-1));
  EXPECT_EQ(chat().chatType(), -1);
  EXPECT_EQ(caption("chat.label.type"), "PUBLIC");
}

TEST_F(ChatInputTest, AWhisperTargetWidensTheSayLabelAndNarrowsTheEditBox) {
  chat().setChatType(0);
  const std::vector<int32_t> say = rectOf(control("chat.label.say"));
  const std::vector<int32_t> box = rectOf(edit());
  EXPECT_EQ(caption("chat.label.say"), "Say:");
  chat().setWhisperTarget("Alice");
  chat().setChatType(3);
  EXPECT_EQ(caption("chat.label.say"), "To Alice:");
  // "To Alice:" has 9 bytes and "Say:" has 4, so the label grows by 5 * 6 = 30 pixels. The edit
  // box starts 30 pixels further right and loses 30 of its width, so its right edge stays where it
  // was.
  const int32_t grown = (9 - 4) * kChatPixelsPerByte;
  EXPECT_EQ(rectOf(control("chat.label.say")),
            (std::vector<int32_t>{say[0], say[1], say[2] + grown, say[3]}));
  EXPECT_EQ(rectOf(edit()), (std::vector<int32_t>{box[0] + grown, box[1], box[2] - grown, box[3]}));
  // The target is still stored here; only channel 3 shows it. Going back must restore the first
  // rectangles exactly, or the widths would drift with each change of channel.
  chat().setChatType(1);
  EXPECT_EQ(rectOf(control("chat.label.say")), say) << "back to the normal text's width";
  EXPECT_EQ(rectOf(edit()), box);
}

// The full text would be 3 + 100 + 1 = 104 bytes. Cut to 63 it keeps "To " and 60 letters of the
// name, and the closing colon is lost.
TEST_F(ChatInputTest, TheSpeakerTextStopsAtSixtyThreeBytes) {
  chat().setWhisperTarget(std::string(100, 'n').c_str());
  chat().setChatType(3);
  EXPECT_EQ(caption("chat.label.say"), "To " + std::string(60, 'n'));
}

TEST_F(ChatInputTest, ARefreshedCaptionDropsTheFocus) {
  chat().activateInput();
  ASSERT_TRUE(chat().haveFocus());
  chat().refreshCaption();
  EXPECT_FALSE(chat().haveFocus());
  EXPECT_EQ(root_->getFocus(), nullptr);
}

// A visible, enabled widget that holds the focus wins over the chat input: activateInput() then
// neither shows the dialog nor moves the focus.
TEST_F(ChatInputTest, ActivatingLeavesAnotherFocusedWidgetAlone) {
  const int32_t rect[4] = {0, 0, 40, 20};
  orvix::utils::AutoRef<orvix::engine::Widget> button =
      root_->createWidget("edit", "chat_input_test.other", "", nullptr, rect, 0);
  ASSERT_TRUE(button);
  button->setVisible(true);
  chat();
  root_->setFocus(button.get());
  ASSERT_EQ(root_->getFocus(), button.get());
  chat().activateInput();
  EXPECT_FALSE(chat().isShow());
  EXPECT_EQ(root_->getFocus(), button.get());
  button->setVisible(false);
  chat().activateInput();
  EXPECT_TRUE(chat().isShow()) << "a hidden focused widget does not count";
  EXPECT_TRUE(chat().haveFocus());
  // Nor does a disabled one.
  button->setVisible(true);
  root_->setFocus(button.get());
  button->setEnable(false);
  chat().activateInput();
  EXPECT_TRUE(chat().haveFocus()) << "a disabled focused widget does not count";
  root_->destroyWidget(button.get());
}

// Values carry over from element to element. The second gives only green, so id 1 starts as 10,
// 99, 30; the third names no id, stays on 1 and sets red, which leaves 7, 99, 30.
TEST_F(ChatInputColoursTest, TheFileGivesTheColoursAndMissingAttributesKeepThePrevious) {
  writeData("channelcolor.xml",
            "<root><fontcolor id=\"0\" r=\"10\" g=\"20\" b=\"30\"/>"
            "<fontcolor id=\"1\" g=\"99\"/><fontcolor r=\"7\"/>"
            "<fontcolor id=\"11\" r=\"1\" g=\"2\" b=\"3\"/></root>");
  EXPECT_EQ(rgba(CDlgChat::getChannelColor(0)), kChatWhite) << "white before the load";
  chat();
  EXPECT_EQ(rgba(CDlgChat::getChannelColor(0)), (std::vector<int32_t>{10, 20, 30, 255}));
  EXPECT_EQ(rgba(CDlgChat::getChannelColor(1)), (std::vector<int32_t>{7, 99, 30, 255}))
      << "the third element keeps id 1 and overwrites its red";
  EXPECT_EQ(rgba(CDlgChat::getChannelColor(11)), (std::vector<int32_t>{1, 2, 3, 255}));
  // White stands for a missing table, not for a missing entry: once a file is loaded, an unnamed
  // id inside the table reads 1, 0, 0, 0. The ids 12 and -1 below lie outside it, 11 being the
  // last one accepted.
  EXPECT_EQ(rgba(CDlgChat::getChannelColor(5)), (std::vector<int32_t>{1, 0, 0, 0}))
      << "an entry the file does not name keeps its start";
  EXPECT_EQ(rgba(CDlgChat::getChannelColor(12)), kChatWhite);
  EXPECT_EQ(rgba(CDlgChat::getChannelColor(-1)), kChatWhite);
}

// One bad id fails the whole load. The valid element for id 0 in front of it does not survive
// either, so channel 0 reads white and not 10, 20, 30.
TEST_F(ChatInputColoursTest, AnIdOutsideTheTableStopsTheLoad) {
  for (const char* id : {"12", "-1"}) {
    ChannelColorTable::shared().forget();
    writeData(
        "channelcolor.xml",
        std::string("<root><fontcolor id=\"0\" r=\"10\" g=\"20\" b=\"30\"/><fontcolor id=\"") + id +
            "\"/></root>");
    CDlgChat::loadChannelColors();
    EXPECT_FALSE(ChannelColorTable::shared().loaded()) << id;
    EXPECT_EQ(rgba(CDlgChat::getChannelColor(0)), kChatWhite) << id;
  }
  // The log is not cleared between the two ids, so one line for each adds up to two.
  EXPECT_EQ(logLines("[CDlgChat::loadChannelColors]: channel colour id invalid!"), 2);
  EXPECT_EQ(logLines("test-tovik"), 0);
}

TEST_F(ChatInputColoursTest, MissingOrBrokenFilesLeaveEveryChannelWhite) {
  // An empty file, an unclosed tag and a well-formed file with another root element fail in
  // different ways, and load() has to answer false to each.
  for (const char* bytes : {"", "<root", "<other/>"}) {
    ChannelColorTable::shared().forget();
    writeData("channelcolor.xml", bytes);
    EXPECT_FALSE(ChannelColorTable::shared().load()) << bytes;
    EXPECT_EQ(rgba(CDlgChat::getChannelColor(3)), kChatWhite) << bytes;
  }
}

TEST_F(ChatInputColoursTest, TheChannelColoursTheSayLabelAndTheTypedText) {
  writeData("channelcolor.xml",
            "<root><fontcolor id=\"0\" r=\"200\" g=\"200\" b=\"200\"/>"
            "<fontcolor id=\"2\" r=\"0\" g=\"255\" b=\"0\"/></root>");
  chat().setChatType(2);
  EXPECT_EQ(textColour(control("chat.label.say")), (std::vector<int32_t>{0, 255, 0, 255}));
  EXPECT_EQ(textColour(edit()), (std::vector<int32_t>{0, 255, 0, 255}));
  // Each change of channel colours the edit box anew, so the green of channel 2 must not stay
  // behind.
  chat().setChatType(0);
  EXPECT_EQ(textColour(edit()), (std::vector<int32_t>{200, 200, 200, 255}));
}

TEST_F(ChatInputColoursTest, AlphaHidesAtZeroAndReachesEveryPart) {
  // The input has not been activated here: an alpha above zero shows it by itself, and zero hides
  // it again.
  chat().setAlpha(128);
  EXPECT_TRUE(chat().isShow());
  int32_t colour[4] = {};
  ASSERT_TRUE(chat().getWindow()->getWidgetColor(2, colour));
  EXPECT_EQ(colour[3], 128);
  ASSERT_TRUE(control("chat.button.face")->getWidgetColor(0, colour));
  EXPECT_EQ(colour[3], 128);
  for (const char* name : {"chat.label.type", "chat.label.say", "chat.edit.msg"})
    EXPECT_EQ(textColour(control(name))[3], 128) << name;
  chat().setAlpha(0);
  EXPECT_FALSE(chat().isShow());
}

// The layout's limit is 1000, so the switch lowers it to 400 in this test. Turning it off has to
// bring back the layout's own number, not a fixed default.
TEST_F(ChatInputTest, LongInputAllowsFourHundredBytesElseTheLayoutsLimit) {
  EXPECT_EQ(edit()->getMaxBytes(), kChatLayoutMaxBytes);
  chat().setLongInput(true);
  EXPECT_EQ(edit()->getMaxBytes(), 400);
  chat().setLongInput(false);
  EXPECT_EQ(edit()->getMaxBytes(), kChatLayoutMaxBytes);
}

TEST_F(ChatInputTest, ResetGoesBackToNormalWithoutTargetOrText) {
  chat().setWhisperTarget("Alice");
  chat().setChatType(3);
  type("half");
  chat().reset();
  EXPECT_EQ(chat().chatType(), 0);
  EXPECT_EQ(chat().whisperTarget(), "");
  EXPECT_EQ(caption("chat.label.type"), "NORMAL");
  EXPECT_EQ(caption("chat.label.say"), "Say:");
  EXPECT_EQ(editText(), "");
}

TEST_F(ChatInputTest, CaptionInsertsAtTheCaretAndTheFocusedInputIsTheLinkTarget) {
  type("ab");
  chat().addCaption("[x]");
  EXPECT_EQ(editText(), "ab[x]");
  EXPECT_EQ(ChatLinkManager::instance().focusedInput(), edit());
  // The link target follows the focus of the root, so taking the focus away is enough to clear it
  // without telling the link manager.
  root_->setFocus(nullptr);
  EXPECT_EQ(ChatLinkManager::instance().focusedInput(), nullptr);
}

TEST_F(ChatInputTest, ALayoutWithoutAControlLeavesItsUsesDoingNothing) {
  for (const char* missing :
       {"chat.label.type", "chat.button.face", "chat.label.say", "chat.edit.msg"}) {
    // The layout is read when the dialog is made, so the old dialog has to go before the new file
    // counts.
    CDlgChat::destroy();
    writeLayout("chat.xml", ChatLayout({missing}));
    CDlgChat& dialog = chat();
    EXPECT_EQ(dialog.findCtrl(missing), nullptr) << missing;
    dialog.setWhisperTarget("Alice");
    EXPECT_TRUE(dialog.setChatType(3)) << missing;
    dialog.setAlpha(100);
    dialog.setLongInput(true);
    dialog.activateInput();
    dialog.addCaption("x");
    dialog.sendInput(false);
    dialog.sendInput(true);
    dialog.preKeyDown(1);
    dialog.onMouseMove();
    dialog.refreshLinks();
    dialog.addHistory("h");
    dialog.ProcessKeyUp(88);
    dialog.reset();
    // When the say label is the missing control, findCtrl() gives null here, and a click without a
    // widget must still answer 2.
    EXPECT_EQ(sendEvent(dialog, orvix::engine::kEventClick, dialog.findCtrl("chat.label.say")), 2)
        << missing;
  }
}

}  // namespace
}  // namespace client::dialogs::test
