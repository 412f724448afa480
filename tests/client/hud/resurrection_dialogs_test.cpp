// The resurrection dialogs: the count-downs' minutes and seconds as the
// frames run, the hides at the end, the skill button only after the
// script's call, the three buttons with their refusals and requests, and
// the two messages' bodies with the short ones refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/hud/common/resurrection_dialogs.h"
#include "client/hud/common/resurrection_scripts.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/gui/text_convert.h"
#include "support/gui_script_support.h"

namespace hud_tests {
namespace {

using client::hud::DlgResurrentSelect;
using client::hud::DlgReturnResurrentPoint;
using orvix::engine::CMsgBox;
using Bytes = std::vector<uint8_t>;

// Lays out the id and then the milliseconds, low byte first: Message(1153, 65000) is 81 04 E8 FD
// 00 00 in hex. Another length cuts the six bytes short or pads them with zeros, which makes the
// refused and the overlong messages.
Bytes Message(uint16_t id, uint32_t ms, size_t length = 6) {
  Bytes bytes = {static_cast<uint8_t>(id),       static_cast<uint8_t>(id >> 8),
                 static_cast<uint8_t>(ms),       static_cast<uint8_t>(ms >> 8),
                 static_cast<uint8_t>(ms >> 16), static_cast<uint8_t>(ms >> 24)};
  bytes.resize(length);
  return bytes;
}

// Drives the dialogs through their message handlers and button events. What they ask of the game
// is answered from the fields below, and what they do to it is recorded there.
class ResurrectionTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("resurrentselect.xml", ResurrentSelectLayout());
    writeLayout("returnresurrentpoint.xml", ReturnResurrentPointLayout());
    // The table is a shared instance filled by load(), so the file has to be written first. The
    // formats are short so that the tests can compare whole captions.
    writeData("stringres.xml",
              "<root><string id=\"AUTO_SOUL_TIME\" str=\"soul in %d:%d\"/>"
              "<string id=\"RETURN_RESURRENT_POINT_TIME\" str=\"return %d:%d %s\"/>"
              "<string id=\"CANNT_USE_ITEM_BATTLEFIELD\" str=\"not in battle\"/>"
              "<string id=\"NEED_ITEM_NOT_TO_DIE\" str=\"no item\"/></root>");
    cvdata::StringRes::instance().load();
    client::hud::ResurrectionServices s;
    // The callbacks capture this fixture, so TearDown must replace them before the object goes
    // away.
    s.send = [this](const Bytes& bytes) { sent.push_back(bytes); };
    s.hasPlayer = [this] { return hasPlayer; };
    s.inBattlefield = [this] {
      ++battlefieldAsks;
      return inBattlefield;
    };
    s.findItemByFunc = [this](int32_t function) {
      functions.push_back(function);
      return itemSlot;
    };
    s.useItem = [this](int32_t slot) { used.push_back(slot); };
    client::hud::SetResurrectionServices(std::move(s));
  }
  void TearDown() override {
    while (!CMsgBox::openBoxes().empty()) CMsgBox::openBoxes().front()->onOk();
    // Open boxes are closed before this, while the services are still set. The loop above ends
    // because onOk() takes its box off the open list.
    client::hud::SetResurrectionServices({});
    // The string table outlives the test, so it is loaded again once this test's file is gone.
    std::filesystem::remove(config() + "/stringres.xml");
    cvdata::StringRes::instance().load();
    // The skill button test leaves its own lua_buffer in the script state, which must not reach
    // the next test.
    orvix::test::RunGuiScript("lua_buffer = nil");
    HudDialogTest::TearDown();
  }

  static std::string caption(orvix::engine::CDlgBase* dialog, const char* control) {
    return dialog->findCtrl(control)->getCaption();
  }
  // Hands the event straight to the dialog, without mouse positions or hit testing. The result is
  // the dialog's own: the tests expect 2 for a handled button and 0 for the label.
  static int32_t click(orvix::engine::CDlgBase* dialog, const char* control) {
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = dialog->findCtrl(control);
    return dialog->ProcessMsg(&event);
  }
  static std::vector<std::string> boxTexts() {
    std::vector<std::string> texts;
    for (CMsgBox* box : CMsgBox::openBoxes())
      texts.push_back(orvix::engine::WideToInternal(box->text().c_str()));
    return texts;
  }
  // Opens the dialog the way the game does, through a death message. It can be called again in the
  // same test to bring back a dialog that a button has closed.
  DlgResurrentSelect* dead(uint32_t ms) {
    const Bytes message = Message(1153, ms);
    EXPECT_EQ(client::hud::OnUserDead(message.data(), 6), 0);
    return DlgResurrentSelect::existing();
  }

