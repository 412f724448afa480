// The sample set's layout of the NPC shop ("npctrade.xml"): it binds every
// control the shop looks for, its template entry and the nine copies stand
// on a grid of two columns of five rows, clear of the buy-back cell, and
// the close button is the window's own.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "npc_shop_fixture.h"

namespace client::dialogs::test {
namespace {

std::string sampleShopLayout() {
  std::ifstream in(std::string(ORVIX_CLIENT_SAMPLE_TEMPLATES) + "/gui/npctrade.xml");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ShopTest, TheSamplesShopLayoutBindsEveryControlOnTheTwoColumnGrid) {
  const std::string layout = sampleShopLayout();
  ASSERT_FALSE(layout.empty());
  writeLayout("npctrade.xml", layout);
  list(7, 12, kArrows);
  CDlgTradeNPC& shop = openShop(7);
  ASSERT_NE(shop.getWindow(), nullptr);
  EXPECT_NE(shop.getWindow()->getCloseButton().get(), nullptr);
  EXPECT_NE(shop.titleLabel(), nullptr);
  EXPECT_NE(shop.restoreCell(), nullptr);
  EXPECT_NE(shop.buyButton(), nullptr);
  EXPECT_NE(shop.restoreButton(), nullptr);
  EXPECT_NE(shop.loadingWindow(), nullptr);
  EXPECT_NE(shop.prevPageButton(), nullptr);
  EXPECT_NE(shop.nextPageButton(), nullptr);
  EXPECT_NE(shop.pagesLabel(), nullptr);
  ASSERT_NE(shop.fixButton(), nullptr);
  ASSERT_NE(shop.allFixButton(), nullptr);
  EXPECT_TRUE(shop.fixButton()->isVisible());
  EXPECT_TRUE(shop.allFixButton()->isVisible());
  const cvdata::GoodsUI& first = shop.entry(0);
  EXPECT_NE(first._pCellItem.get(), nullptr);
  EXPECT_NE(first._pLabelItem.get(), nullptr);
  EXPECT_NE(first._pLabelCondition.get(), nullptr);
  EXPECT_NE(first._pEditLogGold.get(), nullptr);
  EXPECT_NE(first._pPriceWindow.get(), nullptr);
  EXPECT_NE(first._pLabelCover.get(), nullptr);
  for (int32_t i = 0; i < cvdata::GoodsUI::kPriceSlots; ++i) {
    EXPECT_NE(first._PriceUI[i]._pCell.get(), nullptr) << i;
    EXPECT_NE(first._PriceUI[i]._pLabel.get(), nullptr) << i;
  }
  // Ten places, two to a row, each a whole entry apart, all above the
  // buy-back cell.
  const int32_t* at = first._pWindow->getRect();
  std::set<std::pair<int32_t, int32_t>> places;
  for (int32_t i = 0; i < CDlgTradeNPC::kPageGoods; ++i) {
    SCOPED_TRACE(i);
    const cvdata::GoodsUI& entry = shop.entry(i);
    ASSERT_NE(entry._pWindow.get(), nullptr);
    ASSERT_NE(entry._pCellItem.get(), nullptr);
    const int32_t* rect = entry._pWindow->getRect();
    EXPECT_EQ(rect[0], at[0] + (i % 2) * at[2]);
    EXPECT_EQ(rect[1], at[1] + (i / 2) * at[3]);
    places.insert({rect[0], rect[1]});
    EXPECT_LE(rect[1] + rect[3], shop.restoreCell()->getRect()[1]);
    EXPECT_NE(shop.entryGoods(i), nullptr);
  }
  EXPECT_EQ(places.size(), 10u);
  EXPECT_EQ(shop.pagesLabel()->getCaption(), "1/2");
  EXPECT_FALSE(shop.loadingWindow()->isVisible());
}

}  // namespace
}  // namespace client::dialogs::test
