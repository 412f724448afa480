#pragma once
// The headless consignment sale beside the headless inventory: an item
// table with one type for each category's type word (and two more names
// for the name order and the filter), two other players in view with
// their database ids, the sale list emptied before and after each test,
// and offers made as the list keeps them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/data/item_writer.h"
#include "client/dialogs/items/item_sale_list.h"
#include "inventory_fixture.h"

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

class SaleListTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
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

  cvgame::world::test::NotedPlayer* sellerA_ = nullptr;
  cvgame::world::test::NotedPlayer* sellerB_ = nullptr;
};

}  // namespace client::dialogs::test
