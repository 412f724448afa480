// The user's belongings through the real cv_clients on the sample world:
// the stand-in gives the equipment, the inventory and the money after the
// first map-loaded request, and B (the sample's inventory key) shows the
// inventory, which the client makes from its layout the first time. Its
// first page shows the stand-in's items in their cells, each in its own
// icon: the stack of potions, the second sword and the hourglass; B again
// hides it.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>

#include "support/sample_inventory_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

class InventoryRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  InventoryRoadOnScreen() {
    configureStandIn = [](LoginRoadConfig& config) { config.inventory = true; };
  }
  bool pressB() {
    if (!pointAt(320, 240) || !input.press(XK_b)) return false;
    parkPointer();
    return true;
  }
};

TEST_F(InventoryRoadOnScreen, TheBKeyShowsTheStandInsItemsInTheirCellsAndHidesThemAgain) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  ASSERT_TRUE(awaitKeepAlives(2, "inventory_road_items_sent"));
  ASSERT_TRUE(pressB());
  EXPECT_EQ(awaitPicture("inventory_road_shown", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return orvix::test::SampleInventoryMismatch(pixel, true);
                         }),
            "");
  ASSERT_TRUE(pressB());
  EXPECT_EQ(awaitPicture("inventory_road_hidden", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return orvix::test::SampleInventoryMismatch(pixel, false);
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_EQ(TimesIn(log, "/gui/item.xml\"\r\n"), 1u) << "made once, shown twice";
  EXPECT_EQ(log.find("[CDlgItem::OnA2CInventory]item._cSlot"), std::string::npos);
  for (const char* unhandled : {"[CGame] message 303 ", "[CGame] message 305 ",
                                "[CGame] message 357 ", "[CDlgItem] message "})
    EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("inventory_road_end");
}

}  // namespace
}  // namespace world_scripts_screen
