// The consignment sale list: categories by type word, both sorted views
// with the byte filter and their orders, page counts and cursors, the
// replacement shown only after a sort, the 1000-entry limit with the
// history's copies counted, sellers' slot moves, the records of other
// players' offers and the seller name cut at a character boundary.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sale_fixture.h"
#include "zephrin/item.h"

namespace client::dialogs::test {
namespace {

using Map = OneTypeItemSaleMap;

// The word is not read bit by bit: Odd's word 3 contains Helm's bit 1 and still falls into
// category 6. An id the table lacks gives -1 with one log line, and add() refuses such an offer.
TEST_F(SaleListTest, CategoriesFollowTheTypeWord) {
  struct Case {
    uint32_t itemId;
    int32_t category;
  } cases[] = {
      {kSaleBlade, 0}, {kSaleSpear, 0}, {kSaleHelm, 1}, {kSaleGem, 2},      {kSaleScroll, 3},
      {kSaleEgg, 4},   {kSaleOdd, 6},   {kSword, 1},    {kSaleUnknown, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ItemSaleClient::getType(c.itemId), c.category) << c.itemId;
  EXPECT_EQ(logLines("[ItemSaleClient::getType]: 找不到ID为2999的item"), 1);
  EXPECT_FALSE(list().add(offer(1, 0, kSaleUnknown, 5)));
  EXPECT_EQ(list().totalEntries(), 0u);
}

// By price the dearest comes first and equal prices go by rising key, with the seller in the key's
// high half and the slot in the low: 80 leads, then the 50s as (3,1), (3,4), (9,1). Names rise, so
// Blade stands before Bladed, but equal names go by falling key, (9,0) before (3,1). A filter that
// matches nothing still leaves one page.
TEST_F(SaleListTest, ViewsOrderPagesAndFilterAsGiven) {
  struct Offer {
    uint32_t seller, slot, itemId, price;
  };
  struct Case {
    const char* name;
    std::vector<Offer> offers;
    int32_t sortType;
    std::string filter;
    std::vector<uint64_t> order;
    int32_t pages;
  } cases[] = {
      {"empty", {}, Map::kByName, "", {}, 1},
      {"equal prices keep key order",
       {{9, 1, kSaleBlade, 50}, {3, 4, kSaleAxe, 50}, {3, 2, kSaleSpear, 80}, {3, 1, kSaleAxe, 50}},
       Map::kByPrice,
       "",
       {key(3, 2), key(3, 1), key(3, 4), key(9, 1)},
       1},
      {"equal names put the higher key first; a prefix comes first",
       {{3, 1, kSaleBlade, 1}, {9, 0, kSaleBlade, 1}, {5, 5, kSaleBladed, 1}, {4, 0, kSaleAxe, 1}},
       Map::kByName,
       "",
       {key(4, 0), key(9, 0), key(3, 1), key(5, 5)},
       1},
      {"the filter keeps names holding its bytes",
       {{3, 1, kSaleBlade, 1}, {5, 5, kSaleBladed, 2}, {4, 0, kSaleAxe, 3}},
       Map::kByPrice,
       "lade",
       {key(5, 5), key(3, 1)},
       1},
      {"the filter is case as stored",
       {{3, 1, kSaleBlade, 1}, {4, 0, kSaleAxe, 3}},
       Map::kByName,
       "blade",
       {},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list().clearAll();
    for (const Offer& o : c.offers)
      ASSERT_TRUE(list().add(offer(o.seller, o.slot, o.itemId, o.price)));
    list().sort(0, c.sortType, c.filter);
    EXPECT_EQ(viewKeys(0), c.order);
    EXPECT_EQ(list().category(0).sortedMapSize(), c.pages);
    EXPECT_EQ(list().category(0).getFilter(), c.filter);
  }
}

// Only the low 32 bits of the time count. Seller 2's time of 2^32 + 50 is compared as 50 and comes
// last, though as a 64-bit number it is the latest of the three.
TEST_F(SaleListTest, TheTimeViewSortsByTheLowWordOfTheRecordTimeLatestFirst) {
  list().add(offer(1, 0, kSaleBlade, 1, 100));
  list().add(offer(2, 0, kSaleBlade, 1, (int64_t{1} << 32) + 50));
  list().add(offer(3, 0, kSaleBlade, 1, 300));
  list().sort(0, Map::kByTime, "");
  EXPECT_EQ(viewKeys(0), (std::vector<uint64_t>{key(3, 0), key(1, 0), key(2, 0)}));
}

// Seven rows make a page and a partly filled page counts: 8 entries give 2 pages, 15 give 3, and
// an empty view still gives 1. The falling prices, 100 - i, make the price order equal the slot
// order, so rows can be read off as slots.
TEST_F(SaleListTest, PageCountsAndCursors) {
  struct Case {
    int32_t entries;
    int32_t pages;
  } cases[] = {{0, 1}, {1, 1}, {7, 1}, {8, 2}, {14, 2}, {15, 3}};
  for (const Case& c : cases) {
    list().clearAll();
    for (int32_t i = 0; i < c.entries; ++i) list().add(offer(1, i, kSaleBlade, 100 - i));
    list().sort(0, Map::kByPrice, "");
    EXPECT_EQ(list().category(0).sortedMapSize(), c.pages) << c.entries;
  }
  list().clearAll();
  for (int32_t i = 0; i < 10; ++i) list().add(offer(1, i, kSaleBlade, 100 - i));
  list().sort(0, Map::kByPrice, "");
  Map& one = list().category(0);
  // Pages count from 1, so page 2 starts at row 7 and shows the last three of ten.
  one.seekPage(2);
  EXPECT_EQ(viewKeys(0), (std::vector<uint64_t>{key(1, 7), key(1, 8), key(1, 9)}));
  // Stepping moves the cursor by seven rows and stops at the ends: 7 goes to 10 instead of 14,
  // where no row is left to show. Going back gives 3, which is not a page start, and then 0
  // instead of -4.
  one.nextPage();
  EXPECT_EQ(one.cursor(Map::kByPrice), 10u);
  EXPECT_TRUE(viewKeys(0).empty());
  one.prevPage();
  EXPECT_EQ(one.cursor(Map::kByPrice), 3u);
  one.prevPage();
  EXPECT_EQ(one.cursor(Map::kByPrice), 0u);
  for (int32_t page : {0, -3}) {
    one.seekPage(page);
    EXPECT_EQ(one.cursor(Map::kByPrice), 0u) << page;
  }
  // Seeking past the end lands on the start of the last page, row 7, unlike nextPage(), which can
  // run to the end of the view.
  one.seekPage(99);
  EXPECT_EQ(one.cursor(Map::kByPrice), 7u);
  // The name view has its own cursor.
  EXPECT_EQ(one.cursor(Map::kByName), 0u);
}

TEST_F(SaleListTest, AnUnsortedOrInvalidSortLogsAndKeepsTheViews) {
  list().add(offer(1, 0, kSaleBlade, 5));
  Map& one = list().category(0);
  // A restarted list holds sort type 3, which the size query reports as invalid while still
  // answering one page. The check depends on the restart() in SetUp.
  EXPECT_EQ(one.sortedMapSize(), 1);
  EXPECT_EQ(logLines("[OneTypeItemSaleMap::sortedMapSize]: 排序类型_Sort=3无效"), 1);
  one.sort(Map::kByPrice, "");
  // An invalid type leaves the sort type and the built view alone but still stores the filter. The
  // row stays although Blade holds no x, because the filter acts only when a view is built.
  one.sort(9, "x");
  EXPECT_EQ(logLines("[OneTypeItemSaleMap::sort]: sortType = 9非法,应该在0到3之间"), 1);
  EXPECT_EQ(one.sortType(), Map::kByPrice);
  EXPECT_EQ(one.getFilter(), "x");
  EXPECT_EQ(viewKeys(0), std::vector<uint64_t>{key(1, 0)});
}

TEST_F(SaleListTest, AReplacedOfferShowsAfterTheNextSort) {
  list().add(offer(1, 0, kSaleBlade, 5));
  list().sort(0, Map::kByPrice, "");
  EXPECT_FALSE(list().category(0).stale(Map::kByPrice));
  // The same seller and slot give the same key, and Axe and Blade share category 0, so this
  // replaces the entry within one map. The built view goes on showing its old row, price 5, and is
  // only marked stale.
  list().add(offer(1, 0, kSaleAxe, 9));
  Map& one = list().category(0);
  EXPECT_EQ(one.entries().size(), 1u);
  EXPECT_TRUE(one.stale(Map::kByPrice));
  EXPECT_TRUE(one.stale(Map::kByName));
  EXPECT_EQ(one.rowEntry(0)->record.price, 5u);
  one.sort(Map::kByPrice, "");
  EXPECT_EQ(one.rowEntry(0)->record.price, 9u);
  EXPECT_EQ(one.rowEntry(0)->record.itemId, kSaleAxe);
}

TEST_F(SaleListTest, TheThousandthEntryIsTakenAndTheNextRefused) {
  // Eight slots to a seller give each offer its own key: 998 becomes seller 124, slot 6. The
  // offers alternate between two categories and the thousandth goes to a third, so the limit
  // covers the whole list and not one category.
  for (uint32_t i = 0; i < 999; ++i)
    ASSERT_TRUE(list().add(offer(i / 8, i % 8, i % 2 ? kSaleBlade : kSaleOdd, 1)));
  EXPECT_TRUE(list().add(offer(500, 0, kSaleHelm, 1)));
  EXPECT_EQ(list().totalEntries(), 1000u);
  EXPECT_FALSE(list().add(offer(500, 1, kSaleHelm, 1)));
  // A replacement at the limit is refused too: the count comes first.
  EXPECT_FALSE(list().add(offer(500, 0, kSaleHelm, 2)));
  EXPECT_EQ(list().totalEntries(), 1000u);
}

TEST_F(SaleListTest, TheHistoryCountsAndItsOldestEntryMakesRoom) {
  for (uint32_t i = 0; i < 997; ++i) ASSERT_TRUE(list().add(offer(i / 8, i % 8, kSaleBlade, 1)));
  ASSERT_TRUE(list().addHistory(offer(900, 1, kSaleBlade, 1, 500)));
  // The oldest by record time is neither the first one added nor the one with the lowest key, so
  // only a comparison of times picks it.
  ASSERT_TRUE(list().addHistory(offer(900, 2, kSaleBlade, 1, 400)));
  ASSERT_TRUE(list().addHistory(offer(900, 3, kSaleBlade, 1, 600)));
  EXPECT_EQ(list().totalEntries(), 1000u);
  EXPECT_FALSE(list().add(offer(901, 0, kSaleBlade, 1)));
  // At the limit the oldest history entry (time 400) goes.
  EXPECT_TRUE(list().addHistory(offer(902, 0, kSaleBlade, 1, 700)));
  EXPECT_EQ(list().totalEntries(), 1000u);
  const auto& history = list().category(ItemSaleClient::kHistory).entries();
  EXPECT_EQ(history.count(key(900, 2)), 0u);
  EXPECT_EQ(history.count(key(902, 0)), 1u);
  // A copy under a key the history holds replaces it without dropping any.
  EXPECT_TRUE(list().addHistory(offer(900, 1, kSaleBlade, 3, 800)));
  EXPECT_EQ(history.size(), 3u);
  // Full without a history: the copy is not kept.
  list().clearAll();
  for (uint32_t i = 0; i < 1000; ++i) ASSERT_TRUE(list().add(offer(i / 8, i % 8, kSaleBlade, 1)));
  EXPECT_FALSE(list().addHistory(offer(902, 0, kSaleBlade, 1)));
  EXPECT_EQ(list().totalEntries(), 1000u);
}

TEST_F(SaleListTest, SellerSlotMovesMoveOrExchangeEntriesWithinTheirCategories) {
  struct Case {
    const char* name;
    uint32_t a, b;
    // The item at slots 1, 2 and 3 afterwards (0: none) and their
    // categories.
    uint32_t at1, at2, at3;
  } cases[] = {
      {"an entry moves to an empty slot", 1, 3, 0, kSaleHelm, kSaleBlade},
      {"two entries exchange", 1, 2, kSaleHelm, kSaleBlade, 0},
      {"two empty slots change nothing", 3, 4, kSaleBlade, kSaleHelm, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list().clearAll();
    list().add(offer(kSellerADb, 1, kSaleBlade, 5));
    list().add(offer(kSellerADb, 2, kSaleHelm, 6));
    list().add(offer(kSellerBDb, 1, kSaleBlade, 7));
    list().swapSellerSlots(kSellerADb, c.a, c.b);
    // Stops at the first hit in the ordinary categories. It also checks that the slot inside the
    // record changed along with the key and that the entry still lies in its item's category:
    // after the exchange Helm has slot 1 but stays in category 1.
    auto itemAt = [](uint32_t slot) -> uint32_t {
      for (int32_t cat = 0; cat < ItemSaleClient::kHistory; ++cat) {
        const auto& entries = list().category(cat).entries();
        auto at = entries.find(key(kSellerADb, slot));
        if (at == entries.end()) continue;
        EXPECT_EQ(at->second.slot, slot);
        EXPECT_EQ(cat, ItemSaleClient::getType(at->second.itemId));
        return at->second.itemId;
      }
      return 0;
    };
    EXPECT_EQ(itemAt(1), c.at1);
    EXPECT_EQ(itemAt(2), c.at2);
    EXPECT_EQ(itemAt(3), c.at3);
    EXPECT_EQ(list().category(0).entries().count(key(kSellerBDb, 1)), 1u);
  }
}

TEST_F(SaleListTest, AnOfferOfAKnownPlayerBecomesARecord) {
  zephrin::Item item = record(kSaleGem, 4, 12);
  item.wCurrEndureMax = 33;
  ItemSaleRecord made;
  // The seller is looked up by MPID, but the record keeps the player's database id, 7001 and not
  // 51, and the list's keys are built from that id. With no such player in view, init() returns
  // false and leaves the record as it was.
  ASSERT_TRUE(ItemSaleClient::init(made, item, 250, kSellerA));
  EXPECT_EQ(made.itemId, kSaleGem);
  EXPECT_EQ(made.slot, 4u);
  EXPECT_EQ(made.count, 12);
  EXPECT_EQ(made.enduranceMax, 33);
  EXPECT_EQ(made.price, 250u);
  EXPECT_EQ(made.sellerId, kSellerADb);
  EXPECT_EQ(made.state, ItemSaleRecord::kOffered);
  EXPECT_STREQ(made.sellerName, "Anna");
  EXPECT_GT(made.recordTime, 0);
  ItemSaleRecord untouched;
  EXPECT_FALSE(ItemSaleClient::init(untouched, item, 250, {99, 1}));
  EXPECT_EQ(logLines("[ItemSaleClient::init]: 找不到MPID为99的CClientCharPlayer"), 1);
  EXPECT_EQ(untouched.itemId, 0u);
}

// At most 35 bytes are kept, and a character that would cross that limit is dropped whole. 34
// letters and a three-byte character need 37 bytes, so only the letters stay; 32 letters and the
// character fill 35 exactly, and just the b goes.
TEST(SaleSellerNameTest, IsCutToItsFieldAtACharacterBoundary) {
  const std::string han = "\xE5\x90\x8D";  // three bytes
  struct Case {
    std::string name;
    std::string kept;
  } cases[] = {
      {"Anna", "Anna"},
      {std::string(35, 'a'), std::string(35, 'a')},
      {std::string(40, 'a'), std::string(35, 'a')},
      // 11 characters fill 33 bytes; the 12th would end at byte 36.
      {[&] {
         std::string s;
         for (int i = 0; i < 12; ++i) s += han;
         return s;
       }(),
       [&] {
         std::string s;
         for (int i = 0; i < 11; ++i) s += han;
         return s;
       }()},
      {std::string(34, 'a') + han, std::string(34, 'a')},
      {std::string(32, 'a') + han + "b", std::string(32, 'a') + han},
  };
  for (const Case& c : cases) {
    ItemSaleRecord record;
    record.setSellerName(c.name);
    EXPECT_EQ(std::string(record.sellerName), c.kept) << c.name;
    EXPECT_EQ(record.sellerName[ItemSaleRecord::kSellerNameBytes - 1], 0);
  }
}

}  // namespace
}  // namespace client::dialogs::test