  std::vector<Bytes> sent;
  bool hasPlayer = true;
  bool inBattlefield = false;
  // Counted so that a test can prove the battlefield question was skipped, which the answer alone
  // would not show.
  int battlefieldAsks = 0;
  // 255 is the answer the dialog takes as "no such item"; the tests use other values as real
  // slots.
  int32_t itemSlot = 255;
  std::vector<int32_t> functions;
  std::vector<int32_t> used;
};

// The label is rewritten when the seconds part (time left modulo 60) differs from the one last
// shown, not at each update. That is why a jump of exactly 60 seconds leaves the old minute
// standing.
TEST_F(ResurrectionTest, TheDeathCountDownShowsMinutesAndSecondsAsItsSecondsPartChanges) {
  DlgResurrentSelect* select = dead(65000);
  ASSERT_NE(select, nullptr);
  EXPECT_TRUE(DlgResurrentSelect::isShow());
  EXPECT_FALSE(select->findCtrl("relive_select.button.skill")->isVisible());
  // (frame, label after it)
  const struct {
    float frame;
    const char* label;
  } frames[] = {
      {0.016f, "soul in 1:4"},  // 64.98 left
      {0.5f, "soul in 1:4"},    // 64.48
      {0.5f, "soul in 1:3"},    // 63.98
      {60.0f, "soul in 1:3"},   // 3.98: the seconds part is 3 again, the label stays
      {1.0f, "soul in 0:2"},    // 2.98
      {2.0f, "soul in 0:0"},    // 0.98
      {1.484f, "soul in 0:0"},  // -0.5: the seconds part stays 0
  };
  for (const auto& f : frames) {
    select->update(f.frame);
    EXPECT_EQ(caption(select, "relive_select.label.time"), f.label) << select->timeLeft();
    EXPECT_TRUE(DlgResurrentSelect::isShow());
  }
  // The frames add up to 65.5 s against 65 s. The last one overshoots zero and still leaves the
  // dialog open, with the label at 0:0 and not a negative number.
  EXPECT_NEAR(select->timeLeft(), -0.5f, 1e-3f);
  select->update(0.016f);
  EXPECT_FALSE(DlgResurrentSelect::isShow()) << "hidden at the next update";
  EXPECT_TRUE(sent.empty()) << "the end sends nothing";
}

// Unlike the death dialog, this one hides in the update that passes zero. From 2.5 s the frames
// leave 2.4, 0.4 and then -0.6, so the captions read 0:2 and 0:0 before it closes.
TEST_F(ResurrectionTest, TheReturnCountDownRunsTheCaptionAndHidesInTheSameUpdate) {
  const Bytes message = Message(1155, 2500);
  ASSERT_EQ(client::hud::OnReleaseSoul(message.data(), 6), 0);
  DlgReturnResurrentPoint* back = DlgReturnResurrentPoint::existing();
  ASSERT_TRUE(DlgReturnResurrentPoint::isShow());
  back->update(0.1f);
  // The entry's second text conversion has no argument: it stands as text.
  EXPECT_EQ(caption(back, "return_resurrent_point.button.return"), "return 0:2 %s");
  back->update(2.0f);
  EXPECT_EQ(caption(back, "return_resurrent_point.button.return"), "return 0:0 %s");
  back->update(1.0f);
  EXPECT_FALSE(DlgReturnResurrentPoint::isShow());
  EXPECT_TRUE(sent.empty());
}

