// The stacking of a dialog the player must answer and the action bars. The
// select dialog is made at start-up, long before the bars that entering
// the world makes, so it lies under them until its show raises it; the
// death message may come in a frame in which more windows are shown after
// it, and the dialog must still end over the bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "client/hud/actionbar/speed_bar.h"
#include "client/hud/common/resurrection_dialogs.h"
#include "hud_fixture.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_style.h"
#include "recording_action_bar_world.h"
#include "speed_bar_layouts.h"
#include "support/cell_style_fixture.h"

namespace client::hud::test {
namespace {

class DialogOverBarsTest : public HudTest {
 public:
  void SetUp() override {
    HudTest::SetUp();
    orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(orvix::test::CellStyleXml());
    SetActionBarWorld(&world_);
    ActionBarTable::instance().clear();
    writeLayout("speedbarh.xml", SpeedBarLayout(8, 204, 264, 28, "", ""));
    writeLayout("speedbarh_mirror.xml", SpeedBarLayout(8, 8, 264, 28, "", ""));
    writeLayout("speedbarv.xml", SpeedBarLayout(280, 40, 24, 200, "", ""));
    writeWindowLayout("resurrentselect.xml", "relive_select");
  }
  void TearDown() override {
    DlgResurrentSelect::destroy();
    orvix::engine::CDlgMgr::instance().destroyAll();
    SetActionBarWorld(nullptr);
    ActionBarTable::instance().clear();
    ActionBarInfo::setHighlightRefresher(nullptr);
    HudTest::TearDown();
  }

  // The place of the dialog's window among the GUI root's windows of its
  // layer (later lies on top); -1 when it is not there.
  static long place(const orvix::engine::CDlgBase* dialog) {
    const orvix::engine::Widget* window = dialog->getWindow();
    if (window == nullptr) return -1;
    const auto& layer = orvix::engine::DialogGuiRoot().getLayer(window->getWindowZ());
    const auto found = std::find(layer.begin(), layer.end(), window);
    return found == layer.end() ? -1 : static_cast<long>(found - layer.begin());
  }
  // The GUI's frame step, which carries out the raises asked for.
  static void frame() { orvix::engine::DialogGuiRoot().raiseFrontChild(); }

  RecordingActionBarWorld world_;
};

TEST_F(DialogOverBarsTest, TheDeathDialogEndsOverTheBarsWhateverIsShownAfterItInItsFrame) {
  // As at start-up: the scripts' global makes the select dialog.
  DlgResurrentSelect* select = DlgResurrentSelect::Instance();
  ASSERT_NE(select->getWindow(), nullptr);
  // Entering the world makes and shows the bars.
  int64_t answer = 0;
  ASSERT_TRUE(SpeedBarDialogCall("show", answer));
  CDlgSpeedBar* main = CDlgSpeedBar::existing();
  ASSERT_NE(main, nullptr);
  frame();

  const uint8_t death[6] = {0x81, 0x04, 0x30, 0x75, 0x00, 0x00};  // 30 s
  // What else the frame of the death message shows after the dialog.
  const struct {
    const char* name;
    std::function<void()> after;
    int32_t shownOnTop;  // the bar that must end over the dialog; 0 for none
  } cases[] = {
      {"nothing", [] {}, 0},
      {"the bars' show row again",
       [] {
         int64_t ignored = 0;
         SpeedBarDialogCall("show", ignored);
       },
       0},
      {"the second bar", [] { CDlgSpeedBar::bar(2)->Show(true, false); }, 2},
      {"a vertical bar opened by the main bar's button",
       [main] {
         orvix::engine::GUIEvent click;
         click.type = orvix::engine::kEventClick;
         click.widget = main->findCtrl("speedbar.button.flexspeedbar");
         main->ProcessMsg(&click);
       },
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DlgResurrentSelect::hide();
    for (int32_t number = 2; number <= CDlgSpeedBar::kBars; ++number)
      CDlgSpeedBar::bar(number)->Show(false, false);
    // A click on the main bar brings it over the hidden dialog.
    main->bringToFront();
    frame();
    ASSERT_LT(place(select), place(main));

    ASSERT_EQ(OnUserDead(death, sizeof death), 0);
    ASSERT_TRUE(DlgResurrentSelect::isShow());
    c.after();
    frame();
    EXPECT_GT(place(select), place(main)) << "the main bar lies over the dialog";
    if (c.shownOnTop != 0) {
      CDlgSpeedBar* later = CDlgSpeedBar::bar(c.shownOnTop);
      ASSERT_TRUE(later->isShow());
      EXPECT_GT(place(later), place(select)) << "the bar shown after the dialog lies on top";
    }
  }
}

}  // namespace
}  // namespace client::hud::test
