// The loudspeaker: request 1137's bytes by text and slot (a text the length
// byte cannot count refused with one Error line), the dialog's buttons with
// the empty box, the send and the reset after it, the box's byte limit, the
// controls of another kind; and the strip's line by its age, replaced by a
// newer line and emptied by clear without a new age.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/hud/common/bugle_chat.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_manager.h"

namespace hud_tests {
namespace {

using client::hud::DlgBugleChat;
using client::hud::DlgBugleChatLog;
using orvix::engine::GUI_edit;
using Bytes = std::vector<uint8_t>;

constexpr const char* kOk = "bugle_chat.button.OK";
constexpr const char* kCancel = "bugle_chat.button.cancel";
constexpr const char* kFace = "bugle_chat.button.face";
constexpr const char* kInput = "bugle_chat.edit.input";

// The dialog's layout; the OK control of the kind given, and the input's
// own byte limit when one is given.
std::string BugleChatLayout(const std::string& okKind = "button",
                            const std::string& maxBytes = "") {
  LayoutControl window{"window", "bugle_chat", {120, 300, 400, 60}, {}, "", "default"};
  LayoutControl input{"edit", kInput, {10, 10, 280, 20}, {}, "", ""};
  if (!maxBytes.empty()) input.attributes.push_back({"maxbytes", maxBytes});
  window.children.push_back(input);
  window.children.push_back({"button", kFace, {292, 10, 20, 20}, {}, "", ""});
  window.children.push_back({okKind, kOk, {316, 10, 36, 20}, {}, "", ""});
  window.children.push_back({"button", kCancel, {356, 10, 36, 20}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

std::string BugleChatLogLayout() {
  LayoutControl window{"window", "bugle_chatlog", {120, 40, 400, 20}, {}, "", "default"};
  // A layout that asks for the scroll bar: the strip hides it.
  LayoutControl view{"editlog", "bugle_chatlog.edit.chatlog", {0, 0, 400, 20}, {}, "", ""};
  view.attributes.push_back({"scrollbar", "1"});
  window.children.push_back(view);
  return orvix::test::WriteAttributeLayout({window});
}

Bytes Request(uint8_t slot, const std::string& payload) {
  Bytes bytes{0x71, 0x04, slot, static_cast<uint8_t>(payload.size())};
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

class BugleChatTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("buglechat.xml", BugleChatLayout());
    writeLayout("buglechatlog.xml", BugleChatLogLayout());
    writeData("stringres.xml",
              "<root><string id=\"INPUT_EMPTY\" str=\"Type something first.\"/></root>");
    cvdata::StringRes::instance().load();
    client::hud::BugleServices s;
    s.send = [this](const Bytes& bytes) { sent.push_back(bytes); };
    s.openFaces = [this](GUI_edit* input) { faceTargets.push_back(input); };
    s.hideFaces = [this] { ++faceHides; };
    s.addSystemLine = [this](const char* text) { systemLines.emplace_back(text); };
    client::hud::SetBugleServices(std::move(s));
  }
  void TearDown() override {
    orvix::engine::GUIManager::instance().setFocus(nullptr);
    client::hud::SetBugleServices({});
    DlgBugleChat::destroy();
    DlgBugleChatLog::destroy();
    std::filesystem::remove(config() + "/stringres.xml");
    cvdata::StringRes::instance().load();
    HudDialogTest::TearDown();
  }

  static int32_t click(orvix::engine::CDlgBase* dialog, const char* control) {
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = dialog->findCtrl(control);
    return dialog->ProcessMsg(&event);
  }
  static GUI_edit* input(DlgBugleChat* dialog) {
    return dynamic_cast<GUI_edit*>(dialog->findCtrl(kInput));
  }
  // The dialog opened by a loudspeaker in the slot with the text typed.
  static DlgBugleChat* opened(uint32_t slot, const std::string& text) {
    DlgBugleChat::openForItem(slot);
    DlgBugleChat* dialog = DlgBugleChat::Instance();
    if (GUI_edit* box = input(dialog)) box->setCaption(text.c_str());
    return dialog;
  }

  std::vector<Bytes> sent;
  std::vector<GUI_edit*> faceTargets;
  int faceHides = 0;
  std::vector<std::string> systemLines;
};

// The length byte counts the text and its zero byte; the slot's low byte
// is sent. A text of 255 bytes or more, whose count the byte cannot hold,
// and an empty one are refused whole.
TEST_F(BugleChatTest, TheRequestCarriesTheTextWithItsZeroByteOrIsRefused) {
  const std::string longest(254, 'x');
  struct Case {
    const char* name;
    uint32_t slot;
    std::string text;
    bool accepted;
    Bytes bytes;
  };
  const Case cases[] = {
      {"abc in slot 7", 7, "abc", true, Request(7, std::string("abc\0", 4))},
      {"slot 300 as its low byte", 300, "abc", true, Request(44, std::string("abc\0", 4))},
      {"254 bytes", 1, longest, true, Request(1, longest + '\0')},
      {"255 bytes", 1, std::string(255, 'x'), false, {}},
      {"300 bytes", 1, std::string(300, 'x'), false, {}},
      {"empty", 1, "", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    Bytes out{9};
    EXPECT_EQ(client::hud::EncodeBugleRequest(c.slot, c.text, out), c.accepted);
    EXPECT_EQ(out, c.accepted ? c.bytes : Bytes{9});
    EXPECT_EQ(errorLines({"[DlgBugleChat::sendBugle]"}), c.accepted ? 0 : 1);
  }
  EXPECT_EQ(Request(1, longest + '\0').size(), 259u);
  EXPECT_EQ(Request(1, longest + '\0')[3], 255);
}

TEST_F(BugleChatTest, OkSendsTheLineAndResetsTheDialog) {
  DlgBugleChat* dialog = opened(7, "abc");
  EXPECT_TRUE(DlgBugleChat::isShow());
  EXPECT_EQ(orvix::engine::GUIManager::instance().getFocus(), input(dialog));

  EXPECT_EQ(click(dialog, kOk), 0);
  EXPECT_EQ(sent, std::vector<Bytes>{Request(7, std::string("abc\0", 4))});
  EXPECT_EQ(input(dialog)->getCaption(), "");
  EXPECT_EQ(orvix::engine::GUIManager::instance().getFocus(), nullptr);
  EXPECT_EQ(faceHides, 1);
  EXPECT_FALSE(DlgBugleChat::isShow());
  EXPECT_EQ(dialog->itemSlot(), 7u) << "kept for the next loudspeaker";
}

TEST_F(BugleChatTest, AnEmptyBoxGetsTheSystemLineAndStaysOpen) {
  DlgBugleChat* dialog = opened(7, "");
  EXPECT_EQ(click(dialog, kOk), 2);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(systemLines, std::vector<std::string>{"Type something first."});
  EXPECT_TRUE(DlgBugleChat::isShow());
  EXPECT_EQ(faceHides, 0);
}

// The box holds at most 254 bytes whatever its layout allows; a layout's
// smaller limit stays. A longer line that reached the box all the same is
// refused with one Error line: nothing sent, the line and the dialog kept.
TEST_F(BugleChatTest, TheBoxHoldsAtMost254BytesAndALongerLineIsNotSent) {
  struct Case {
    const char* name;
    std::string maxBytes;
    int32_t limit;
  };
  for (const Case& c :
       {Case{"no limit", "", 254}, Case{"400", "400", 254}, Case{"100", "100", 100}}) {
    SCOPED_TRACE(c.name);
    writeLayout("buglechat.xml", BugleChatLayout("button", c.maxBytes));
    DlgBugleChat* dialog = opened(1, std::string(300, 'a'));
    EXPECT_EQ(input(dialog)->getMaxBytes(), c.limit);
    EXPECT_EQ(input(dialog)->getCaption(), std::string(static_cast<size_t>(c.limit), 'a'));
    DlgBugleChat::destroy();
  }

  DlgBugleChat* dialog = opened(1, "");
  input(dialog)->setMaxBytes(0);
  input(dialog)->setCaption(std::string(255, 'a').c_str());
  log.clear();
  EXPECT_EQ(click(dialog, kOk), 0);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(errorLines({"[DlgBugleChat::sendBugle]", "255 bytes"}), 1);
  EXPECT_EQ(input(dialog)->getCaption(), std::string(255, 'a'));
  EXPECT_TRUE(DlgBugleChat::isShow());
  EXPECT_FALSE(dialog->sendBugle(""));
  EXPECT_TRUE(sent.empty());
}

TEST_F(BugleChatTest, TheFaceOpensThePanelForTheBoxAndCancelCloses) {
  DlgBugleChat* dialog = opened(3, "hi");
  EXPECT_EQ(click(dialog, kFace), 0);
  EXPECT_EQ(faceTargets, std::vector<GUI_edit*>{input(dialog)});
  EXPECT_TRUE(DlgBugleChat::isShow());

  orvix::engine::GUIEvent other;
  other.type = orvix::engine::kEventClick + 1;
  other.widget = dialog->findCtrl(kOk);
  EXPECT_EQ(dialog->ProcessMsg(&other), 0);
  EXPECT_EQ(click(dialog, kInput), 0);
  EXPECT_TRUE(sent.empty());

  EXPECT_EQ(click(dialog, kCancel), 0);
  EXPECT_FALSE(DlgBugleChat::isShow());
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(faceHides, 0);
}

TEST_F(BugleChatTest, AnOkControlOfAnotherKindSendsNothing) {
  writeLayout("buglechat.xml", BugleChatLayout("label"));
  DlgBugleChat* dialog = opened(3, "hi");
  EXPECT_EQ(click(dialog, kOk), 0);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(DlgBugleChat::isShow());
}

// The line stays while its age is 5 s or less and goes at the first
// update beyond; a newer line restarts the age, clear does not.
TEST_F(BugleChatTest, TheStripShowsTheNewestLineUntilItIsOlderThanFiveSeconds) {
  DlgBugleChatLog* strip = DlgBugleChatLog::Instance();
  EXPECT_TRUE(strip->getAlwaysShow());
  auto* view =
      dynamic_cast<orvix::engine::GUI_editlog*>(strip->findCtrl("bugle_chatlog.edit.chatlog"));
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->isScrollBarShown());

  struct Step {
    const char* what;
    float seconds;  // an update; a negative value shows a line, NaN clears
    size_t lines;
    float age;
  };
  const float kLine = -1.0f;
  const float kClear = std::numeric_limits<float>::quiet_NaN();
  const Step steps[] = {
      {"first line", kLine, 1, 0.0f},
      {"exactly 5 s", 5.0f, 1, 5.0f},
      {"then any more", 0.01f, 0, 0.0f},
      {"second line", kLine, 1, 0.0f},
      {"3 s", 3.0f, 1, 3.0f},
      {"a newer line", kLine, 1, 0.0f},
      {"3 s more", 3.0f, 1, 3.0f},
      {"its 5 s", 2.0f, 1, 5.0f},
      {"beyond", 0.5f, 0, 0.0f},
      {"a line", kLine, 1, 0.0f},
      {"4 s", 4.0f, 1, 4.0f},
      {"clear", kClear, 0, 4.0f},
      {"the old age runs out", 1.5f, 0, 0.0f},
  };
  int shown = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (std::isnan(step.seconds)) {
      strip->clear();
    } else if (step.seconds < 0) {
      strip->showLine("line " + std::to_string(++shown));
    } else {
      strip->update(step.seconds);
    }
    EXPECT_EQ(strip->shownLines(), step.lines);
    EXPECT_EQ(view->lines().size(), step.lines);
    EXPECT_FLOAT_EQ(strip->age(), step.age);
  }
}

}  // namespace
}  // namespace hud_tests
