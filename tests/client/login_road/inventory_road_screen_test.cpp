// The user's belongings through the real cv_clients on the sample world:
// the stand-in gives the equipment, the inventory and the money after the
// first map-loaded request, and B (the keyboard's inventory key) shows the
// inventory, which the client makes from its layout the first time. Its
// first page shows the stand-in's items in their cells, each in its own
// icon: the stack of potions, the old sword and the hourglass; B again
// hides it. A right click on the potions uses one (315), whose answer
// redraws the stack's count; one on the old sword puts it on (338), whose
// answer swaps it with the sword worn; one on the loudspeaker opens the
// loudspeaker, whose OK sends the line typed (1137) and closes it.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>
#include <utility>
#include <vector>

#include "client/game/messages/inventory_messages.h"
#include "support/sample_inventory_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

using orvix::test::ColourAt;
using orvix::test::kSampleWindowBody;

// The loudspeaker (gui/buglechat.xml: 400 x 64, centred, 120 above the
// bottom, at 120, 360): its body right of its title and below its input
// box, the input box at 10, 30 and OK at 286, 28 (50 x 24) in it.
constexpr int kBugleX = 120, kBugleY = 360;
constexpr uint16_t kBugleRequest = 1137;
// The loudspeaker's icon on the sample's sheet.
constexpr uint32_t kBugleIcon = 13;

std::string BugleDialogMismatch(const PixelAt& pixel, bool shown) {
  std::string wrong;
  for (const auto& [x, y] : {std::pair{kBugleX + 350, kBugleY + 12}, {kBugleX + 180, kBugleY + 58}})
    if (NearColour(pixel(x, y), kSampleWindowBody) != shown)
      wrong += ColourAt(shown ? "the loudspeaker is not shown" : "the loudspeaker still shows", x,
                        y, pixel(x, y));
  return wrong;
}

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
  bool rightClickSlot(uint8_t slot) {
    if (!pointAt(orvix::test::SampleInventoryCellX(slot), orvix::test::SampleInventoryCellY(slot)))
      return false;
    input.button(3, true);
    input.button(3, false);
    parkPointer();
    return true;
  }
  // The record of the first request of the id, empty while none came.
  std::string recordOf(uint16_t id) const {
    const std::string inner = "\"inner\":" + std::to_string(id) + ",";
    for (const std::string& line : standIn->records())
      if (line.find(inner) != std::string::npos) return line;
    return "";
  }
};