TEST_F(ResurrectionTest, TheSkillButtonShowsOnlyAfterTheScriptsCall) {
  dead(30000);
  DlgResurrentSelect* select = DlgResurrentSelect::existing();
  orvix::engine::Widget* skill = select->findCtrl("relive_select.button.skill");
  EXPECT_FALSE(skill->isVisible());
  // Disabled by hand so that the check below proves the script's call enables the button again.
  select->findCtrl("relive_select.button.replace")->setEnable(false);
  DlgResurrentSelect::hide();
  select->luaSetBufferResurrect();
  EXPECT_TRUE(DlgResurrentSelect::isShow());
  EXPECT_TRUE(skill->isVisible());
  EXPECT_TRUE(select->findCtrl("relive_select.button.replace")->isEnabled());
  DlgResurrentSelect::hide();
  // The skill button was visible a moment ago, so a plain show has to hide it again: the script's
  // call counts for one show.
  select->Show(true, true);
  EXPECT_FALSE(skill->isVisible()) << "a show without the script's call";
}

TEST_F(ResurrectionTest, TheButtonsSendTheirRequestsOrExplainWhyNot) {
  // (player, battlefield, item slot) -> box text, item used, dialog closed
  const struct {
    // A null box means no refusal is expected, and used is -1 where no item may be used. A refusal
    // leaves the dialog open, a used item closes it.
    const char* name;
    bool player, battlefield;
    int32_t slot;
    const char* box;
    int32_t used;
    bool closed;
  } cases[] = {
      {"battlefield with the item", true, true, 4, "not in battle", -1, false},
      {"no item", true, false, 255, "no item", -1, false},
      {"the item", true, false, 4, nullptr, 4, true},
      {"no player: no battlefield question", false, true, 6, nullptr, 6, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hasPlayer = c.player;
    inBattlefield = c.battlefield;
    itemSlot = c.slot;
    used.clear();
    functions.clear();
    // The previous case may have closed the dialog, so a new death message opens it for this one.
    DlgResurrentSelect* select = dead(30000);
    EXPECT_EQ(click(select, "relive_select.button.replace"), 2);
    EXPECT_EQ(boxTexts(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    while (!CMsgBox::openBoxes().empty()) CMsgBox::openBoxes().front()->onOk();
    EXPECT_EQ(used, c.used >= 0 ? std::vector<int32_t>{c.used} : std::vector<int32_t>{});
    // The item is looked up by function 103, once per click. The battlefield refusal is the case
    // left out here.
    if (!c.battlefield || !c.player) EXPECT_EQ(functions, std::vector<int32_t>{103});
    EXPECT_EQ(DlgResurrentSelect::isShow(), !c.closed);
  }
  // Four clicks but three questions: without a player the battlefield is not asked about, and the
  // item is used even though inBattlefield is true.
  EXPECT_EQ(battlefieldAsks, 3);
  EXPECT_TRUE(sent.empty());

  DlgResurrentSelect* select = dead(30000);
  EXPECT_EQ(click(select, "relive_select.label.time"), 0);
  EXPECT_EQ(click(select, "relive_select.button.soul"), 2);
  // The request is a bare two-byte id, low byte first: 82 04 is 0x0482, or 1154. The return button
  // below sends 84 04, or 1156.
  EXPECT_EQ(sent, std::vector<Bytes>{Bytes({0x82, 0x04})});
  EXPECT_FALSE(DlgResurrentSelect::isShow());

  const Bytes soul = Message(1155, 5000);
  client::hud::OnReleaseSoul(soul.data(), 6);
  DlgReturnResurrentPoint* back = DlgReturnResurrentPoint::existing();
  EXPECT_EQ(click(back, "return_resurrent_point.button.return"), 2);
  EXPECT_EQ(sent.back(), Bytes({0x84, 0x04}));
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_FALSE(DlgReturnResurrentPoint::isShow());
}

// A missing table and a member that is no function are passed over silently; a function that
// raises an error is logged. The dialog closes in each case, so a broken script cannot keep it
// open.
TEST_F(ResurrectionTest, TheSkillButtonCallsTheScriptAndItsFailureIsLogged) {
  ASSERT_NE(orvix::test::GuiScriptState(), nullptr);
  const struct {
    const char* script;
    const char* clicks;
    bool logged;
  } cases[] = {
      {"lua_buffer = nil", "", false},
      {"lua_buffer = {onBtnBufferResurrectClick = 5}", "", false},
      {"lua_buffer = {onBtnBufferResurrectClick = function() clicks = clicks .. 'x' end}", "x",
       false},
      {"lua_buffer = {onBtnBufferResurrectClick = function() error('gone') end}", "", true},
  };
  int logged = 0;
  for (const auto& c : cases) {
    // Resets the click record and replaces lua_buffer together, so a case sees nothing of the one
    // before.
    orvix::test::RunGuiScript(std::string("clicks = '' ") + c.script);
    DlgResurrentSelect* select = dead(30000);
    select->luaSetBufferResurrect();
    EXPECT_EQ(click(select, "relive_select.button.skill"), 2) << c.script;
    EXPECT_FALSE(DlgResurrentSelect::isShow()) << c.script;
    EXPECT_EQ(orvix::test::GuiScriptValue("clicks"), c.clicks) << c.script;
    if (c.logged) ++logged;
    // The log is not cleared between cases, so the matching lines are compared with a running
    // total (0, 0, 0, 1) and not with this case's flag.
    EXPECT_EQ(errorLines({"[DlgResurrentSelect::sendBufferRelive] "
                          "lua_buffer.onBtnBufferResurrectClick",
                          "gone"}),
              logged)
        << c.script;
  }
  EXPECT_TRUE(sent.empty());
}

TEST_F(ResurrectionTest, TheScriptsReachTheSelectDialogThroughItsGlobal) {
  ASSERT_NE(orvix::test::GuiScriptState(), nullptr);
  // Registration creates the dialog but does not show it; the script's call through the global
  // does that.
  client::hud::RegisterResurrectionScripts(orvix::test::GuiScriptState());
  ASSERT_TRUE(DlgResurrentSelect::hasInstance()) << "made by the registration";
  EXPECT_FALSE(DlgResurrentSelect::isShow());
  orvix::test::RunGuiScript("DLG_RESURRENT_SELECT:luaSetBufferResurrect()");
  EXPECT_TRUE(DlgResurrentSelect::isShow());
  EXPECT_TRUE(DlgResurrentSelect::existing()->findCtrl("relive_select.button.skill")->isVisible());
  EXPECT_EQ(orvix::test::GuiScriptValue("type(DlgResurrentSelect)"), "userdata");
  // Drops the script's reference to the dialog before the fixture is torn down.
  orvix::test::RunGuiScript("DLG_RESURRENT_SELECT = nil");
}

TEST_F(ResurrectionTest, ShortMessagesAreRefusedAndChangeNothing) {
  // Nothing at all, the id alone, and one byte short of the full six.
  for (size_t length : {0u, 2u, 5u}) {
    const Bytes dead = Message(1153, 65000, length);
    EXPECT_EQ(client::hud::OnUserDead(dead.data(), static_cast<uint32_t>(length)), -1);
    const Bytes soul = Message(1155, 65000, length);
    EXPECT_EQ(client::hud::OnReleaseSoul(soul.data(), static_cast<uint32_t>(length)), -1);
  }
  EXPECT_EQ(client::hud::OnUserDead(nullptr, 6), -1);
  // The length is checked before a dialog is made, so a refused message does not even create one.
  EXPECT_FALSE(DlgResurrentSelect::hasInstance());
  EXPECT_FALSE(DlgReturnResurrentPoint::hasInstance());
  int lines = 0;
  for (const std::string& line : log.messages())
    if (line.find("[GMA2C_USER_DEAD] bad length 5") != std::string::npos ||
        line.find("[GMA2C_RELEASE_SOUL] bad length 5") != std::string::npos)
      ++lines;
  // One line from each handler for length 5; the other lengths are not counted here.
  EXPECT_EQ(lines, 2);
  // A longer message reads its first six bytes.
  Bytes longer = Message(1153, 3000, 9);
  // The three padding bytes are ignored, and 3000 ms becomes exactly 3.0 s.
  EXPECT_EQ(client::hud::OnUserDead(longer.data(), 9), 0);
  EXPECT_EQ(DlgResurrentSelect::existing()->timeLeft(), 3.0f);
}

}  // namespace
}  // namespace hud_tests
