#pragma once
// The headless NPC shop beside the headless inventory and equipment
// dialog: "npctrade.xml" with the template entry, the loading window, the
// page, buy, buy-back and repair controls; item types for goods (a stack
// of 99, a sword, a one-per-owner charm, an unsellable stone, a holy
// relic and an item without wear); formulas 15 and 26 as deterministic
// script stubs; the shop's ItemManager functions recording their calls;
// the goods-list store of the test; the HUD clock the test moves.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../equip_fixture.h"
#include "client/data/goods_list.h"
#include "client/data/item_texts.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_trade_npc.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/npc_messages.h"
#include "client/hud/common/timed_dialogs.h"
#include "inventory_fixture.h"

namespace client::dialogs::test {

inline constexpr uint32_t kArrows = 2101;   // stackable, 99 to a stack, sells for 7
inline constexpr uint32_t kBlade = 2102;    // equipment, endurance 100, price 400
inline constexpr uint32_t kCharm = 2103;    // one per owner
inline constexpr uint32_t kStone = 2104;    // never sold to an NPC
inline constexpr uint32_t kRelic = 2105;    // holy: no repairable kind
inline constexpr uint32_t kRing = 2106;     // equipment without wear
inline constexpr uint32_t kAnvil = 2107;    // equipment never repaired
inline constexpr uint32_t kDearGem = 2108;  // stackable, sells for 0xFFFFFFFF

inline std::string ShopLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "npctrade", {300, 20, 330, 440}, {}, "", "default"};
  window.children.push_back({"label", "npctrade.statictext.title", {10, 4, 200, 18}});
  LayoutControl entry{"window", "npctrade.window.templete", {10, 30, 150, 60}};
  entry.children.push_back({"cell", "npctrade.cell.item.templete", {4, 4, 36, 36}});
  entry.children.push_back({"label", "npctrade.label.item.templete", {44, 4, 100, 16}});
  entry.children.push_back({"label", "npctrade.label.condition.templete", {44, 20, 100, 16}});
  entry.children.push_back({"editlog", "npctrade.editlog.gold.templete", {44, 36, 100, 18}});
  entry.children.push_back({"label", "npctrade.label.cover.templete", {0, 0, 150, 60}});
  LayoutControl prices{"window", "npctrade.window.price.templete", {44, 36, 100, 18}};
  for (int i = 1; i <= 4; ++i) {
    prices.children.push_back(
        {"cell", "npctrade.cell.price.templete." + std::to_string(i), {(i - 1) * 25, 0, 12, 12}});
    prices.children.push_back({"label",
                               "npctrade.label.price.templete." + std::to_string(i),
                               {(i - 1) * 25 + 12, 0, 12, 12}});
  }
  entry.children.push_back(prices);
  window.children.push_back(entry);
  window.children.push_back({"window", "npctrade.window.loading", {60, 150, 200, 60}});
  window.children.push_back({"cell", "npctrade.cell.restore", {10, 340, 36, 36}});
  window.children.push_back({"button", "npctrade.button.buy", {60, 340, 60, 24}});
  window.children.push_back({"button", "npctrade.button.restore", {130, 340, 60, 24}});
  window.children.push_back({"button", "npctrade.button.prepage", {10, 400, 40, 24}});
  window.children.push_back({"label", "npctrade.button.pages", {60, 400, 60, 24}});
  window.children.push_back({"button", "npctrade.button.nextpage", {130, 400, 40, 24}});
  window.children.push_back({"button", "npctrade.button.fix", {200, 400, 50, 24}});
  window.children.push_back({"button", "npctrade.button.allfix", {260, 400, 50, 24}});
  return orvix::test::WriteAttributeLayout({window});
}

// The shop's ItemManager functions and the formulas: the repair price is
// (maximum - endurance) x rate x price / 1000 + 0.75, the sale value of
// equipment its price.
inline constexpr const char* kShopScripts = R"(
ItemManager.setLastSellItem = function(slot) table.insert(calls, "lastSell " .. slot) end
ItemManager.clearLastSellItem = function() table.insert(calls, "clearLastSell") end
ItemManager.setTradeLastItemEnchantPrompt = function() table.insert(calls, "lastPrompt") end
ItemManager.checkNeedShowEnsure = function(id, slot) return ensureAnswer end
formula_fix_price = function(e, m, r, p)
  if fixPriceAnswer ~= nil then return fixPriceAnswer end
  return (m - e) * r * p / 1000 + 0.75
end
formula_price_sold_to_npc = function(p, e, m) return p end
)";

