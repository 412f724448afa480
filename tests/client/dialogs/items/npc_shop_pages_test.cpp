// The NPC shop's pages: the page count, the entries a page shows on the
// two-column grid, request 1397 or none by the goods' data and stock, the
// wait for an asked page (with its end after 10 s on the HUD clock), the
// page buttons and the selection.
#include <gtest/gtest.h>

#include <vector>

#include "npc_shop_fixture.h"

namespace client::dialogs::test {
namespace {

namespace msg = cvgame::msg;
using Bytes = std::vector<uint8_t>;

Bytes pageBytes(uint32_t listId, uint8_t first, uint8_t flag) {
  return ShopBytes(msg::NpcGoodsPage{.listId = listId, .first = first, .count = 10, .flag = flag});
}

TEST_F(ShopTest, PagesOfAListAndTheRequestOfAPage) {
  struct Case {
    const char* name;
    int32_t goods;
    int32_t stock;
    int32_t unknownFrom;
    int32_t page;
    std::vector<Bytes> sent;
    int32_t pages;
    int32_t shown;
  } cases[] = {
      {"known and unlimited: shown at once", 25, -1, INT32_MAX, 1, {}, 3, 10},
      {"page 3 of 25 shows 5", 25, -1, INT32_MAX, 3, {}, 3, 5},
      {"a limited stock asks with flag 0", 25, 3, INT32_MAX, 2, {pageBytes(7, 10, 0)}, 3, 0},
      {"nothing known asks with flag 1", 25, -1, 0, 3, {pageBytes(7, 20, 1)}, 3, 0},
      {"one known goods is enough", 12, -1, 11, 2, {}, 2, 1},
      {"20 goods are 2 pages", 20, -1, INT32_MAX, 2, {}, 2, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lists_ = cvdata::GoodsListManager();
    list(7, c.goods, kArrows, c.stock, c.unknownFrom);
    CDlgTradeNPC& shop = *CDlgTradeNPC::Instance();
    shop.setGoodsListId(7);
    shop.Show(true, true);
    EXPECT_EQ(shop.pageCount(), c.pages);
    shop.refreshPage();
    connection_.requests.clear();
    shop.turnPage(c.page);
    EXPECT_EQ(requests(), c.sent);
    for (const Bytes& bytes : requests()) EXPECT_EQ(bytes.size(), 9u);
    EXPECT_EQ(shop.waitingForPage(), !c.sent.empty());
    EXPECT_EQ(shop.loadingWindow()->isVisible(), !c.sent.empty());
    if (c.sent.empty()) {
      int32_t shown = 0;
      for (int32_t i = 0; i < CDlgTradeNPC::kPageGoods; ++i) shown += shop.entryGoods(i) != nullptr;
      EXPECT_EQ(shown, c.shown);
      EXPECT_EQ(shop.pagesLabel()->getCaption(),
                std::to_string(c.page) + "/" + std::to_string(c.pages));
    }
    shop.Show(false, true);
  }
}

// The entries that hold goods, by entry.
std::vector<bool> holding(const CDlgTradeNPC& shop) {
  std::vector<bool> held;
  for (int32_t i = 0; i < CDlgTradeNPC::kPageGoods; ++i)
    held.push_back(shop.entryGoods(i) != nullptr);
  return held;
}

// An opening stands on page 1 of its own list: an empty list shows blank
// entries, and a page of the list shown before that was still awaited
// does not hold the new opening back.
TEST_F(ShopTest, AnOpeningStartsOnPageOneOfItsOwnList) {
  struct Case {
    const char* name;
    int32_t before;  // goods of list 7 shown first; its page 3 asked for
    bool hideFirst;
    int32_t goods;  // goods of list 8, opened after
    int32_t pages;
    std::vector<bool> held;
  } cases[] = {
      {"an empty list after a shown page", 25, true, 0, 0, std::vector<bool>(10, false)},
      {"an empty list while a page is awaited", 25, false, 0, 0, std::vector<bool>(10, false)},
      {"a short list while a page is awaited",
       25,
       false,
       5,
       1,
       {true, true, true, true, true, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lists_ = cvdata::GoodsListManager();
    list(7, c.before, kArrows);
    CDlgTradeNPC& shop = openShop(7);
    shop.turnPage(3);
    ASSERT_EQ(shop.entryGoods(0), lists_.getList(7).getGoods(20));
    lists_.getList(7).getGoods(20)->setStock(3);
    shop.turnPage(2);
    shop.turnPage(3);
    ASSERT_TRUE(shop.waitingForPage());
    if (c.hideFirst) shop.Show(false, true);
    list(8, c.goods, kArrows);
    shop.setGoodsListId(8);
    connection_.requests.clear();
    shop.Show(true, true);
    EXPECT_EQ(shop.pageCount(), c.pages);
    EXPECT_EQ(shop.currentPage(), 1);
    EXPECT_FALSE(shop.waitingForPage());
    EXPECT_FALSE(shop.loadingWindow()->isVisible());
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(holding(shop), c.held);
    shop.Show(false, true);
  }
}

// A refresh measures the list again: a list sized down under the shown
// shop takes its page count and page with it, and no entry keeps goods
// past its end.
TEST_F(ShopTest, ARefreshFollowsTheListsNewSize) {
  list(7, 25, kArrows);
  CDlgTradeNPC& shop = openShop(7);
  shop.turnPage(3);
  cvdata::GoodsList& goods = lists_.getList(7);
  goods.resize(12);
  shop.refreshPage();
  EXPECT_EQ(shop.pageCount(), 2);
  EXPECT_EQ(shop.currentPage(), 2);
  EXPECT_EQ(shop.pagesLabel()->getCaption(), "2/2");
  EXPECT_EQ(shop.entryGoods(0), goods.getGoods(10));
  EXPECT_EQ(shop.entryGoods(1), goods.getGoods(11));
  EXPECT_EQ(holding(shop), (std::vector<bool>{true, true, false, false, false, false, false, false,
                                              false, false}));
  goods.resize(0);
  shop.refreshPage();
  EXPECT_EQ(shop.pageCount(), 0);
  EXPECT_EQ(shop.currentPage(), 1);
  EXPECT_EQ(holding(shop), std::vector<bool>(10, false));
}

TEST_F(ShopTest, TheTenEntriesStandOnTwoColumns) {
  list(7, 10, kArrows);
  CDlgTradeNPC& shop = openShop(7);
  const int32_t* first = shop.entry(0)._pWindow->getRect();
  for (int32_t i = 1; i < CDlgTradeNPC::kPageGoods; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(shop.entry(i)._pWindow);
    const int32_t* rect = shop.entry(i)._pWindow->getRect();
    EXPECT_EQ(rect[0], first[0] + (i % 2) * first[2]);
    EXPECT_EQ(rect[1], first[1] + (i / 2) * first[3]);
    EXPECT_NE(shop.entry(i)._pCellItem.get(), nullptr);
  }
}

TEST_F(ShopTest, AnAskedPageBlocksTurnsUntilItComesOrTenSecondsPass) {
  list(7, 25, kArrows, 3);
  CDlgTradeNPC& shop = *CDlgTradeNPC::Instance();
  shop.setGoodsListId(7);
  shop.Show(true, true);
  ASSERT_TRUE(shop.waitingForPage());
  connection_.requests.clear();
  shop.turnPage(2);
  EXPECT_TRUE(requests().empty()) << "no turn while a page is awaited";
  shop.checkPageWait(clockMs + CDlgTradeNPC::kPageWaitMs - 1);
  EXPECT_TRUE(shop.waitingForPage());
  shop.checkPageWait(clockMs + CDlgTradeNPC::kPageWaitMs);
  EXPECT_FALSE(shop.waitingForPage());
  EXPECT_FALSE(shop.loadingWindow()->isVisible());
  EXPECT_EQ(logLines("was not answered"), 1);
  shop.turnPage(2);
  EXPECT_EQ(requests(), (std::vector<Bytes>{pageBytes(7, 10, 0)}));
  // The answer ends the wait too, and hiding does.
  shop.refreshPage();
  EXPECT_FALSE(shop.waitingForPage());
  shop.turnPage(3);
  ASSERT_TRUE(shop.waitingForPage());
  shop.Show(false, true);
  EXPECT_FALSE(shop.waitingForPage());
}

TEST_F(ShopTest, ThePageButtonsTurnAndTheCellsSelect) {
  list(7, 25, kArrows);
  CDlgTradeNPC& shop = openShop(7);
  EXPECT_EQ(send(shop, orvix::engine::kEventClick, shop.nextPageButton()), 2);
  EXPECT_EQ(shop.currentPage(), 2);
  send(shop, orvix::engine::kEventClick, shop.prevPageButton());
  send(shop, orvix::engine::kEventClick, shop.prevPageButton());
  EXPECT_EQ(shop.currentPage(), 1) << "no page 0";
  send(shop, orvix::engine::kEventClick, shop.entry(3)._pCellItem.get());
  EXPECT_EQ(shop.selectedGoods(), 3);
  shop.select(0, 0);
  EXPECT_EQ(shop.selectedGoods(), CDlgTradeNPC::kNone);
}

TEST_F(ShopTest, HidingEndsTheDiscountAndTheWorldResetForgetsTheBuyBack) {
  list(7, 5, kArrows);
  CDlgTradeNPC& shop = openShop(7);
  EXPECT_TRUE(CDlgItem::isShow()) << "the inventory opens with the shop";
  shop.Show(false, true);
  EXPECT_FALSE(CDlgTradeNPC::isShow());
  int64_t answer = -1;
  EXPECT_TRUE(NpcShopDialogCall("CDlgNPCShop", "reset", 0, answer));
  EXPECT_TRUE(NpcShopDialogCall("CDlgTradeNPC", "created", 0, answer));
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(NpcShopDialogCall("CDlgTradeNPC", "shown", 0, answer));
  EXPECT_EQ(answer, 0);
  EXPECT_FALSE(NpcShopDialogCall("CDlgTradeNPC", "nothing", 0, answer));
  EXPECT_FALSE(NpcShopDialogCall("CDlgBank", "shown", 0, answer));
}

// The user's contact ending or changing closes the NPC service dialogs:
// a shown shop hides with the inventory it opened; a hidden one is left,
// and so is an inventory the user opened by itself.
TEST_F(ShopTest, TheContactsEndClosesTheShopOnlyWhileShown) {
  struct Case {
    const char* name;
    bool shopShown;
    bool inventoryShownAfter;
  };
  const Case cases[] = {
      {"shown", true, false},
      {"hidden", false, true},
  };
  list(7, 5, kArrows);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openShop(7);
    if (!c.shopShown) {
      CDlgTradeNPC::close();
      CDlgItem::Instance()->Show(true, true);
    }
    ASSERT_TRUE(CDlgItem::isShow());
    NpcShopServiceClose();
    EXPECT_FALSE(CDlgTradeNPC::isShow());
    EXPECT_EQ(CDlgItem::isShow(), c.inventoryShownAfter);
    EXPECT_TRUE(connection_.requests.empty());
  }
  CDlgTradeNPC::destroy();
  NpcShopServiceClose();
  EXPECT_EQ(CDlgTradeNPC::existing(), nullptr) << "closing makes no shop";
}

}  // namespace
}  // namespace client::dialogs::test
