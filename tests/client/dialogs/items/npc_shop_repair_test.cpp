// The repair at the NPC shop: 321 for an inventory item and 343 for a
// worn record or the hint of the reason, repair-all in slot order, the
// truncated prices and their sum, a price that is no finite number, and
// the repair-all button following the worn records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "npc_shop_fixture.h"

namespace client::dialogs::test {
namespace {

namespace msg = cvgame::msg;
using Bytes = std::vector<uint8_t>;

// The 343 request as bytes for one worn index, so that a test can compare whole messages and their
// order with requests().
Bytes fixEquipBytes(uint8_t index) { return ShopBytes(msg::EquipFixRequest{.index = index}); }

// Each case puts one item in slot 3 and repairs it. A worn-down blade is sent, while a full one, a
// ring without wear, an anvil and arrows end in a hint that names the reason.
TEST_F(ShopTest, RepairingAnInventoryItemSends321OrTheHint) {
  struct Case {
    const char* name;
    zephrin::Item item;
    std::vector<Bytes> sent;
    const char* hint;
  } cases[] = {
      {"damaged", damaged(kBlade, 40, 100), {ShopBytes(msg::ItemFixRequest{.slot = 3})}, ""},
      {"whole", damaged(kBlade, 100, 100), {}, "STRING_NONEED_FIX"},
      {"without wear", damaged(kRing, 1, 2), {}, "STRING_NONEED_FIX"},
      {"never repaired", damaged(kAnvil, 1, 100), {}, "ITEM_CAN_NOT_FIX"},
      {"no repairable kind", damaged(kArrows, 1, 20), {}, "STRING_CANNOT_FIX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a hint left by the previous case could satisfy the check below.
    hints.clear();
    zephrin::Item item = c.item;
    item.cSlot = 3;
    stocked({item});
    CDlgTradeNPCFix::fixItem(3);
    EXPECT_EQ(requests(), c.sent);
    // An empty hint in the table means that the hint is not checked, not that none may appear.
    if (*c.hint != '\0') EXPECT_TRUE(hinted(c.hint));
  }
}

// The records are given out of order (9, 2, 20, 4, 12, 13, 6) and must come out as 2, 9, 20. A
// wear of 0 of 80 still counts as repairable.
TEST_F(ShopTest, RepairAllSendsOne343PerDamagedRecordInSlotOrder) {
  worn({{9, damaged(kBlade, 10, 100)},
        {2, damaged(kBlade, 99, 100)},
        {20, damaged(kBlade, 0, 80)},
        {4, damaged(kBlade, 100, 100)},
        {12, damaged(kRelic, 1, 100)},
        {13, damaged(kRelic, 1, 100)},
        {6, damaged(kRing, 1, 5)}});
  hints.clear();
  CDlgTradeNPCFix::fixAllEquip();
  EXPECT_EQ(requests(),
            (std::vector<Bytes>{fixEquipBytes(2), fixEquipBytes(9), fixEquipBytes(20)}));
  EXPECT_TRUE(hints.empty()) << "a whole record and the holy ones say nothing";
  // Records that repair-all passes over must not reach the error line that fixEquip writes for a
  // kind it cannot repair.
  EXPECT_EQ(errorLines("[CDlgTradeNPCFix"), 0u);
}

// Slot 5 holds first a kind that cannot be repaired, which is logged, then an item barred from
// repair, which gives the player a hint.
TEST_F(ShopTest, ANonRepairableKindOutsideTheHolySlotsIsLogged) {
  worn({{5, damaged(kArrows, 1, 20)}});
  CDlgTradeNPCFix::fixEquip(5);
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(errorLines("[CDlgTradeNPCFix::fixEquip]"), 1u);
  hints.clear();
  worn({{5, damaged(kAnvil, 1, 100)}});
  CDlgTradeNPCFix::fixEquip(5);
  EXPECT_TRUE(hinted("ITEM_CAN_NOT_FIX"));
}

TEST_F(ShopTest, ThePricesAreTruncatedOneByOne) {
  list(7, 1, kArrows);
  openShop(7);
  // (100 - 90) x 100 x 400 / 1000 + 0.75 = 400.75 each: 400 each.
  worn({{0, damaged(kBlade, 90, 100)},
        {1, damaged(kBlade, 90, 100)},
        {2, damaged(kBlade, 90, 100)}});
  EXPECT_EQ(CDlgTradeNPCFix::getFixPrice(CDlgEquip::existing()->getEquipItem(0)), 400u);
  // Truncation comes before the sum: 3 x 400 = 1200, whereas 3 x 400.75 = 1202.25 would give 1202.
  // The total thus matches the single prices shown for the items.
  EXPECT_EQ(CDlgTradeNPCFix::getPriceToFixAllEquip(), 1200u) << "not the truncated 1202.25";
  // A null item, a whole one and one without wear all cost 0, so callers can ask for a price
  // without testing for these first.
  EXPECT_EQ(CDlgTradeNPCFix::getFixPrice(nullptr), 0u);
  const zephrin::Item whole = damaged(kBlade, 100, 100);
  EXPECT_EQ(CDlgTradeNPCFix::getFixPrice(&whole), 0u);
  const zephrin::Item noWear = damaged(kRing, 1, 5);
  EXPECT_EQ(CDlgTradeNPCFix::getFixPrice(&noWear), 0u);
}

// The script's answer becomes an unsigned 32-bit price: fractions are cut (12.9 gives 12),
// negative and non-finite answers give 0, and a finite answer that is too large stops at
// 4294967295.
TEST_F(ShopTest, APriceThatIsNoFiniteNumberIsZero) {
  const zephrin::Item item = damaged(kBlade, 1, 100);
  struct Case {
    const char* answer;
    uint32_t price;
  } cases[] = {{"0/0", 0},  {"1/0", 0}, {"-1/0", 0}, {"-5", 0}, {"1e300", 4294967295u},
               {"12.9", 12}};
  for (const Case& c : cases) {
    runScript(std::string("fixPriceAnswer = ") + c.answer);
    EXPECT_EQ(CDlgTradeNPCFix::getFixPrice(&item), c.price) << c.answer;
  }
}

TEST_F(ShopTest, TheRepairAllButtonFollowsTheWornRecords) {
  list(7, 1, kArrows);
  CDlgTradeNPC& shop = openShop(7);
  struct Case {
    const char* name;
    std::vector<std::pair<uint8_t, zephrin::Item>> records;
    bool enabled;
  } cases[] = {
      {"nothing worn", {}, false},
      {"all whole", {{0, damaged(kBlade, 100, 100)}}, false},
      {"holy and without wear", {{12, damaged(kRelic, 1, 100)}, {3, damaged(kRing, 1, 9)}}, false},
      {"one damaged", {{0, damaged(kBlade, 100, 100)}, {7, damaged(kBlade, 5, 100)}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each slot is overwritten with a default item first, so a damaged record from one case cannot
    // enable the button in the next.
    for (uint8_t index = 0; index < CDlgTradeNPCFix::kEquipSlots; ++index)
      worn({{index, zephrin::Item{}}});
    worn(c.records);
    // The button's state is read after Show(), which follows the change of the worn records.
    CDlgTradeNPCFix::Show();
    EXPECT_EQ(shop.allFixButton()->isEnabled(), c.enabled);
  }
  // The button's click repairs them all; the repair button starts the mode.
  connection_.requests.clear();
  // The last case's records are still worn: slot 0 is whole and slot 7 stands at 5 of 100, so the
  // click sends a single 343, for index 7.
  send(shop, orvix::engine::kEventClick, shop.allFixButton());
  EXPECT_EQ(requests(), (std::vector<Bytes>{fixEquipBytes(7)}));
}

// The same instance is opened both ways, so opening it for repair must bring back the buttons that
// the plain opening hid.
TEST_F(ShopTest, TheShopOpensWithOrWithoutItsRepairButtons) {
  list(7, 1, kArrows);
  CDlgTradeNPC& shop = *CDlgTradeNPC::Instance();
  shop.setGoodsListId(7);
  shop.openAsShop();
  EXPECT_FALSE(shop.fixButton()->isVisible());
  EXPECT_FALSE(shop.allFixButton()->isVisible());
  shop.openAsRepairShop();
  EXPECT_TRUE(shop.fixButton()->isVisible());
  EXPECT_TRUE(shop.allFixButton()->isVisible());
}

TEST_F(ShopTest, TheVipShopsOpenModeDecidesItsRepairButtons) {
  list(7, 1, kArrows);
  CDlgTradeNPC& shop = *CDlgTradeNPC::Instance();
  shop.setGoodsListId(7);
  // (mode, the shop before: with its repair buttons or not) -> shown.
  struct Case {
    uint8_t mode;
    bool repairBefore;
    bool repair;
  };
  // Mode 2 shows the buttons whatever came before. Modes 0 and 1 must hide those left by a repair
  // shop, and mode 3 leaves them hidden after a plain one.
  for (const Case& c : {Case{2, false, true}, Case{2, true, true}, Case{1, true, false},
                        Case{0, true, false}, Case{3, false, false}}) {
    const std::string label =
        "mode " + std::to_string(c.mode) + (c.repairBefore ? " after a repair shop" : "");
    if (c.repairBefore)
      shop.openAsRepairShop();
    else
      shop.openAsShop();
    // The shop is hidden first, so that isShow() below proves that the port call itself brought it
    // up.
    shop.Show(false, false);
    NpcShopPortShowToFront(c.mode);
    EXPECT_TRUE(CDlgTradeNPC::isShow()) << label;
    EXPECT_EQ(shop.fixButton()->isVisible(), c.repair) << label;
    EXPECT_EQ(shop.allFixButton()->isVisible(), c.repair) << label;
  }
}

}  // namespace
}  // namespace client::dialogs::test
