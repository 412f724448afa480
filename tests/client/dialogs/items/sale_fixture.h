#pragma once
// The headless consignment sale beside the headless inventory: an item
// table with one type for each category's type word (and two more names
// for the name order and the filter), two other players in view with
// their database ids, the sale list emptied before and after each test,
// and offers made as the list keeps them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "client/data/item_writer.h"
#include "client/dialogs/items/dlg_sale.h"
#include "client/dialogs/items/dlg_sale_packet.h"
#include "client/dialogs/items/item_sale_list.h"
#include "client/game/messages/inventory_messages.h"
#include "inventory_fixture.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/codepage.h"
#include "sale_layout.h"
#include "zephrin/item.h"

namespace client::dialogs::test {

// One type per category word: category 0 (512 and 1024), 1, 2, 3, 4, 6.
inline constexpr uint32_t kSaleBlade = 2001;   // 512, "Blade"
inline constexpr uint32_t kSaleSpear = 2002;   // 1024, "Spear"
inline constexpr uint32_t kSaleHelm = 2003;    // 1, "Helm"
inline constexpr uint32_t kSaleGem = 2004;     // 4096, "Gem", 20 to a stack
inline constexpr uint32_t kSaleScroll = 2005;  // 16384, "Scroll"
inline constexpr uint32_t kSaleEgg = 2006;     // 131072, "Egg"
inline constexpr uint32_t kSaleOdd = 2007;     // 3, "Odd"
inline constexpr uint32_t kSaleBladed = 2008;  // 512, "Bladed"
inline constexpr uint32_t kSaleAxe = 2009;     // 512, "Axe"
inline constexpr uint32_t kSaleUnknown = 2999;

// The sellers in view.
inline constexpr orvix::kernel::bxMPID kSellerA{51, 1};
inline constexpr orvix::kernel::bxMPID kSellerB{52, 1};
inline constexpr uint32_t kSellerADb = 7001;
inline constexpr uint32_t kSellerBDb = 7002;

inline std::vector<cvdata::test::TestItem> SaleItemTable() {
  std::vector<cvdata::test::TestItem> table = InventoryItemTable();
  auto type = [&table](uint32_t id, uint32_t word, uint16_t count, const char* name) {
    cvdata::test::TestItem item = cvdata::test::ItemOfKind(id, word, count);
    item.name = name;
    item.icon = static_cast<uint16_t>(id - 2000);
    table.push_back(item);
  };
  type(kSaleBlade, 512, 100, "Blade");
  type(kSaleSpear, 1024, 100, "Spear");
  type(kSaleHelm, 1, 100, "Helm");
  type(kSaleGem, 4096, 20, "Gem");
  type(kSaleScroll, 16384, 1, "Scroll");
  type(kSaleEgg, 131072, 1, "Egg");
  type(kSaleOdd, 3, 1, "Odd");
  type(kSaleBladed, 512, 100, "Bladed");
  type(kSaleAxe, 512, 100, "Axe");
  return table;
}

// A sale entry as the messages carry it: the compact record, then the
// price.
inline std::vector<uint8_t> SaleEntryBytes(const zephrin::Item& item, uint32_t price) {
  zephrin::CompactItem compact{};
  const int32_t length = item.encode(compact, false);
  std::vector<uint8_t> bytes(compact.begin(), compact.begin() + length);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(price >> shift));
  return bytes;
}

class SaleListTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    writeLayout("Sale.xml", SaleLayout());
    writeLayout("SalePacket.xml", SalePacketLayout());
    const char* zone = std::getenv("TZ");
    savedZone_ = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
    setenv("TZ", "UTC", 1);
    tzset();
    // The dialogs' own texts are UTF-8, the running client's code page.
    savedCodePage_ = orvix::kernel::GetInternalCodePage();
    orvix::kernel::SetInternalCodePage(65001);
    writeData("item.bin", cvdata::test::itemBin(SaleItemTable()));
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    sellerA_ = new cvgame::world::test::NotedPlayer(recorder_, "Anna", kSellerA);
    sellerA_->DBID = kSellerADb;
    game_->addPlayer(sellerA_);
    sellerB_ = new cvgame::world::test::NotedPlayer(recorder_, "Bert", kSellerB);
    sellerB_->DBID = kSellerBDb;
    game_->addPlayer(sellerB_);
    list().restart();
  }
  void TearDown() override {
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CDlgMgr::instance().destroyDialog(orvix::engine::CMsgBox::openBoxes().back());
    CDlgSale::destroy();
    CDlgSalePacket::destroy();
    if (savedZone_)
      setenv("TZ", savedZone_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    orvix::kernel::SetInternalCodePage(savedCodePage_);
    list().restart();
    list().setTouchedListener(nullptr);
    InventoryTest::TearDown();
  }

  static ItemSaleClient& list() { return ItemSaleClient::instance(); }
  static ItemSaleRecord offer(uint32_t seller, uint32_t slot, uint32_t itemId, uint32_t price,
                              int64_t time = 1000) {
    ItemSaleRecord record;
    record.sellerId = seller;
    record.slot = slot;
    record.itemId = itemId;
    record.price = price;
    record.recordTime = time;
    record.count = 1;
    record.setSellerName("seller" + std::to_string(seller));
    return record;
  }
  // The keys of a category's current view from its cursor on.
  static std::vector<uint64_t> viewKeys(int32_t category) {
    std::vector<uint64_t> keys;
    OneTypeItemSaleMap& one = list().category(category);
    for (int32_t row = 0; one.rowEntry(row) != nullptr; ++row)
      keys.push_back(one.rowEntry(row)->record.key());
    return keys;
  }
  static uint64_t key(uint32_t seller, uint32_t slot) { return (uint64_t{seller} << 32) | slot; }

  // The first open message box's text, "" without one.
  static std::string boxText() {
    const auto& boxes = orvix::engine::CMsgBox::openBoxes();
    if (boxes.empty()) return std::string();
    return orvix::engine::WideToInternal(boxes.front()->text().c_str());
  }
  static size_t openBoxes() { return orvix::engine::CMsgBox::openBoxes().size(); }
  static void pressOk() {
    const auto& boxes = orvix::engine::CMsgBox::openBoxes();
    ASSERT_FALSE(boxes.empty());
    boxes.front()->onOk();
  }
  static std::string caption(orvix::engine::Widget* widget) {
    if (widget == nullptr) return "(none)";
    widget->prepareCaption();
    return widget->getCaption();
  }
  static std::array<int32_t, 4> textColour(orvix::engine::Widget* widget) {
    std::array<int32_t, 4> rgba{-1, -1, -1, -1};
    if (widget != nullptr) widget->getTextColorSlot(0, rgba.data());
    return rgba;
  }
  void setGold(int32_t gold) { game_->userRecord()->dwGold = gold; }
  std::vector<std::vector<uint8_t>> sent() const { return requests(); }

  std::optional<std::string> savedZone_;
  int savedCodePage_ = 0;
  cvgame::world::test::NotedPlayer* sellerA_ = nullptr;
  cvgame::world::test::NotedPlayer* sellerB_ = nullptr;
};

}  // namespace client::dialogs::test
