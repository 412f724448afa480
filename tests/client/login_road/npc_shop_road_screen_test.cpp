// The NPC shop through the real cv_clients on the sample world: the
// stand-in's shop script opens the VIP shop (1396, gui/npctrade.xml at
// 100, 40) with the inventory beside it, and the shop asks for its first
// page (1397), whose goods (252) stand in its entries, the fish first. A
// click on the fish and one on the buy button buy it (249 into the first
// empty slot, 3), and the stand-in's item (310) shows in that cell; a
// right click on the potions sells them (250), the count message (319)
// moves them into the buy-back cell, and the buy-back button buys them
// back (251) into their old cell (310). The character panel (C) shows
// "Broken" in the worn sword's cell; with the panel hidden again,
// repair-all asks for the sword's repair (343 for position 7), and after
// the stand-in's answer (344) the panel shows the sword without the text.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/npc_messages.h"
#include "shop_goods.h"
#include "support/sample_inventory_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
// A namespace of its own: the road tests share a unity unit.
namespace npc_shop_road {
namespace {

namespace msg = cvgame::msg;
using orvix::test::ColourAt;
using orvix::test::SampleInventoryCellX;
using orvix::test::SampleInventoryCellY;

// gui/npctrade.xml: the window at 100, 40; the template entry (entry 0)
// at 8, 30 with its item cell (32) at 6, 8 in it; the buy-back cell (32)
// at 12, 280, the buy button at 56, 284 (56 x 24), the buy-back button at
// 120, 284 (72 x 24) and repair-all at 252, 324 (72 x 24).
constexpr int kShopX = 100, kShopY = 40;
constexpr int kFishEntryX = kShopX + 8 + 6 + 16, kFishEntryY = kShopY + 30 + 8 + 16;
constexpr int kBuyBackX = kShopX + 12 + 16, kBuyBackY = kShopY + 280 + 16;
constexpr int kBuyX = kShopX + 56 + 28, kBuyY = kShopY + 284 + 12;
constexpr int kBuyBackButtonX = kShopX + 120 + 36, kBuyBackButtonY = kBuyY;
constexpr int kRepairAllX = kShopX + 252 + 36, kRepairAllY = kShopY + 324 + 12;
// gui/equip.xml: the panel at 16, 100, its weapon cell (32) at 286, 28;
// the rows of the cell's lower edge, where "Broken" stands in red over the
// sword's icon, reaching left of the cell.
constexpr int kWeaponCellX = 16 + 286, kWeaponCellY = 100 + 28;
constexpr int kBrokenTextLeft = kWeaponCellX - 16, kBrokenTextTop = kWeaponCellY + 18;
constexpr int kBrokenTextHeight = 18;
constexpr int kLeastBrokenInk = 20;
// The icon sheet's places of the fish (icon 201), the potions (203) and
// the sword (205).
constexpr uint32_t kFishIcon = 4, kPotionIcon = 10, kSwordIcon = 8;
// The stand-in gives the fish the first empty slot.
constexpr uint8_t kFishSlot = 3;

std::string IconMismatch(const PixelAt& pixel, int x, int y, uint32_t icon, bool shown,
                         const char* what) {
  const uint32_t at = pixel(x, y);
  const bool there = NearColour(at, orvix::test::SampleRgb(orvix::sample::IconColour(icon)));
  return there == shown ? std::string() : ColourAt(what, x, y, at);
}

// The red glyphs of "Broken" under the weapon cell's sword.
int BrokenInk(const PixelAt& pixel) {
  int ink = 0;
  for (int y = kBrokenTextTop; y < kBrokenTextTop + kBrokenTextHeight; ++y)
    for (int x = kBrokenTextLeft; x < kWeaponCellX + 32; ++x) {
      const uint32_t p = pixel(x, y);
      ink += (p >> 16 & 0xFF) >= 0xA0 && (p >> 8 & 0xFF) < 0x40 && (p & 0xFF) < 0x40 ? 1 : 0;
    }
  return ink;
}

// With broken, what differs from the panel's weapon cell showing the
// sword with "Broken"; without, with the sword alone.
std::string WeaponCellMismatch(const PixelAt& pixel, bool broken) {
  std::string wrong = IconMismatch(pixel, kWeaponCellX + 16, kWeaponCellY + 16, kSwordIcon, true,
                                   "the sword in the panel's weapon cell");
  const int ink = BrokenInk(pixel);
  if (broken ? ink < kLeastBrokenInk : ink > 0)
    wrong += "the weapon cell shows " + std::to_string(ink) + " red pixels of its text\n";
  return wrong;
}

class NpcShopRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  NpcShopRoadOnScreen() {
    configureStandIn = [](LoginRoadConfig& config) { config.inventory = true; };
  }
  // C, the character panel's key, with the pointer away from the dialogs.
  bool pressC() {
    if (!pointAt(40, 440) || !input.press(XK_c)) return false;
    parkPointer();
    return true;
  }
  std::vector<std::string> recordsOf(uint16_t id) const {
    const std::string inner = "\"inner\":" + std::to_string(id) + ",";
    std::vector<std::string> lines;
    for (const std::string& line : standIn->records())
      if (line.find(inner) != std::string::npos) lines.push_back(line);
    return lines;
  }
  // Waits for the request; its one record holds the fields.
  void expectRequest(uint16_t id, const std::string& fields, const std::string& name) {
    if (!standIn->awaitCount(id, 1, kScreenWithinMs)) keep(name);
    const std::vector<std::string> records = recordsOf(id);
    ASSERT_EQ(records.size(), 1u) << id;
    EXPECT_NE(records[0].find(",\"fields\":{" + fields + "}"), std::string::npos) << records[0];
  }
};

TEST_F(NpcShopRoadOnScreen, TheShopSellsBuysBackAndRepairsThroughTheStandInsAnswers) {
  // The shop stands over the user's figure: the entry waits for page 1's
  // fish in entry 0 and the inventory beside it.
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Shop}, [](const PixelAt& pixel, int, int) {
    return IconMismatch(pixel, kFishEntryX, kFishEntryY, kFishIcon, true, "the fish in entry 0") +
           orvix::test::SampleInventoryMismatch(pixel, true);
  }));
  // Page 1 was asked for without data.
  ASSERT_NO_FATAL_FAILURE(expectRequest(msg::kNpcGoodsPage,
                                        "\"list\":7,\"first\":0,\"count\":10,\"flag\":1",
                                        "npc_shop_road_no_page"));
  // The purchase.
  ASSERT_TRUE(click(kFishEntryX, kFishEntryY));
  ASSERT_TRUE(click(kBuyX, kBuyY));
  ASSERT_NO_FATAL_FAILURE(expectRequest(msg::kShopBuyRequest, "\"goods\":0,\"slot\":3,\"count\":1",
                                        "npc_shop_road_no_purchase"));
  EXPECT_EQ(awaitPicture("npc_shop_road_bought", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return IconMismatch(pixel, SampleInventoryCellX(kFishSlot),
                                               SampleInventoryCellY(kFishSlot), kFishIcon, true,
                                               "the fish bought in slot 3");
                         }),
            "");
  // The sale and the buy-back.
  const int potionX = SampleInventoryCellX(orvix::testpeer::kPotionSlot);
  const int potionY = SampleInventoryCellY(orvix::testpeer::kPotionSlot);
  ASSERT_TRUE(rightClick(potionX, potionY));
  ASSERT_NO_FATAL_FAILURE(
      expectRequest(msg::kShopSellRequest, "\"slot\":0,\"count\":5", "npc_shop_road_no_sale"));
  ASSERT_EQ(awaitPicture("npc_shop_road_sold", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int) {
                           return IconMismatch(pixel, kBuyBackX, kBuyBackY, kPotionIcon, true,
                                               "the potions in the buy-back cell") +
                                  IconMismatch(pixel, potionX, potionY, kPotionIcon, false,
                                               "the potions still in slot 0");
                         }),
            "");
  ASSERT_TRUE(click(kBuyBackButtonX, kBuyBackButtonY));
  ASSERT_NO_FATAL_FAILURE(
      expectRequest(msg::kShopRestoreRequest, "\"slot\":0", "npc_shop_road_no_buy_back"));
  EXPECT_EQ(awaitPicture("npc_shop_road_bought_back", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int) {
                           return IconMismatch(pixel, potionX, potionY, kPotionIcon, true,
                                               "the potions back in slot 0") +
                                  IconMismatch(pixel, kBuyBackX, kBuyBackY, kPotionIcon, false,
                                               "the potions still in the buy-back cell");
                         }),
            "");
  // The repair of the worn sword, seen on the character panel: C shows
  // it with "Broken" under the sword, C again hides it for repair-all,
  // and C shows it after the repair without the text.
  ASSERT_TRUE(pressC());
  ASSERT_EQ(
      awaitPicture("npc_shop_road_broken", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) { return WeaponCellMismatch(pixel, true); }),
      "");
  ASSERT_TRUE(pressC());
  ASSERT_EQ(awaitPicture("npc_shop_road_panel_hidden", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return IconMismatch(pixel, kWeaponCellX + 16, kWeaponCellY + 16,
                                               kSwordIcon, false, "the panel's sword still shows");
                         }),
            "");
  ASSERT_TRUE(click(kRepairAllX, kRepairAllY));
  ASSERT_NO_FATAL_FAILURE(expectRequest(
      msg::kEquipFixRequest, "\"index\":" + std::to_string(orvix::testpeer::kSwordPosition),
      "npc_shop_road_no_repair"));
  ASSERT_TRUE(pressC());
  EXPECT_EQ(
      awaitPicture("npc_shop_road_repaired", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) { return WeaponCellMismatch(pixel, false); }),
      "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(standIn->countOf(msg::kShopBuyRequest), 1u);
  EXPECT_EQ(standIn->countOf(msg::kEquipFixRequest), 1u);
  const std::string log = runLog();
  for (const char* unhandled :
       {"[GameDialogPort] CDlgTradeNPC.", "[GameDialogs] CDlgTradeNPC", "[GameDialogs] CDlgNPCShop",
        "[DialogNeighbours] npcShop ", "[CGame] message 252 ", "[CGame] message 310 ",
        "[CGame] message 319 ", "[CGame] message 344 ", "[CGame] message 1396 "})
    EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
  EXPECT_EQ(TimesIn(log, "/gui/npctrade.xml\"\r\n"), 1u) << "the shop made once";
  EXPECT_EQ(HandlerErrors(log), "");
  if (!HasFailure()) return;
  keep("npc_shop_road_end");
  for (const std::string& record : standIn->records())
    std::fprintf(stderr, "the stand-in recorded %s\n", record.c_str());
}

}  // namespace
}  // namespace npc_shop_road
}  // namespace world_scripts_screen
