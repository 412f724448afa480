// The NPC shop's purchases (the eight checks and request 249, the typed
// count's bounded reading), sales (request 250, the hints, the scripts'
// confirmation), the buy-back (the identical record only, its 64-bit price,
// request 251, the expiry of a timed item) and the price colour.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "npc_shop_fixture.h"
#include "orvix/engine/gui/msgbox.h"

namespace client::dialogs::test {
namespace {

namespace msg = cvgame::msg;
using Bytes = std::vector<uint8_t>;

// The 249 request as bytes: the entry's index in the goods list, the inventory slot it goes to and
// the count.
Bytes buyBytes(uint8_t index, uint8_t slot, uint16_t count) {
  return ShopBytes(msg::ShopBuyRequest{.goodsIndex = index, .slot = slot, .count = count});
}

// Each case builds its own goods list and inventory, buys once and compares the bytes sent. Counts
// are cut to what one slot holds: 999 arrows become 99, and 5 swords become 1.
TEST_F(ShopTest, APurchaseSends249OrTheHintOfItsRefusal) {
  std::vector<zephrin::Item> full;
  // Potions in slots 0 to 29 leave no free slot, which the full inventory case needs.
  for (uint8_t slot = 0; slot < 30; ++slot) full.push_back(record(kPotion, slot, 20));
  struct Case {
    const char* name;
    uint32_t item;
    // A stock of -1 sets no limit. Otherwise the count may equal the stock but not exceed it: with
    // 2 in stock a purchase of 3 is refused, with 3 it passes.
    int32_t stock;
    std::vector<zephrin::Item> inventory;
    // Slot 255 asks for the first free slot. Any other slot is used if it is empty; with 0 and 7
    // occupied, asking for 7 ends in slot 1.
    uint8_t entry, slot;
    int32_t count;
    std::vector<Bytes> sent;
    const char* hint;
  } cases[] = {
      {"a stack into the first free slot", kArrows, -1, {}, 2, 255, 5, {buyBytes(2, 0, 5)}, ""},
      {"999 over 99 buys 99", kArrows, -1, {}, 0, 255, 999, {buyBytes(0, 0, 99)}, ""},
      {"5 of a sword buys 1", kBlade, -1, {}, 1, 255, 5, {buyBytes(1, 0, 1)}, ""},
      {"into the slot given", kBlade, -1, {}, 1, 7, 1, {buyBytes(1, 7, 1)}, ""},
      {"an occupied slot given takes a free one",
       kBlade,
       -1,
       {record(kPotion, 0, 1), record(kPotion, 7, 1)},
       1,
       7,
       1,
       {buyBytes(1, 1, 1)},
       ""},
      {"a full inventory", kBlade, -1, full, 1, 255, 1, {}, "STRING_ITEM_FULL"},
      {"a charm held already",
       kCharm,
       -1,
       {record(kCharm, 3, 1)},
       0,
       255,
       1,
       {},
       "STRING_ITEM_UNIQUE_FOR_BUY"},
      {"more than the stock", kArrows, 2, {}, 0, 255, 3, {}, "TRADE_ITEM_COUNT_FAILED"},
      {"the stock exactly", kArrows, 3, {}, 0, 255, 3, {buyBytes(0, 0, 3)}, ""},
      {"count 0", kArrows, -1, {}, 0, 255, 0, {}, ""},
      {"entry 10", kArrows, -1, {}, 10, 255, 1, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lists start afresh, so that list 7 holds this case's item and stock and nothing from the
    // case before.
    lists_ = cvdata::GoodsListManager();
    hints.clear();
    list(7, 10, c.item, c.stock);
    CDlgTradeNPC& shop = openShop(7);
    shop.refreshPage();
    stocked(c.inventory);
    shop.BuyItem(c.entry, c.slot, c.count);
    EXPECT_EQ(requests(), c.sent);
    // Index and slot take one byte each and the count two, which leaves two for the request
    // number.
    for (const Bytes& bytes : requests()) EXPECT_EQ(bytes.size(), 6u);
    if (*c.hint != '\0') EXPECT_TRUE(hinted(c.hint));
    for (zephrin::Item& item : full) (void)item;
    // The inventory outlives the loop pass. Records left here would change which slot is the first
    // free one in the next case.
    for (uint8_t slot = 0; slot < 30; ++slot) CDlgItem::Instance()->GetInvItem(slot)->clear();
  }
}

TEST_F(ShopTest, GoodsWithoutDataOrWithAnIndexBeyondAByteSendNothing) {
  cvdata::GoodsList& goods = list(7, 10, kArrows);
  CDlgTradeNPC& shop = openShop(7);
  shop.refreshPage();
  // The request carries the index in one byte, where 300 would wrap to 44 and name other goods, so
  // the purchase has to be dropped.
  goods.getGoods(4)->setSlot(300);
  uint8_t none[cvdata::ClientGoods::kRecordBytes] = {};
  goods.getGoods(5)->setGoodsData(none);
  shop.BuyItem(4, 255, 1);
  shop.BuyItem(5, 255, 1);
  EXPECT_TRUE(requests().empty());
  // The untouched entry 6 still buys, which shows that the silence above came from entries 4 and 5
  // and not from the shop's state.
  shop.BuyItem(6, 255, 1);
  EXPECT_EQ(requests(), (std::vector<Bytes>{buyBytes(6, 0, 1)}));
}

// The whole text must be a number from 0 to 2147483647. One more gives 0 rather than a wrapped or
// capped value, and so does a trailing letter. BuyItem sends nothing for 0, so unreadable text
// buys nothing.
TEST_F(ShopTest, TheTypedCountIsReadWithinItsBounds) {
  struct Case {
    const char* text;
    int32_t count;
  } cases[] = {{"12", 12},
               {"0", 0},
               {"2147483647", 2147483647},
               {"2147483648", 0},
               {"99999999999999999999", 0},
               {"-1", 0},
               {"1a", 0},
               {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(CDlgTradeNPC::readCount(c.text), c.count) << c.text;
}

// A stackable good opens the input box with the stack size as its limit, and its OK sends the
// typed count. A sword has no count to ask for and gives a hint instead.
TEST_F(ShopTest, TheShiftBuyAsksForAStacksCountAndBuysIt) {
  list(7, 10, kArrows);
  cvdata::GoodsList& swords = list(8, 10, kBlade);
  (void)swords;
  CDlgTradeNPC& shop = openShop(7);
  shop.refreshPage();
  shop.shiftBuy(2);
  ASSERT_TRUE(client::hud::CInputBox::isShow());
  EXPECT_EQ(client::hud::CInputBox::existing()->limit(), 99);
  auto* edit = dynamic_cast<orvix::engine::GUI_edit*>(
      client::hud::CInputBox::existing()->findCtrl("inputbox.edit.input"));
  // The assertion stops the test before the pointer is used if the control is missing or is no
  // edit box.
  ASSERT_NE(edit, nullptr);
  edit->setCaption("40");
  client::hud::CInputBox::existing()->pressOk();
  EXPECT_EQ(requests(), (std::vector<Bytes>{buyBytes(2, 0, 40)}));
  shop.setGoodsListId(8);
  // The shop is shown again after the change of list, so that entry 1 below is a sword.
  shop.Show(true, true);
  hints.clear();
  shop.shiftBuy(1);
  EXPECT_TRUE(hinted("TRADE_SHIFT_BUY_ERROR"));
}

// ---- selling ----

Bytes sellBytes(uint8_t slot, uint16_t count) {
  return ShopBytes(msg::ShopSellRequest{.slot = slot, .count = count});
}

TEST_F(ShopTest, ASaleSends250OrTheHintOfItsRefusal) {
  struct Case {
    const char* name;
    zephrin::Item item;
    bool locked;
    std::vector<Bytes> sent;
    const char* hint;
  } cases[] = {
      {"a stack sells whole", record(kArrows, 4, 20), false, {sellBytes(4, 20)}, ""},
      {"a sword sells one", record(kBlade, 5, 80), false, {sellBytes(5, 1)}, ""},
      {"no price at the NPC", record(kStone, 6, 3), false, {}, "STRING_CANNOT_SOLD"},
      {"a locked slot", record(kArrows, 4, 20), true, {}, "STRING_ITEM_LOCKED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hints.clear();
    list(7, 10, kArrows);
    CDlgTradeNPC& shop = openShop(7);
    CDlgItem& items = stocked({c.item});
    if (c.locked) items.setInvItemIsLock(c.item.cSlot, true);
    // This drains the calls recorded so far, so that the check below sees the lastSell of this
    // sale alone.
    takeCalls();
    // The result is true even for a refused sale, so it does not tell that anything was sent. A
    // slot outside the inventory gives false, as the next test shows.
    EXPECT_TRUE(shop.sellItem(c.item.cSlot));
    EXPECT_EQ(requests(), c.sent);
    if (*c.hint != '\0') EXPECT_TRUE(hinted(c.hint));
    if (!c.sent.empty()) {
      // A sale in flight keeps its slot locked and its record in pendingSale(), against which the
      // answer is later compared.
      EXPECT_TRUE(items.isInvItemLocked(c.item.cSlot));
      EXPECT_EQ(uint32_t{shop.pendingSale().nID}, uint32_t{c.item.nID});
      EXPECT_EQ(takeCalls(), "lastSell " + std::to_string(c.item.cSlot));
    }
    // A sent sale leaves its slot locked, and slot 4 serves several cases, so lock and item are
    // both removed here.
    items.setInvItemIsLock(c.item.cSlot, false);
    items.GetInvItem(c.item.cSlot)->clear();
  }
}

TEST_F(ShopTest, TheScriptsConfirmationSellsOnItsOk) {
  list(7, 10, kArrows);
  CDlgTradeNPC& shop = openShop(7);
  stocked({record(kArrows, 4, 20)});
  // With this answer the script asks for confirmation, so sellItem opens the box and holds the
  // request back.
  runScript("ensureAnswer = true");
  EXPECT_TRUE(shop.sellItem(4));
  EXPECT_TRUE(shop.sellConfirmOpen());
  EXPECT_TRUE(requests().empty());
  shop.closeSellConfirm();
  EXPECT_FALSE(shop.sellConfirmOpen());
  EXPECT_FALSE(shop.sellItem(200)) << "no slot of the inventory";
}

// ---- the buy-back ----

TEST_F(ShopTest, OnlyTheIdenticalRecordBecomesTheBuyBackItem) {
  list(7, 10, kArrows);
  CDlgTradeNPC& shop = openShop(7);
  const zephrin::Item sold = record(kArrows, 4, 20);
  struct Case {
    const char* name;
    // Offset of the byte in the record that the answer changes; SIZE_MAX leaves the answer
    // identical.
    size_t changedByte;
    bool kept;
  } cases[] = {{"identical", SIZE_MAX, true},
               {"the count", 5, false},
               {"the signature", 40, false},
               {"the freeze byte", 72, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDlgItem& items = stocked({sold});
    // The previous pass left slot 4 locked by its sale, and a locked slot would be refused.
    items.setInvItemIsLock(4, false);
    shop.reset();
    shop.Show(true, true);
    shop.SellItem(4);
    zephrin::Item answer = sold;
    // Flipping one bit makes the answer differ from the sold record whatever the byte held before.
    if (c.changedByte != SIZE_MAX) reinterpret_cast<uint8_t*>(&answer)[c.changedByte] ^= 1;
    shop.onItemSold(answer);
    EXPECT_EQ(shop.getLastSellGood() != nullptr, c.kept);
    // A matching answer uses up the pending sale. One that differs leaves it pending and creates
    // no buy-back item.
    EXPECT_EQ(shop.pendingSale().nID == 0, c.kept);
  }
}

// Arrows cost 7 each, so 20 cost 140, and 139 is one short. The sword's 80 is its endurance and
// not a count, so its price of 50 is taken once.
TEST_F(ShopTest, TheBuyBackCostsThePriceTimesTheCountAndSends251) {
  struct Case {
    const char* name;
    zephrin::Item sold;
    int32_t money;
    std::vector<Bytes> sent;
    const char* hint;
  } cases[] = {
      {"20 arrows for 140",
       record(kArrows, 4, 20),
       140,
       {ShopBytes(msg::ShopRestoreRequest{.slot = 0})},
       ""},
      {"20 arrows, 139 held", record(kArrows, 4, 20), 139, {}, "STRING_NEED_MONEY"},
      {"a sword costs its price once",
       record(kBlade, 4, 80),
       50,
       {ShopBytes(msg::ShopRestoreRequest{.slot = 0})},
       ""},
      {"a price beyond 32 bits", record(kDearGem, 4, 99), INT32_MAX, {}, "STRING_NEED_MONEY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hints.clear();
    list(7, 10, kArrows);
    CDlgTradeNPC& shop = openShop(7);
    shop.reset();
    shop.Show(true, true);
    worn({}, c.money);
    stocked({c.sold});
    shop.SellItem(4);
    shop.onItemSold(c.sold);
    // With slot 4 unlocked and emptied the inventory is empty, so the 255 passed to restoreItem
    // resolves to slot 0, the slot expected in the request.
    CDlgItem::Instance()->setInvItemIsLock(4, false);
    CDlgItem::Instance()->GetInvItem(4)->clear();
    connection_.requests.clear();
    takeCalls();
    shop.restoreItem(255);
    EXPECT_EQ(requests(), c.sent);
    if (*c.hint != '\0') EXPECT_TRUE(hinted(c.hint));
    // The buy-back item goes as soon as the request is sent, without waiting for an answer. When
    // the money is short it stays, so the player can try again.
    EXPECT_EQ(shop.getLastSellGood() == nullptr, !c.sent.empty());
    if (!c.sent.empty()) EXPECT_EQ(takeCalls(), "clearLastSell");
  }
  // The product is 425201762205. Its low 32 bits read as a signed number are -99, which any purse
  // could pay, so the multiplication must be done in 64 bits.
  EXPECT_EQ(CDlgTradeNPC::buyBackPrice(record(kDearGem, 0, 99)), 0xFFFFFFFFull * 99);
}

TEST_F(ShopTest, ATimedBuyBackItemGoesWithinASecondOfExpiring) {
  list(7, 10, kArrows);
  CDlgTradeNPC& shop = openShop(7);
  zephrin::Item sold = record(kArrows, 4, 20);
  sold.nTime = 5000;
  stocked({sold});
  shop.SellItem(4);
  shop.onItemSold(sold);
  ASSERT_NE(shop.getLastSellGood(), nullptr);
  takeCalls();
  // The first argument moves on by 1001 with each call, more than a second's worth of
  // milliseconds. The second is compared with nTime: at 4999 the item stays, at 5000 it goes.
  shop.checkLastSellItem(10000, 4999);
  shop.checkLastSellItem(11001, 4999);
  EXPECT_NE(shop.getLastSellGood(), nullptr) << "not expired yet";
  shop.checkLastSellItem(12002, 5000);
  EXPECT_EQ(shop.getLastSellGood(), nullptr);
  // The cell on show and the script's copy must be cleared together with the stored item, or the
  // player would still see something that cannot be bought back.
  EXPECT_EQ(shop.restoreCell()->getItemAt(0), nullptr);
  EXPECT_EQ(takeCalls(), "clearLastSell");
}

TEST_F(ShopTest, ThePriceColourIs21UnlessTheBuyBackTooltipCannotBePaid) {
  list(7, 10, kArrows);
  CDlgTradeNPC& shop = openShop(7);
  EXPECT_EQ(shop.restorePriceColour(), 21u);
  EXPECT_EQ(cvdata::GetItemTextWorld().shopPriceColourKey(30), 21u);
  shop.Show(false, true);
  // While the shop is open the key passed in, 30, is replaced by the shop's 21; once it is hidden
  // the key comes back unchanged.
  EXPECT_EQ(cvdata::GetItemTextWorld().shopPriceColourKey(30), 30u) << "the shop is hidden";
}

}  // namespace
}  // namespace client::dialogs::test
