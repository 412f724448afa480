// The item mall's page cache and cart without the window: the page reply
// and its refusals, the six checks of an addition in order, the line cap,
// the stock bookkeeping, the 64-bit sums, a take-out never below none, the
// purchase text and the counted purchase's typed number.
#include "client/dialogs/items/item_mall_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "item_mall_pages.h"
#include "support/capture_appender.h"

namespace client::dialogs::mall_test {
namespace {

using Store = ItemMallStore;

TEST(ItemMallStoreTest, APageReplyFillsTheCacheOrLeavesItUntouched) {
  Store store;
  ASSERT_TRUE(store.storePage(makePage(2, 1, 80, {{.mallId = 5}, {.mallId = 6}})));
  // Pages run from 0 to 49, so a last page of 80 is stored as 49.
  EXPECT_EQ(store.lastPage(2), 49);  // capped
  EXPECT_EQ(store.category(), 2);
  EXPECT_EQ(store.page(), 1);
  // Goods are numbered through the category, ten to a page: the second good of page 1 is 1 * 10 +
  // 1 = 11. Index 12 was not filled, and index 1 belongs to page 0, which was not sent.
  ASSERT_TRUE(store.goodAt(2, 11));
  EXPECT_EQ(store.goodAt(2, 11)->mallId, 6u);
  EXPECT_FALSE(store.goodAt(2, 12));
  EXPECT_FALSE(store.goodAt(2, 1));
  EXPECT_EQ(store.findGood(6)->mallId, 6u);

  // Each page breaks one rule: category 12 is the first past 0 to 11, page 50 the first past 0 to
  // 49, and the third announces one byte more than it carries.
  cvgame::msg::MallPage outside = makePage(12, 0, 0, {{.mallId = 9}});
  cvgame::msg::MallPage farPage = makePage(0, 50, 0, {{.mallId = 9}});
  cvgame::msg::MallPage longer = makePage(2, 1, 3, {{.mallId = 9}});
  longer.dataLength += 1;
  for (const cvgame::msg::MallPage* page : {&outside, &farPage, &longer}) {
    orvix::test::CaptureAppender log;
    EXPECT_FALSE(store.storePage(*page));
    EXPECT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(store.goodAt(2, 11)->mallId, 6u);
    // The refused third page names 3 as its last page, so a store that took the header over before
    // checking the length would fail here.
    EXPECT_EQ(store.lastPage(2), 49);
    EXPECT_EQ(store.category(), 2);
    EXPECT_EQ(store.page(), 1);
    EXPECT_FALSE(store.findGood(9));
  }

  // A page without data empties it and its category.
  ASSERT_TRUE(store.storePage(makePage(2, 1, 3, {})));
  EXPECT_FALSE(store.hasPage(2, 1));
  // The reply still says 3, but a page without data resets the last page to -1.
  EXPECT_EQ(store.lastPage(2), -1);
  EXPECT_EQ(store.pageText(), "");
}

TEST(ItemMallStoreTest, ThePageTextCarriesATrailingBlank) {
  const struct {
    uint32_t page, lastPage;
    const char* text;
  } cases[] = {{0, 2, "1/3 "}, {2, 2, "3/3 "}, {0, 0, "1/1 "}};
  for (const auto& c : cases) {
    Store store;
    // The inner braces make one good with default values; with no goods at all the page would be
    // emptied and have no text. The text counts from one, so page 0 with last page 2 reads "1/3 ".
    ASSERT_TRUE(store.storePage(makePage(0, c.page, c.lastPage, {{}})));
    EXPECT_EQ(store.pageText(), c.text);
  }
}

// (good, count, balances, cart) → refusal or line.
TEST(ItemMallStoreTest, AnAdditionRunsItsChecksInOrder) {
  const uint32_t huge = 0xC0000000u;  // wraps into a negative 32-bit price
  // Several cases would fail more than one check, and the refusal shows which runs first:
  // conditions, then stock, then points. 0x40000000 * 4 is 2^32, which is 0 in 32 bits and would
  // look free. In the bonus cases two units cost 10 and give 2 back, so a balance of 8 is enough
  // and 7 is not.
  const struct {
    const char* what;
    MallGoodRow good;
    int32_t count;
    int32_t points, bonus;
    std::string condition;  // the use conditions' refusal
    std::string refusal;
    int32_t line;
  } cases[] = {
      {"fits", {.price = 10, .stock = 3}, 2, 100, 0, "", "", 7},
      {"a condition first",
       {.price = 10, .stock = 0},
       2,
       0,
       0,
       "STRING_NEED_SEX",
       "STRING_NEED_SEX",
       -1},
      {"stock short", {.price = 10, .stock = 1}, 2, 0, 0, "", "MALL_AMOUNT_NOT_ENOUGH", -1},
      {"unlimited stock", {.price = 10, .stock = -1}, 400, 4000, 0, "", "", 7},
      {"points short", {.price = 10}, 2, 19, 0, "", "MALL_POINT_NOT_ENOUGH", -1},
      {"points exact", {.price = 10}, 2, 20, 0, "", "", 7},
      {"a huge price", {.price = huge}, 1, 1000, 0, "", "MALL_POINT_NOT_ENOUGH", -1},
      {"a price times count past 32 bits",
       {.price = 0x40000000u},
       4,
       1000,
       0,
       "",
       "MALL_POINT_NOT_ENOUGH",
       -1},
      {"bonus short",
       {.price = 0, .bonusPrice = 5, .bonusGiven = 1},
       2,
       0,
       7,
       "",
       "MALL_BONUS_NOT_ENOUGH",
       -1},
      {"bonus exact", {.price = 0, .bonusPrice = 5, .bonusGiven = 1}, 2, 0, 8, "", "", 7},
      {"a huge bonus price",
       {.price = 0, .bonusPrice = huge},
       1,
       0,
       1000,
       "",
       "MALL_BONUS_NOT_ENOUGH",
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Store store;
    ASSERT_TRUE(store.storePage(makePage(0, 0, 0, {c.good})));
    store.setBalances(c.points, c.bonus);
    const Store::Added added =
        store.addToCart(0, 0, c.count, [&](const cvgame::msg::MallGood&) { return c.condition; });
    EXPECT_EQ(added.refusal, c.refusal);
    EXPECT_EQ(added.line, c.line);
    if (c.refusal == "MALL_AMOUNT_NOT_ENOUGH") EXPECT_EQ(added.refusalName, "Good");
    if (c.line >= 0) {
      EXPECT_EQ(store.line(c.line).quantity, c.count);
      EXPECT_EQ(store.pointsNeeded(), int64_t{c.good.price} * c.count);
      EXPECT_EQ(store.bonusNeeded(), int64_t{c.good.bonusPrice} * c.count);
    } else {
      // A refused addition must leave neither a sum nor a line behind.
      EXPECT_EQ(store.pointsNeeded(), 0);
      EXPECT_EQ(store.buyText(), "");
    }
  }
  Store empty;
  // No good at that place is reported through found, not through a refusal text.
  EXPECT_FALSE(empty.addToCart(0, 0, 1).found);
  // Mall id 0 marks a free line: such a good never takes one.
  Store zero;
  ASSERT_TRUE(zero.storePage(makePage(0, 0, 0, {{.mallId = 0, .price = 3}})));
  zero.setBalances(100, 0);
  orvix::test::CaptureAppender log;
  EXPECT_FALSE(zero.addToCart(0, 0, 2).found);
  EXPECT_EQ(log.messages().size(), 1u);
  EXPECT_EQ(zero.pointsNeeded(), 0);
  EXPECT_EQ(zero.line(7).quantity, 0);
}

TEST(ItemMallStoreTest, TheFiveHundredAndFirstUnitStaysOutAndIsNotCharged) {
  Store store;
  ASSERT_TRUE(store.storePage(makePage(0, 0, 0, {{.mallId = 12, .price = 2, .bonusGiven = 1}})));
  store.setBalances(100000, 0);
  EXPECT_EQ(store.addToCart(0, 0, 499).units, 499);
  // Two units are asked for, but the line holds at most 500, so one is taken. The sums count units
  // taken: 500 * 2 = 1000 points, not 1002.
  const Store::Added last = store.addToCart(0, 0, 2);
  EXPECT_EQ(last.units, 1);
  EXPECT_EQ(store.line(7).quantity, 500);
  EXPECT_EQ(store.pointsNeeded(), 1000);
  EXPECT_EQ(store.bonusGained(), 500);
  EXPECT_EQ(store.addToCart(0, 0, 1).units, 0);
  EXPECT_EQ(store.line(7).quantity, 500);
  EXPECT_EQ(store.pointsNeeded(), 1000);
}

TEST(ItemMallStoreTest, NewLinesFillFromSevenDownAndTheNinthGoodFindsTheCartFull) {
  std::vector<MallGoodRow> goods;
  for (uint32_t id = 1; id <= 9; ++id) goods.push_back({.mallId = id, .price = 1});
  Store store;
  ASSERT_TRUE(store.storePage(makePage(0, 0, 0, goods)));
  store.setBalances(100, 0);
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(store.addToCart(0, i, 1).line, 7 - i);
  EXPECT_EQ(store.addToCart(0, 8, 1).refusal, "MALL_CART_FULL");
  // The same good goes to its own line.
  EXPECT_EQ(store.addToCart(0, 3, 1).line, 4);
  EXPECT_EQ(store.line(4).quantity, 2);
  EXPECT_EQ(store.buyText(), "8,1;7,1;6,1;5,1;4,2;3,1;2,1;1,1;");
}

TEST(ItemMallStoreTest, StockFollowsTheCartAndATakeOutStopsAtNone) {
  Store store;
  ASSERT_TRUE(store.storePage(makePage(0, 0, 0, {{.mallId = 12, .price = 4, .stock = 3}})));
  store.setBalances(100, 0);
  EXPECT_EQ(store.addToCart(0, 0, 2).units, 2);
  EXPECT_EQ(store.goodAt(0, 0)->stock, 1);
  EXPECT_EQ(store.addToCart(0, 0, 2).refusal, "MALL_AMOUNT_NOT_ENOUGH");
  // Five out of a line of two takes two.
  const Store::Added out = store.addToCart(0, 0, -5);
  EXPECT_EQ(out.units, -2);
  EXPECT_TRUE(store.line(7).isFree());
  // The stock gets back the two units taken out, not the five asked for: 1 + 2 = 3.
  EXPECT_EQ(store.goodAt(0, 0)->stock, 3);
  EXPECT_EQ(store.pointsNeeded(), 0);
  EXPECT_EQ(store.buyText(), "");
  // A take-out of a good not in the cart leaves nothing behind.
  EXPECT_EQ(store.addToCart(0, 0, -1).units, 0);
  EXPECT_TRUE(store.line(7).isFree());
  EXPECT_EQ(store.goodAt(0, 0)->stock, 3);
}

TEST(ItemMallStoreTest, AStockAtTheEdgeOf32BitsStaysThere) {
  const struct {
    int32_t stock;
    int32_t count;
    int32_t after;
  } cases[] = {{INT32_MIN, 5, INT32_MIN}, {INT32_MAX, -3, INT32_MAX}, {-7, 2, -9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stock);
    Store store;
    ASSERT_TRUE(store.storePage(makePage(0, 0, 0, {{.mallId = 3, .price = 0, .stock = c.stock}})));
    // A take-out needs units in the cart, so they are added first. The price is 0, which lets the
    // addition pass without any balance being set.
    if (c.count < 0) store.addToCart(0, 0, -c.count);
    // The addition above lowered the stock, INT32_MAX to INT32_MAX - 3. Without this reset the
    // three returned units would only lead back to the edge and not try to pass it.
    store.setStock(0, 0, c.stock);
    store.addToCart(0, 0, c.count);
    EXPECT_EQ(store.goodAt(0, 0)->stock, c.after);
  }
}

TEST(ItemMallStoreTest, ClearingGivesTheUnitsBackToLimitedGoods) {
  Store store;
  ASSERT_TRUE(store.storePage(
      makePage(0, 0, 0, {{.mallId = 12, .price = 4, .stock = 3}, {.mallId = 13, .price = 1}})));
  store.setBalances(100, 0);
  store.addToCart(0, 0, 3);
  store.addToCart(0, 1, 7);
  EXPECT_EQ(store.goodAt(0, 0)->stock, 0);
  EXPECT_EQ(store.buyText(), "13,7;12,3;");
  const auto returned = store.clearCart();
  // One entry, for the good with limited stock. The unlimited one is not reported and its stock
  // stays -1.
  EXPECT_EQ(returned, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
  EXPECT_EQ(store.goodAt(0, 0)->stock, 3);
  EXPECT_EQ(store.goodAt(0, 1)->stock, -1);
  EXPECT_TRUE(store.nothingToPay());
  EXPECT_EQ(store.buyText(), "");
}

TEST(ItemMallStoreTest, TheCartsItemsAreSummedPerItemId) {
  Store store;
  ASSERT_TRUE(store.storePage(makePage(
      0, 0, 0,
      {{.mallId = 1, .contained = {{500, 2}, {600, 1}}}, {.mallId = 2, .contained = {{500, 3}}}})));
  store.setBalances(1000, 0);
  store.addToCart(0, 0, 2);
  store.addToCart(0, 1, 1);
  // Contained amounts are multiplied by the line's quantity and added across lines: 2 * 2 + 3 * 1
  // = 7 of item 500, and 1 * 2 = 2 of item 600.
  EXPECT_EQ(store.itemsBrought(), (std::map<uint32_t, int64_t>{{500, 7}, {600, 2}}));
}

TEST(ItemMallStoreTest, BonusGainedCountsTowardLaterChecksButNotTheRemainder) {
  Store store;
  ASSERT_TRUE(store.storePage(makePage(
      0, 0, 0,
      {{.mallId = 1, .price = 1, .bonusGiven = 10}, {.mallId = 2, .price = 0, .bonusPrice = 8}})));
  store.setBalances(10, 0);
  EXPECT_EQ(store.addToCart(0, 0, 1).refusal, "");
  // The bonus balance is 0, but the first good brings 10, which covers the 8 needed here.
  // bonusLeft() leaves that gain out and gives 0 - 8 = -8.
  EXPECT_EQ(store.addToCart(0, 1, 1).refusal, "");
  EXPECT_EQ(store.bonusLeft(), -8);
  EXPECT_EQ(store.pointsLeft(), 9);
}

TEST(ItemMallStoreTest, ACountedPurchaseTakesOneToTwenty) {
  const struct {
    const char* typed;
    std::optional<int32_t> count;
  } cases[] = {{"1", 1},           {"20", 20},           {"21", std::nullopt}, {"0", std::nullopt},
               {"", std::nullopt}, {"2a", std::nullopt}, {"-3", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The whole text has to be a number in range, so "2a" gives no count instead of 2.
    EXPECT_EQ(Store::readCount(c.typed), c.count);
  }
}

TEST(ItemMallStoreTest, FreeingThePagesKeepsTheCartsCopies) {
  Store store;
  ASSERT_TRUE(store.storePage(makePage(0, 0, 0, {{.mallId = 4, .description = "Shiny"}})));
  store.setBalances(100, 0);
  store.addToCart(0, 0, 1);
  store.freePages();
  EXPECT_FALSE(store.goodAt(0, 0));
  // The line holds its own copy of the good, so texts and the purchase string do not depend on the
  // cached page.
  EXPECT_EQ(store.line(7).good.description, "Shiny");
  EXPECT_EQ(store.buyText(), "4,1;");
}

}  // namespace
}  // namespace client::dialogs::mall_test
