// The in-game dialogs' services in the client: the death and soul-release
// bodies the game hands on, the local player's state changes that close
// the resurrection dialogs, and the battlefield question the select
// dialog asks the scripts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "client/hud/common/mission_text.h"
#include "client/hud/hud_dialog_fixture.h"
#include "client/shell/hud_services_wiring.h"
#include "client/view/my_view.h"
#include "orvix/engine/gui/gui_event.h"
#include "support/gui_script_support.h"

namespace client::shell {
namespace {

using client::hud::DlgResurrentSelect;
using client::hud::DlgReturnResurrentPoint;
using Bytes = std::vector<uint8_t>;

class HudServicesTest : public hud_tests::HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("resurrentselect.xml", hud_tests::ResurrentSelectLayout());
    writeLayout("returnresurrentpoint.xml", hud_tests::ReturnResurrentPointLayout());
  }
  void TearDown() override {
    client::characters::SetUserStateHook({});
    HudDialogTest::TearDown();
  }
};

TEST_F(HudServicesTest, TheDeathAndSoulBodiesOpenTheirDialogsAndShortOnesAreRefused) {
  const Bytes soulShort{0x83, 0x04, 0x10, 0x27, 0};
  EXPECT_EQ(DialogMessage(1155, soulShort.data(), 5), -1);
  EXPECT_FALSE(DlgReturnResurrentPoint::isShow());
  const Bytes dead{0x81, 0x04, 0xe8, 0xfd, 0, 0};  // 65000 ms
  EXPECT_EQ(DialogMessage(1153, dead.data(), 6), 0);
  ASSERT_TRUE(DlgResurrentSelect::isShow());
  EXPECT_FLOAT_EQ(DlgResurrentSelect::existing()->timeLeft(), 65.0f);
  const Bytes soul{0x83, 0x04, 0x10, 0x27, 0, 0};  // 10000 ms
  EXPECT_EQ(DialogMessage(1155, soul.data(), 6), 0);
  ASSERT_TRUE(DlgReturnResurrentPoint::isShow());
  EXPECT_FLOAT_EQ(DlgReturnResurrentPoint::existing()->timeLeft(), 10.0f);
  EXPECT_EQ(DialogMessage(1157, dead.data(), 6), -1) << "not a body of these dialogs";
}

// Leaving death closes the select dialog, leaving the soul the return
// dialog; other changes close neither.
TEST_F(HudServicesTest, LeavingDeathOrTheSoulClosesItsDialog) {
  using client::characters::STATE_DEAD;
  using client::characters::STATE_SOUL;
  struct Case {
    int32_t left, entered;
    bool selectAfter, returnAfter;
  };
  const Case cases[] = {
      {STATE_DEAD, STATE_SOUL, false, true}, {STATE_SOUL, 2, true, false},
      {STATE_DEAD, 2, false, true},          {2, STATE_DEAD, true, true},
      {2, STATE_SOUL, true, true},
  };
  for (const Case& c : cases) {
    DlgResurrentSelect::Instance()->Show(true, false);
    DlgReturnResurrentPoint::Instance()->Show(true, false);
    OnUserStateChange(c.left, c.entered);
    EXPECT_EQ(DlgResurrentSelect::isShow(), c.selectAfter) << c.left << " -> " << c.entered;
    EXPECT_EQ(DlgReturnResurrentPoint::isShow(), c.returnAfter) << c.left << " -> " << c.entered;
  }
  // With nothing shown nothing is made.
  DlgResurrentSelect::destroy();
  DlgReturnResurrentPoint::destroy();
  orvix::engine::CDlgMgr::instance().destroyAll();
  OnUserStateChange(STATE_DEAD, STATE_SOUL);
  OnUserStateChange(STATE_SOUL, 2);
  EXPECT_FALSE(DlgResurrentSelect::hasInstance());
  EXPECT_FALSE(DlgReturnResurrentPoint::hasInstance());
}

// The wiring sets the hook the local player calls: its revival from the
// soul takes the soul effect off through the main view and closes the
// return dialog; leaving death leaves the soul effect alone.
TEST_F(HudServicesTest, TheWiredHookHearsTheLocalPlayersRevival) {
  orvix::test::GuiScriptState();
  orvix::test::RunGuiScript(
      "soulRemoved = 0 SOUL = {removeSoulEffect = function() soulRemoved = soulRemoved + 1 end}");
  client::view::BuildMainView();
  WireHudServices();
  client::characters::CClientCharUser user(0);
  user.setState(client::characters::STATE_DEAD);
  user.setState(client::characters::STATE_SOUL);
  EXPECT_EQ(orvix::test::GuiScriptValue("soulRemoved"), "0");
  DlgReturnResurrentPoint::Instance()->Show(true, false);
  user.setState(2);
  EXPECT_FALSE(DlgReturnResurrentPoint::isShow());
  EXPECT_EQ(orvix::test::GuiScriptValue("soulRemoved"), "1");
  client::view::DestroyMainView();
  orvix::test::RunGuiScript("SOUL = nil soulRemoved = nil");
  client::hud::SetWaitServices({});
  client::hud::SetResurrectionServices({});
  client::hud::SetMissionTextServices({});
}

