// The character panel's view and input: the shell's preview made on the
// first show in the view's window for the local player, the turn buttons'
// flags while held, the frame steps by the ticks between the dialog's frame
// calls while shown, the pause while the model is rebuilt, the view gone
// with the reset, a client without the shell's views, and the close button.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_window.h"
#include "panel_fixture.h"

namespace client::dialogs::test {
namespace {

using Calls = std::vector<std::string>;

TEST_F(PanelTest, TheFirstShowMakesTheViewOfTheUserInItsWindow) {
  CDlgEquip& dialog = equip();
  EXPECT_EQ(dialog.charView(), nullptr);
  dialog.Show(true, false);
  EXPECT_TRUE(CDlgEquip::isShow());
  EXPECT_NE(dialog.charView(), nullptr);
  EXPECT_EQ(madeIn, dialog.charViewWindow());
  EXPECT_EQ(takeViewCalls(), (Calls{"made for the user", "turn --"}));
  EXPECT_EQ(takeCalls(), "CancelAddPoint, checkEnableAddPointBtn, RefreshGUI");
  dialog.Show(false, false);
  dialog.Show(true, false);
  EXPECT_TRUE(takeViewCalls().empty()) << "made once";
}

TEST_F(PanelTest, ATurnButtonTurnsTheViewWhileHeld) {
  CDlgEquip& dialog = equip();
  orvix::engine::Widget* left = dialog.turnButton(true);
  orvix::engine::Widget* right = dialog.turnButton(false);
  // Held before the view exists: the view starts turning.
  EXPECT_EQ(post(orvix::engine::kEventLeftDown, left), 2);
  dialog.Show(true, false);
  EXPECT_EQ(takeViewCalls(), (Calls{"made for the user", "turn L-"}));
  struct Step {
    uint32_t type;
    orvix::engine::Widget* widget;
    const char* turn;  // the view's flags after it
  };
  const Step steps[] = {
      {orvix::engine::kEventMouseLeave, left, "turn --"},
      {orvix::engine::kEventLeftDown, right, "turn -R"},
      {orvix::engine::kEventLeftDown, left, "turn LR"},
      {orvix::engine::kEventClick, right, "turn L-"},
      {orvix::engine::kEventClick, left, "turn --"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.turn);
    EXPECT_EQ(post(step.type, step.widget), 2);
    EXPECT_EQ(takeViewCalls(), Calls{step.turn});
  }
  // Other widgets' button downs and leaves are not the turn buttons'.
  EXPECT_EQ(post(orvix::engine::kEventLeftDown, dialog.equipCell(2)), 0);
  EXPECT_EQ(post(orvix::engine::kEventMouseLeave, dialog.titleButton()), 0);
  EXPECT_TRUE(takeViewCalls().empty());
}

TEST_F(PanelTest, TheViewStepsByTheTicksBetweenFrameCallsWhileShown) {
  CDlgEquip& dialog = equip();
  dialog.updateFrame(false, 500, 0);
  dialog.Show(true, false);
  takeViewCalls();
  struct Step {
    uint32_t tick;
    bool shown;
    Calls calls;
  };
  const Step steps[] = {
      {516, true, {"advance 16"}},
      {533, true, {"advance 17"}},
      {549, false, {}},
      {565, true, {"advance 16"}},
      // A stall steps by one second at most.
      {9000, true, {"advance 1000"}},
      // The tick wraps.
      {0xFFFFFFF0u, true, {"advance 1000"}},
      {0x10u, true, {"advance 32"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.tick);
    if (step.shown != CDlgEquip::isShow()) dialog.Show(step.shown, false);
    dialog.updateFrame(false, step.tick, 0);
    EXPECT_EQ(takeViewCalls(), step.calls);
  }
}

TEST_F(PanelTest, TheViewPausesWhileTheModelIsRebuilt) {
  CDlgEquip& dialog = equip();
  dialog.pauseCharView();
  dialog.Show(true, false);
  EXPECT_EQ(takeViewCalls(), (Calls{"made for the user", "turn --", "pause"}));
  dialog.resumeCharView();
  dialog.pauseCharView();
  EXPECT_EQ(takeViewCalls(), (Calls{"resume", "pause"}));
}

TEST_F(PanelTest, TheGamesDialogsPointShowsHidesAndRefreshesThePanel) {
  int64_t answer = -1;
  // Nothing is made to answer or to hide.
  EXPECT_TRUE(EquipDialogCall("shown", 0, answer));
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(EquipDialogCall("show", 0, answer));
  EXPECT_FALSE(CDlgEquip::isCreated());
  EXPECT_TRUE(EquipDialogCall("refreshCharView", 0, answer));
  EXPECT_TRUE(EquipDialogCall("onBattleStart", 0, answer));
  EXPECT_FALSE(CDlgEquip::isCreated());

  // The tool bar's and the hot key's toggle: shown, then hidden.
  EXPECT_TRUE(EquipDialogCall("show", 1, answer));
  ASSERT_TRUE(CDlgEquip::isCreated());
  EXPECT_TRUE(CDlgEquip::isShow());
  EXPECT_TRUE(EquipDialogCall("shown", 0, answer));
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(takeViewCalls(), (Calls{"made for the user", "turn --"}));
  // The helmet's showing changed: the view copies the look anew.
  EXPECT_TRUE(EquipDialogCall("refreshCharView", 0, answer));
  EXPECT_EQ(takeViewCalls(), (Calls{"pause", "resume"}));
  // A paused view copies it when it resumes.
  equip().pauseCharView();
  EXPECT_TRUE(EquipDialogCall("refreshCharView", 0, answer));
  EXPECT_EQ(takeViewCalls(), Calls{"pause"});
  equip().resumeCharView();
  takeViewCalls();
  EXPECT_TRUE(EquipDialogCall("show", 0, answer));
  EXPECT_FALSE(CDlgEquip::isShow());
  EXPECT_TRUE(EquipDialogCall("shown", 0, answer));
  EXPECT_EQ(answer, 0);
}

TEST_F(PanelTest, AShownSetsRecordRefreshesTheView) {
  CDlgEquip& dialog = equip();
  dialog.Show(true, false);
  takeViewCalls();
  zephrin::Item& body = *dialog.getEquipItem(2);
  body.nID = 5001;
  body.wCountOrEndure = 1;
  dialog.updateCell(2, 1, true);
  EXPECT_EQ(takeViewCalls(), (Calls{"pause", "resume"}));
  // A record of the set not shown leaves the view as it is.
  dialog.getEquipItem(2 + 14)->nID = 5001;
  dialog.updateCell(2 + 14, 1, true);
  EXPECT_TRUE(takeViewCalls().empty());
  // Switching sets draws all fourteen cells and copies the look once.
  dialog.switchEquipSet(1, true);
  EXPECT_EQ(takeViewCalls(), (Calls{"pause", "resume"}));
  dialog.switchEquipSet(0, true);
  EXPECT_EQ(takeViewCalls(), (Calls{"pause", "resume"}));
}

TEST_F(PanelTest, TheResetDestroysTheViewAndTheNextShowMakesAnother) {
  CDlgEquip& dialog = equip();
  dialog.Show(true, false);
  EXPECT_EQ(post(orvix::engine::kEventLeftDown, dialog.turnButton(false)), 2);
  takeViewCalls();
  dialog.reset();
  EXPECT_EQ(dialog.charView(), nullptr);
  EXPECT_FALSE(dialog.turningRight());
  EXPECT_EQ(takeViewCalls(), Calls{"destroyed"});
  dialog.Show(true, false);
  EXPECT_EQ(takeViewCalls(), (Calls{"made for the user", "turn --"}));
}

TEST_F(PanelTest, WithoutTheShellsViewsThePanelWorksWithoutAView) {
  cvgame::SetShellViews({});
  CDlgEquip& dialog = equip();
  dialog.Show(true, false);
  EXPECT_EQ(dialog.charView(), nullptr);
  EXPECT_EQ(post(orvix::engine::kEventLeftDown, dialog.turnButton(true)), 2);
  EXPECT_TRUE(dialog.turningLeft());
  dialog.updateFrame(false, 100, 0);
  dialog.updateFrame(false, 120, 0);
  dialog.pauseCharView();
  dialog.resumeCharView();
  EXPECT_TRUE(viewCalls.empty());
}

TEST_F(PanelTest, TheCloseButtonHidesThePanel) {
  CDlgEquip& dialog = equip();
  dialog.Show(true, false);
  ASSERT_NE(dialog.getWindow(), nullptr);
  orvix::engine::Widget* close = dialog.getWindow()->getCloseButton().get();
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(post(orvix::engine::kEventClick, close), 2);
  EXPECT_FALSE(CDlgEquip::isShow());
}

}  // namespace
}  // namespace client::dialogs::test
