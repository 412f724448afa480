// The goods lists of the NPC shops on a store of the test's own: lists made
// on first use and found again, entries past either end, resizing down and
// up, and the stock test of an entry.
#include "client/data/goods_list.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace cvdata {
namespace {

TEST(GoodsListTest, AListIsMadeEmptyOnceAndFoundAgain) {
  GoodsListManager store;
  EXPECT_FALSE(store.hasList(7));
  GoodsList& first = store.getList(7);
  EXPECT_EQ(first.count(), 0);
  first.resize(2);
  EXPECT_EQ(&store.getList(7), &first);
  // Lists before and after it leave it where it is.
  store.getList(3).resize(1);
  store.getList(9);
  EXPECT_EQ(&store.getList(7), &first);
  EXPECT_EQ(store.getList(7).count(), 2);
  EXPECT_EQ(store.getList(3).count(), 1);
}

TEST(GoodsListTest, EntriesOutsideTheListAreNull) {
  GoodsList list;
  EXPECT_EQ(list.getGoods(0), nullptr);
  list.resize(4);
  EXPECT_EQ(list.getGoods(-1), nullptr);
  EXPECT_EQ(list.getGoods(4), nullptr);
  ASSERT_NE(list.getGoods(3), nullptr);
  EXPECT_EQ(list.getGoods(3), list.getGoods(0) + 3);
}

// 5 -> 3 keeps the first three as they were; 3 -> 6 adds three default
// entries after them.
TEST(GoodsListTest, ResizingKeepsTheEntriesThatStayAndAddsDefaultOnes) {
  GoodsList list;
  list.resize(5);
  for (int32_t i = 0; i < 5; ++i) {
    list.getGoods(i)->setStock(10 + i);
    list.getGoods(i)->setSlot(i);
  }
  list.resize(3);
  ASSERT_EQ(list.count(), 3);
  list.resize(6);
  ASSERT_EQ(list.count(), 6);
  for (int32_t i = 0; i < 6; ++i) {
    const ClientGoods& entry = *list.getGoods(i);
    const bool kept = i < 3;
    EXPECT_EQ(entry.getStock(), kept ? 10 + i : -1) << i;
    EXPECT_EQ(entry.getSlot(), kept ? i : -1) << i;
    EXPECT_EQ(entry.goodsId(), 0u) << i;
    EXPECT_EQ(entry.unused(), 0xFF) << i;
  }
}

TEST(GoodsListTest, CheckCountTakesANegativeStockAsUnlimited) {
  struct Case {
    int32_t stock;
    int32_t count;
    bool enough;
  } cases[] = {
      {-1, 0, true}, {-1, 1, true}, {-1, 1000000, true}, {0, 0, true},  {0, 1, false},
      {5, 4, true},  {5, 5, true},  {5, 6, false},       {5, -1, true},
  };
  for (const Case& c : cases) {
    ClientGoods entry;
    entry.setStock(c.stock);
    EXPECT_EQ(entry.checkCount(c.count), c.enough) << c.stock << " " << c.count;
  }
}

}  // namespace
}  // namespace cvdata