// An action-bar world with one item of the function 103 in slot 7.
class ReplacingWorld : public client::hud::ActionBarWorld {
 public:
  int32_t findItemByFunc(int32_t function) override {
    acts.push_back("find " + std::to_string(function));
    return 7;
  }
  void useItem(int32_t slot) override { acts.push_back("use " + std::to_string(slot)); }
  void onMakeResult(bool success) override { acts.push_back(success ? "made" : "failed"); }
  void cancelMaking() override { acts.push_back("cancel"); }
  std::vector<std::string> acts;
};

// The replace button and the crafting wait reach the action-bar world;
// the crafting's Escape asks the player's state change, which the client
// does not have yet, so nothing is cancelled.
TEST_F(HudServicesTest, TheItemAndTheCraftingGoThroughTheActionBarWorld) {
  writeLayout("wait.xml", hud_tests::WaitLayout());
  ReplacingWorld world;
  client::hud::SetActionBarWorld(&world);
  WireHudServices();
  DlgResurrentSelect* select = DlgResurrentSelect::Instance();
  select->setTime(30.0f);
  select->Show(true, false);
  orvix::engine::GUIEvent click;
  click.type = orvix::engine::kEventClick;
  click.widget = select->findCtrl("relive_select.button.replace");
  EXPECT_EQ(select->ProcessMsg(&click), 2);
  EXPECT_FALSE(DlgResurrentSelect::isShow());
  client::hud::DlgWait* wait = client::hud::DlgWait::Instance();
  wait->setMode(client::hud::DlgWait::kModeCraft);
  wait->Show(true, false);
  wait->onResult(true);
  EXPECT_EQ(wait->ProcessKeyDown(client::hud::DlgWait::kKeyEscape), 2);
  EXPECT_EQ(world.acts, (std::vector<std::string>{"find 103", "use 7", "made"}));
  client::hud::SetActionBarWorld(nullptr);
  client::hud::SetWaitServices({});
  client::hud::SetResurrectionServices({});
  client::hud::SetMissionTextServices({});
}

// Leaving the crafting state (5) for anything but idle cancels the make
// and stops its bar; reaching idle is a finished make and keeps both.
TEST_F(HudServicesTest, LeavingCraftingForAnotherStateThanIdleCancelsTheMake) {
  writeLayout("wait.xml", hud_tests::WaitLayout());
  struct Case {
    int32_t left, entered;
    bool cancelled;
  };
  const Case cases[] = {{5, 3, true}, {5, 7, true}, {5, 2, false}, {3, 5, false}, {5, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " -> " + std::to_string(c.entered));
    ReplacingWorld world;
    client::hud::SetActionBarWorld(&world);
    client::hud::DlgWait* wait = client::hud::DlgWait::Instance();
    wait->setMode(client::hud::DlgWait::kModeCraft);
    wait->start(2000);
    OnUserStateChange(c.left, c.entered);
    EXPECT_EQ(world.acts,
              c.cancelled ? std::vector<std::string>{"cancel"} : std::vector<std::string>{});
    EXPECT_EQ(wait->running(), !c.cancelled);
    wait->stop();
    client::hud::SetActionBarWorld(nullptr);
  }
}

TEST_F(HudServicesTest, OnlyABooleanTrueOfTheScriptIsABattlefield) {
  ASSERT_NE(orvix::test::GuiScriptState(), nullptr);
  struct Case {
    const char* script;
    bool inBattlefield;
    bool failureLine;
  };
  const Case cases[] = {
      {"Actor = {base = {isInBattlefield = function(unit) return unit == nil end}}", true, false},
      {"Actor = {base = {isInBattlefield = function() return false end}}", false, false},
      {"Actor = {base = {isInBattlefield = function() return 1 end}}", false, false},
      {"Actor = {base = {}}", false, false},
      {"Actor = nil", false, false},
      {"Actor = {base = {isInBattlefield = function() error('no map') end}}", false, true},
  };
  for (const Case& c : cases) {
    log.clear();
    orvix::test::RunGuiScript(c.script);
    EXPECT_EQ(InBattlefield(luabind::object()), c.inBattlefield) << c.script;
    int failures = 0;
    for (const std::string& line : log.messages())
      failures += line.find("DlgResurrentSelect::isInBattlefield") != std::string::npos &&
                  line.find("no map") != std::string::npos;
    EXPECT_EQ(failures, c.failureLine ? 1 : 0) << c.script;
  }
  orvix::test::RunGuiScript("Actor = nil");
}

}  // namespace
}  // namespace client::shell