TEST_F(InventoryRoadOnScreen, RightClicksUseAPotionAndPutTheOldSwordOnInPlaceOfTheSwordWorn) {
  using namespace orvix::testpeer;
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  ASSERT_TRUE(awaitKeepAlives(2, "item_use_road_items_sent"));
  ASSERT_TRUE(pressB());
  // The potions' cell's lower right quarter, where its count shows.
  const int countX = orvix::test::SampleInventoryCellX(kPotionSlot);
  const int countY = orvix::test::SampleInventoryCellY(kPotionSlot);
  std::vector<uint32_t> countBefore;
  const auto countPixels = [&](const PixelAt& pixel) {
    std::vector<uint32_t> pixels;
    for (int y = countY; y < countY + 16; ++y)
      for (int x = countX; x < countX + 16; ++x) pixels.push_back(pixel(x, y));
    return pixels;
  };
  ASSERT_EQ(awaitPicture("item_use_road_shown", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int) {
                           countBefore = countPixels(pixel);
                           return orvix::test::SampleInventoryMismatch(pixel, true);
                         }),
            "");
  ASSERT_TRUE(rightClickSlot(kPotionSlot));
  if (!standIn->awaitCount(cvgame::msg::kItemUseRequest, 1, kScreenWithinMs))
    keep("item_use_road_no_use");
  ASSERT_EQ(standIn->countOf(cvgame::msg::kItemUseRequest), 1u);
  // The slot, the user as the target (kind 0, no MPID) and no target slot.
  EXPECT_NE(recordOf(cvgame::msg::kItemUseRequest)
                .find("\"size\":13,\"hex\":\"3b01000000000000000000007f\""),
            std::string::npos)
      << recordOf(cvgame::msg::kItemUseRequest);
  // The stand-in's answer (319, four left) redraws the count.
  EXPECT_EQ(awaitPicture("item_use_road_used", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int) {
                           const std::vector<uint32_t> now = countPixels(pixel);
                           size_t changed = 0;
                           for (size_t i = 0; i < now.size(); ++i)
                             changed += NearColour(now[i], countBefore[i]) ? 0 : 1;
                           return changed >= 3
                                      ? std::string()
                                      : std::string("the potions' count was not redrawn\n");
                         }),
            "");
  ASSERT_TRUE(rightClickSlot(kSecondSwordSlot));
  if (!standIn->awaitCount(cvgame::msg::kItemEquipRequest, 1, kScreenWithinMs))
    keep("item_use_road_no_equip");
  ASSERT_EQ(standIn->countOf(cvgame::msg::kItemEquipRequest), 1u);
  EXPECT_NE(recordOf(cvgame::msg::kItemEquipRequest).find("\"size\":4,\"hex\":\"52010107\""),
            std::string::npos)
      << recordOf(cvgame::msg::kItemEquipRequest);
  EXPECT_EQ(awaitPicture("item_use_road_swapped", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return orvix::test::SampleInventorySwapMismatch(pixel);
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  for (const char* unhandled : {"[CGame] message 319 ", "[CGame] message 341 ",
                                "[CDlgItem] message ", "STRING_ERROR_COLD_TIME"})
    EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("item_use_road_end");
}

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

TEST_F(InventoryRoadOnScreen, TheLoudspeakerItemOpensItsDialogWhoseOkSendsTheTypedLine) {
  using namespace orvix::testpeer;
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  ASSERT_TRUE(awaitKeepAlives(2, "bugle_road_items_sent"));
  ASSERT_TRUE(pressB());
  ASSERT_EQ(awaitPicture("bugle_road_inventory", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           const int x = orvix::test::SampleInventoryCellX(kBugleSlot);
                           const int y = orvix::test::SampleInventoryCellY(kBugleSlot);
                           const uint32_t icon =
                               orvix::test::SampleRgb(orvix::sample::IconColour(kBugleIcon));
                           return orvix::test::SampleInventoryMismatch(pixel, true) +
                                  (NearColour(pixel(x, y), icon)
                                       ? std::string()
                                       : ColourAt("the loudspeaker", x, y, pixel(x, y)));
                         }),
            "");
  ASSERT_TRUE(rightClickSlot(kBugleSlot));
  ASSERT_EQ(
      awaitPicture("bugle_road_opened", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) { return BugleDialogMismatch(pixel, true); }),
      "");
  // The input box has the keyboard; the keys go to the window under the
  // pointer.
  ASSERT_TRUE(pointAt(kBugleX + 60, kBugleY + 40));
  ASSERT_TRUE(input.type("hello"));
  ASSERT_TRUE(click(kBugleX + 286 + 25, kBugleY + 28 + 12));
  if (!standIn->awaitCount(kBugleRequest, 1, kScreenWithinMs)) keep("bugle_road_not_sent");
  ASSERT_EQ(standIn->countOf(kBugleRequest), 1u);
  // The slot, the text's length with its zero byte, and the text.
  EXPECT_NE(
      recordOf(kBugleRequest).find("\"fields\":{\"slot\":4,\"length\":6,\"text\":\"68656c6c6f\"}"),
      std::string::npos)
      << recordOf(kBugleRequest);
  EXPECT_EQ(awaitPicture(
                "bugle_road_closed", kScreenWithinMs,
                [](const PixelAt& pixel, int, int) { return BugleDialogMismatch(pixel, false); }),
            "");
  EXPECT_EQ(standIn->countOf(cvgame::msg::kItemUseRequest), 0u) << "not used as a plain item";
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_EQ(log.find("INPUT_EMPTY"), std::string::npos);
  EXPECT_EQ(log.find("[DlgBugleChat::sendBugle]"), std::string::npos);
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("bugle_road_end");
}

}  // namespace
}  // namespace world_scripts_screen
