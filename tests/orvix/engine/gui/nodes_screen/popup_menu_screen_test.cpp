// The context menu on a real window under Xvfb: opened by a script near the
// right edge it opens to the left of the point, and a press sent through
// XTest on an entry runs the script callback with the entry's id and hides
// the menu, so the next frame shows the desktop where it was.
#include "dialog_screen_fixture.h"
#include "orvix/engine/gui/popup_menu_dialog.h"

namespace popup_menu_screen {

using namespace orvix::engine;
using namespace orvix::test::dialog_screen;

class PopupMenuScreen : public ScriptScreenTest {
 protected:
  // The entries' style "list": the button's yellow blocks.
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    std::vector<orvix::test::StyleGroupPlan> groups = BlockStyles();
    for (auto& group : groups)
      if (group.guiname == "button") {
        orvix::test::StylePlan list = group.styles.front();
        list.name = "list";
        group.styles.push_back(list);
      }
    return groups;
  }

  // The entry of the id.
  Widget* entry(uint32_t id) {
    for (const auto& [name, item] : CDlgPopMenu::instance()->items())
      if (item.id == id) return item.button.get();
    return nullptr;
  }
};

TEST_F(PopupMenuScreen, AMenuNearTheRightEdgeOpensLeftAndAPressChoosesAnEntry) {
  // Two entries of 5 and 6 bytes: 60 wide, 40 high. At x 300 of a screen
  // 320 wide the menu opens to the left: it spans (240, 40) to (300, 80).
  run("chosen = -1 CDlgPopMenu.Reset() "
      "CDlgPopMenu.AddMenuItem('Trade', 11, true, false) "
      "CDlgPopMenu.AddMenuItem('Invite', 22, true, false) "
      "CDlgPopMenu.SetLuaCallback(function(id) chosen = id end) "
      "CDlgPopMenu.Popup(300, 40)");
  ASSERT_TRUE(CDlgPopMenu::isShown());
  Widget* invite = entry(22);
  ASSERT_NE(invite, nullptr);
  watched_ = invite->GetObjectName();
  drawFrame();
  expectPixel(242, 62, kEnabledYellow, "the second entry, left of the point");
  expectPixel(242, 42, kEnabledYellow, "the first entry");
  expectPixel(305, 62, kDesktopBlack, "right of the point");

  pointAt(270, 70);
  ASSERT_TRUE(pumpUntil([&] {
    if (GUIManager::instance().getHover() == invite) return true;
    pointAt(271, 70);
    pointAt(270, 70);
    return false;
  })) << "the pointer never reached the entry";
  deliverEvents();
  screen_.button(true);
  ASSERT_TRUE(pumpUntil([] { return GUIManager::instance().getCapture() != nullptr; }))
      << "the press never arrived";
  deliverEvents();
  EXPECT_EQ(global("chosen"), "22");
  EXPECT_FALSE(CDlgPopMenu::isShown());
  screen_.button(false);
  ASSERT_TRUE(pumpUntil([] { return GUIManager::instance().getCapture() == nullptr; }))
      << "the release never arrived";
  deliverEvents();
  EXPECT_EQ(global("chosen"), "22");
  watched_.clear();
  drawFrame();
  expectPixel(242, 62, kDesktopBlack, "where the menu was");
}

}  // namespace popup_menu_screen