// A request's bytes as its record encodes them.
template <class Message>
std::vector<uint8_t> ShopBytes(const Message& message) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(message, bytes);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

class ShopTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    writeLayout("npctrade.xml", ShopLayout());
    writeLayout("equip.xml", EquipLayout());
    std::vector<cvdata::test::TestItem> types = InventoryItemTable();
    auto type = [&](uint32_t id, uint32_t bits, uint16_t count, uint32_t flags, uint32_t npcPrice) {
      cvdata::test::TestItem item = cvdata::test::ItemOfKind(id, bits, count);
      item.icon = 3;
      item.flags = flags;
      item.npcPrice = npcPrice;
      item.price = 400;
      types.push_back(item);
    };
    type(kArrows, 0x1000, 99, 0x4, 7);
    type(kBlade, 0x1, 100, 0x4, 50);
    type(kCharm, 0x0, 1, 0x2 | 0x4, 5);
    type(kStone, 0x1000, 20, 0x4, 0);
    type(kRelic, 0x1000000, 100, 0x4, 5);
    type(kRing, 0x400, 65535, 0x4, 5);
    type(kAnvil, 0x1, 100, 0x800 | 0x4, 5);
    type(kDearGem, 0x1000, 99, 0x4, 0xFFFFFFFF);
    writeData("item.bin", cvdata::test::itemBin(types));
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    runScript(kShopScripts);
    FillNpcShopNeighbours(true);
    client::hud::SetHudClock([this] { return clockMs; });
    log_.clear();
  }

  void TearDown() override {
    runScript(
        "formula_fix_price = nil formula_price_sold_to_npc = nil ensureAnswer = nil "
        "fixPriceAnswer = nil");
    client::hud::SetHudClock(nullptr);
    FillNpcShopNeighbours(false);
    CDlgTradeNPC::destroy();
    CDlgEquip::destroy();
    InventoryTest::TearDown();
  }

  void adjustServices(cvgame::world::GameServices& services) override {
    services.goodsLists = &lists_;
  }

  // A list of count goods of the item; goods from known on carry data and
  // the stock given (-1 unlimited), their index their place.
  cvdata::GoodsList& list(uint32_t listId, int32_t count, uint32_t item, int32_t stock = -1,
                          int32_t unknownFrom = INT32_MAX) {
    cvdata::GoodsList& goods = lists_.getList(listId);
    goods.resize(static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      if (i >= unknownFrom) continue;
      uint8_t record[cvdata::ClientGoods::kRecordBytes] = {};
      record[0] = static_cast<uint8_t>(item);
      record[1] = static_cast<uint8_t>(item >> 8);
      goods.getGoods(i)->setGoodsData(record);
      goods.getGoods(i)->setSlot(i);
      goods.getGoods(i)->setStock(stock);
    }
    return goods;
  }
  // The shop shown on the list, its requests forgotten.
  CDlgTradeNPC& openShop(uint32_t listId) {
    CDlgTradeNPC& shop = *CDlgTradeNPC::Instance();
    shop.setGoodsListId(listId);
    shop.setRepairRate(100);
    shop.openAsRepairShop();
    connection_.requests.clear();
    log_.clear();
    return shop;
  }
  // The inventory with the records at their slots.
  CDlgItem& stocked(std::vector<zephrin::Item> records, int32_t room = 0) {
    CDlgItem& items = inventory(room);
    for (const zephrin::Item& item : records) *items.GetInvItem(item.cSlot) = item;
    connection_.requests.clear();
    return items;
  }
  // The equipment records at their indexes, and the user's money.
  CDlgEquip& worn(std::vector<std::pair<uint8_t, zephrin::Item>> records, int32_t money = 0) {
    CDlgEquip& equip = *CDlgEquip::Instance();
    for (auto& [index, item] : records) *equip.getEquipItem(index) = item;
    equip.getUserProperty()->dwGold = money;
    return equip;
  }
  static zephrin::Item damaged(uint32_t id, uint16_t endurance, uint16_t maximum) {
    zephrin::Item item;
    item.nID = id;
    item.wCountOrEndure = endurance;
    item.wCurrEndureMax = maximum;
    return item;
  }
  int32_t send(orvix::engine::CDlgBase& dialog, uint32_t type, orvix::engine::Widget* widget,
               uint32_t data1 = 0) {
    orvix::engine::GUIEvent record = event(type, widget, data1, 0);
    return dialog.ProcessMsg(&record);
  }

  uint32_t clockMs = 1000;
  cvdata::GoodsListManager lists_;
};

}  // namespace client::dialogs::test
