// The consignment sale dialog: pages of seven rows and the page box, the
// row's texts, price colour and date, buying through the shortfall and
// confirmation boxes with request 325, the row greyed and the entry moved
// to the history, the purchase answer 330 on and off the page and when
// short, the stale category's wait for refresh, the search box, the row
// looks' bounds and leaving the game.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/manager.h"
#include "sale_fixture.h"
#include "sale_prompt_lines.h"

namespace client::dialogs::test {
namespace {

using Map = OneTypeItemSaleMap;
using Colour = std::array<int32_t, 4>;

// Red, green, blue and alpha. White is a plain row, grey a requested one and green a bought one;
// red marks a price above the player's gold.
constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kGreen{50, 255, 50, 255};
constexpr Colour kGrey{128, 128, 128, 255};
constexpr Colour kRed{255, 0, 0, 255};

// Shared steps for the tests below. Rows are observed through the dialog's controls, and the
// entries behind them through list().
class SaleDialogTest : public SaleListTest {
 protected:
  // The dialog on show with category 0 by the sort type, `offers`
  // entries in it (seller 100 + i, slot 0, Blade at price 10 * (i + 1)).
  CDlgSale& openWith(int32_t offers, int32_t sortType = Map::kByName) {
    // Price and time both grow with i, so in the price view the last seller added comes first.
    // With three offers, row 0 is seller 102 at 30.
    for (int32_t i = 0; i < offers; ++i)
      list().add(offer(100 + i, 0, kSaleBlade, 10 * static_cast<uint32_t>(i + 1), 3600 * 5 + i));
    CDlgSale& sale = *CDlgSale::Instance();
    sale.showDialog();
    sale.selectSort(sortType);
    // Requests sent while opening and sorting are dropped, so that a test sees just those it
    // causes itself.
    connection_.requests.clear();
    return sale;
  }
  // A row counts as shown when its buy button is, since rows without an entry hide theirs.
  static int32_t shownRows(const CDlgSale& sale) {
    int32_t rows = 0;
    for (int32_t r = 0; r < CDlgSale::kRows; ++r)
      if (sale.buyButton(r)->isShown()) ++rows;
    return rows;
  }
  static void typePage(CDlgSale& sale, const char* text) {
    sale.pageBox()->setCaption(text);
    // Enter acts on the box that has the focus, the page box here and the search box in a later
    // test, so the focus must be set before the key.
    orvix::engine::DialogGuiRoot().setFocus(sale.pageBox());
    EXPECT_EQ(sale.ProcessKeyDown(CDlgSale::kEnterKey), 1);
  }
};

// Eight entries fill one page of seven and leave one over. The price view runs from dearest to
// cheapest, so page 1 starts at 80 and page 2 holds the 10. Stepping past either end changes
// nothing.
TEST_F(SaleDialogTest, EightEntriesMakeTwoPagesAndTheNextButtonStopsAtTheLast) {
  CDlgSale& sale = openWith(8, Map::kByPrice);
  EXPECT_EQ(shownRows(sale), 7);
  EXPECT_EQ(caption(sale.pageLabel()), "/2");
  EXPECT_EQ(caption(sale.pageBox()), "1");
  EXPECT_EQ(caption(sale.priceLabel(0)), "价格: 80");
  sale.nextPage();
  EXPECT_EQ(shownRows(sale), 1);
  EXPECT_EQ(caption(sale.priceLabel(0)), "价格: 10");
  EXPECT_EQ(caption(sale.pageBox()), "2");
  sale.nextPage();
  EXPECT_EQ(sale.currentPage(), 2);
  EXPECT_EQ(caption(sale.priceLabel(0)), "价格: 10");
  sale.prevPage();
  EXPECT_EQ(sale.currentPage(), 1);
  EXPECT_EQ(shownRows(sale), 7);
  sale.prevPage();
  EXPECT_EQ(caption(sale.pageBox()), "1");
}

// Twenty entries make pages of 7, 7 and 6. The cases build on each other: a refused text puts back
// the page reached by the case before, so "0" gives 2 after "2", while "x" gives 1 after "1". A
// number past the end goes to page 3.
TEST_F(SaleDialogTest, ThePageBoxRestoresBadPagesAndStopsAtTheLast) {
  CDlgSale& sale = openWith(20, Map::kByPrice);
  struct Case {
    const char* typed;
    int32_t page;
    const char* box;
    int32_t rows;
  } cases[] = {
      {"2", 2, "2", 7}, {"0", 2, "2", 7}, {"-4", 2, "2", 7},          {"99", 3, "3", 6},
      {"1", 1, "1", 7}, {"x", 1, "1", 7}, {"99999999999", 1, "1", 7},
  };
  for (const Case& c : cases) {
    typePage(sale, c.typed);
    EXPECT_EQ(sale.currentPage(), c.page) << c.typed;
    EXPECT_EQ(caption(sale.pageBox()), c.box) << c.typed;
    EXPECT_EQ(shownRows(sale), c.rows) << c.typed;
  }
}

TEST_F(SaleDialogTest, RowsShowNamePriceAboveTheGoldInRedAndTheRecordTime) {
  setGold(25);
  CDlgSale& sale = openWith(3, Map::kByPrice);
  EXPECT_EQ(caption(sale.nameLabel(0)), "名称: Blade");
  EXPECT_EQ(textColour(sale.priceLabel(0)), kRed);    // 30
  EXPECT_EQ(textColour(sale.priceLabel(1)), kWhite);  // 20
  EXPECT_EQ(textColour(sale.nameLabel(0)), kWhite);
  // 5 hours and 2 seconds after the epoch, in UTC.
  EXPECT_EQ(caption(sale.dateLabel(0)), "记录时间: 05:00:02");
  // The dearest offer was added last, with i = 2, which gives seller 102 and the two seconds in
  // the time above.
  EXPECT_EQ(sale.sellerName(0), "seller102");
  EXPECT_TRUE(sale.contactButton(0)->isShown());
  EXPECT_FALSE(sale.contactButton(3)->isShown());
  // The name view does not colour prices.
  sale.selectSort(Map::kByName);
  // The gold is still 25 and row 0 still costs 30, so white here comes from the view and not from
  // a lower price.
  EXPECT_EQ(textColour(sale.priceLabel(0)), kWhite);
}

// Row 0 costs 20 and the player has 15, hence the 5 in the box. That box only informs: its OK
// leaves no pending row and sends no request.
TEST_F(SaleDialogTest, BuyingAboveTheGoldShowsTheShortfallAndSendsNothing) {
  setGold(15);
  CDlgSale& sale = openWith(2, Map::kByPrice);
  EXPECT_TRUE(sale.onBuyClicked(sale.buyButton(0)));
  EXPECT_EQ(boxText(), "还差5块钱~~~");
  pressOk();
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(sale.pendingRow(), -1);
  // A hidden row's button does nothing.
  EXPECT_FALSE(sale.onBuyClicked(sale.buyButton(5)));
  EXPECT_EQ(openBoxes(), 0u);
}

TEST_F(SaleDialogTest, AConfirmedPurchaseSends325GreysTheRowAndMovesTheEntry) {
  setGold(5000);
  // Seller and price are chosen with differing bytes, so that a wrong byte order would show in the
  // request. The price 0x0A0B is the 2571 named in the box.
  list().add([] {
    ItemSaleRecord r = offer(0x01020304, 6, kSaleGem, 0x0A0B, 100);
    r.count = 7;
    r.enduranceMax = 9;
    return r;
  }());
  CDlgSale& sale = *CDlgSale::Instance();
  sale.showDialog();
  sale.selectType(2);
  connection_.requests.clear();
  ASSERT_TRUE(sale.onBuyClicked(sale.buyButton(0)));
  EXPECT_EQ(boxText(), "确定购买售价为2571的\"Gem\"吗?");
  // The click alone opens the box; the request must wait for its OK.
  EXPECT_TRUE(sent().empty());
  pressOk();
  ASSERT_EQ(sent().size(), 1u);
  const std::vector<uint8_t> bytes = sent()[0];
  // Two bytes of request number, four of seller, 73 of item record and four of price make 83.
  ASSERT_EQ(bytes.size(), 83u);
  // 325 is 0x0145, sent low byte first, and the seller's 0x01020304 follows in the same order.
  std::vector<uint8_t> head{0x45, 0x01, 4, 3, 2, 1};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6), head);
  zephrin::Item item;
  std::memcpy(&item, bytes.data() + 6, sizeof item);
  // Copies: the record is packed.
  EXPECT_EQ(uint32_t{item.nID}, kSaleGem);
  EXPECT_EQ(uint8_t{item.cSlot}, 6);
  EXPECT_EQ(uint16_t{item.wCountOrEndure}, 7);
  EXPECT_EQ(uint16_t{item.wCurrEndureMax}, 9);
  zephrin::Item expected;
  expected.nID = kSaleGem;
  expected.cSlot = 6;
  expected.wCountOrEndure = 7;
  expected.wCurrEndureMax = 9;
  // Comparing the whole record also proves that the fields the offer does not fill keep their
  // default values.
  EXPECT_EQ(std::memcmp(&item, &expected, sizeof item), 0);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 79, bytes.end()),
            (std::vector<uint8_t>{0x0B, 0x0A, 0, 0}));
  // Greyed and disabled, still on show; the entry is the history's now.
  EXPECT_EQ(textColour(sale.nameLabel(0)), kGrey);
  EXPECT_FALSE(sale.buyButton(0)->isEnabled());
  EXPECT_TRUE(sale.buyButton(0)->isShown());
  EXPECT_TRUE(list().category(2).entries().empty());
  const auto& history = list().category(ItemSaleClient::kHistory).entries();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history.begin()->second.state, ItemSaleRecord::kRequested);
  // The offer came in with time 100. A later time shows that the entry was stamped anew when it
  // moved to the history.
  EXPECT_GT(history.begin()->second.recordTime, 100);
}

TEST_F(SaleDialogTest, TheAnswerMarksThePageRowAndTheHistoryEntryBought) {
  setGold(1000);
  CDlgSale& sale = openWith(9, Map::kByName);
  // Buy the row of seller 100 (the name view puts it last: page 2).
  sale.nextPage();
  // Nine entries leave two for page 2, sellers 101 and 100, so seller 100 is in row 1.
  ASSERT_EQ(sale.sellerName(1), "seller100");
  ASSERT_TRUE(sale.onBuyClicked(sale.buyButton(1)));
  pressOk();
  sale.prevPage();
  // 330 for seller 100's slot 0, off the page: no row changes, the
  // history entry is bought.
  const std::vector<uint8_t> answer{0x4A, 0x01, 100, 0, 0, 0, 0};
  // The answer is seven bytes: 330 as 0x4A 0x01, the seller in four bytes and the slot in one.
  // Seller and slot together find the entry, wherever it is listed.
  sale.onA2CBuyAnswer(answer.data(), static_cast<uint32_t>(answer.size()));
  for (int32_t r = 0; r < CDlgSale::kRows; ++r) EXPECT_EQ(textColour(sale.nameLabel(r)), kWhite);
  const auto& history = list().category(ItemSaleClient::kHistory).entries();
  EXPECT_EQ(history.at(key(100, 0)).state, ItemSaleRecord::kBought);
  // The changed state makes the history's sorted view out of date, so it is marked for sorting
  // again.
  EXPECT_TRUE(list().category(ItemSaleClient::kHistory).stale(Map::kByName));
  // 330 for a row on the page (name view): bought, green, sign shown.
  ASSERT_EQ(sale.sellerName(0), "seller108");
  const std::vector<uint8_t> onPage{0x4A, 0x01, 108, 0, 0, 0, 0};
  // Seller 108 was not requested before, so this answer has to move the entry from category 0 to
  // the history as well as mark it bought.
  sale.onA2CBuyAnswer(onPage.data(), static_cast<uint32_t>(onPage.size()));
  EXPECT_EQ(textColour(sale.nameLabel(0)), kGreen);
  EXPECT_TRUE(sale.boughtSign(0)->isShown());
  EXPECT_FALSE(sale.buyButton(0)->isEnabled());
  EXPECT_EQ(history.at(key(108, 0)).state, ItemSaleRecord::kBought);
}

// Six bytes lack the slot, so nothing may be read as a purchase: colours and entries stay, and the
// single log line gives the length received.
TEST_F(SaleDialogTest, AShortAnswerGetsOneLineAndChangesNothing) {
  CDlgSale& sale = openWith(2, Map::kByName);
  const std::vector<uint8_t> answer{0x4A, 0x01, 100, 0, 0, 0};
  log_.clear();
  sale.onA2CBuyAnswer(answer.data(), static_cast<uint32_t>(answer.size()));
  EXPECT_EQ(logLines("[GMA2C_SALE_BUYANSWER] bad length 6"), 1);
  EXPECT_EQ(log_.messages().size(), 1u);
  for (int32_t r = 0; r < 2; ++r) EXPECT_EQ(textColour(sale.nameLabel(r)), kWhite);
  EXPECT_EQ(list().category(0).entries().size(), 2u);
  // A null pointer with the right length must be refused as well, so the length check alone is not
  // enough.
  sale.onA2CBuyAnswer(nullptr, 7);
  EXPECT_EQ(list().category(0).entries().size(), 2u);
}

TEST_F(SaleDialogTest, AStaleCategoryIsSortedAgainOnlyBelowThirtyEntries) {
  struct Case {
    int32_t entries;
    bool resorted;
  } cases[] = {{29, true}, {30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    list().restart();
    // A new dialog and an emptied list keep the page and sorted views of the 29 case out of the 30
    // case.
    CDlgSale::destroy();
    CDlgSale& sale = *CDlgSale::Instance();
    for (int32_t i = 0; i < c.entries - 1; ++i) list().add(offer(100 + i, 0, kSaleHelm, 5));
    sale.selectType(1);
    // One entry is still to come, so the 29 case has 28 rows on 4 pages and the 30 case 29 rows on
    // 5.
    EXPECT_EQ(sale.pageCount(), (c.entries - 2) / 7 + 1);
    sale.selectType(0);
    // One more offer reaches category 1 while category 0 is on show.
    list().add(offer(999, 0, kSaleHelm, 5));
    // The refresh button speaks for the category on show, so an offer to another one leaves it
    // disabled.
    EXPECT_FALSE(sale.refreshButton()->isEnabled());
    sale.selectType(1);
    const size_t rows = list().category(1).view(Map::kByName)->size();
    // With 29 entries the switch sorts again and the view holds all 29. With 30 the old view stays
    // at 29 rows, and the newest offer waits for refresh.
    EXPECT_EQ(rows, static_cast<size_t>(c.resorted ? c.entries : c.entries - 1));
    // An offer to the category on show enables refresh; refresh sorts.
    list().add(offer(998, 0, kSaleHelm, 5));
    EXPECT_TRUE(sale.refreshButton()->isEnabled());
    sale.onRefresh();
    EXPECT_FALSE(sale.refreshButton()->isEnabled());
    // Refresh sorts whatever the size, so both late offers are in the view: 30 rows in the first
    // case, 31 in the second.
    EXPECT_EQ(list().category(1).view(Map::kByName)->size(), static_cast<size_t>(c.entries + 1));
  }
}

TEST_F(SaleDialogTest, TheSearchBoxFiltersAndUnchangedTextReturnsToPageOne) {
  for (int32_t i = 0; i < 9; ++i) list().add(offer(100 + i, 0, kSaleBlade, 5));
  list().add(offer(300, 0, kSaleAxe, 5));
  CDlgSale& sale = *CDlgSale::Instance();
  sale.showDialog();
  EXPECT_EQ(sale.pageCount(), 2);
  sale.nextPage();
  orvix::engine::DialogGuiRoot().setFocus(sale.searchBox());
  // The search text has not changed, so Enter goes back from page 2 to page 1 and leaves the focus
  // in the box for further typing.
  EXPECT_EQ(sale.ProcessKeyDown(CDlgSale::kEnterKey), 1);
  EXPECT_EQ(sale.currentPage(), 1);
  EXPECT_EQ(orvix::engine::DialogGuiRoot().getFocus(), sale.searchBox());
  sale.searchBox()->setCaption("Ax");
  EXPECT_EQ(sale.ProcessKeyDown(CDlgSale::kEnterKey), 1);
  // Of the ten entries just the axe matches "Ax", so the page count follows the filtered rows and
  // not the category.
  EXPECT_EQ(sale.pageCount(), 1);
  EXPECT_EQ(caption(sale.nameLabel(0)), "名称: Axe");
  EXPECT_FALSE(sale.buyButton(1)->isShown());
}

// Rows run from 0 to 6, and looks from 0 to 2. Each call breaks one bound, is logged once and must
// leave the entries alone.
TEST_F(SaleDialogTest, LooksAndStatesRefuseRowsAndValuesOutOfRange) {
  CDlgSale& sale = openWith(1);
  log_.clear();
  sale.setLook(7, 0);
  sale.setLook(0, 3);
  sale.setState(9, 1);
  sale.setState(0, 5);
  EXPECT_EQ(logLines("[CDlgSale::setLook]: nIndex=7超出范围"), 1);
  EXPECT_EQ(logLines("[CDlgSale::setLook]: nIndex=0超出范围"), 1);
  EXPECT_EQ(logLines("[CDlgSale::setState]: nIndex=9超出范围"), 1);
  EXPECT_EQ(logLines("[CDlgSale::setState]: nState=5超出范围"), 1);
  EXPECT_EQ(list().category(0).entries().size(), 1u);
  // State 1 on row 9 is refused before any entry is touched, so nothing moves to the history.
  EXPECT_TRUE(list().category(ItemSaleClient::kHistory).entries().empty());
}

TEST_F(SaleDialogTest, ClearingTheShownCategoryAndLeavingTheGameEmptyIt) {
  CDlgSale& sale = openWith(9);
  sale.askClearShownType();
  EXPECT_EQ(boxText(), "确定清空此类物品信息吗?");
  // The clearing waits for this OK, like a purchase does.
  pressOk();
  EXPECT_TRUE(list().category(0).entries().empty());
  EXPECT_EQ(caption(sale.pageBox()), "1");
  // An empty category still counts as one page, so the label never reads "/0".
  EXPECT_EQ(caption(sale.pageLabel()), "/1");
  EXPECT_EQ(shownRows(sale), 0);
  list().add(offer(1, 0, kSaleHelm, 5));
  sale.selectType(1);
  sale.onLeaveGame();
  EXPECT_EQ(list().totalEntries(), 0u);
  // Leaving the game also returns the dialog to category 0, although category 1 was on show.
  EXPECT_EQ(sale.shownType(), 0);
  EXPECT_EQ(shownRows(sale), 0);
}

// (row, its look, the player's money) -> the row's item with its price
// line coloured by whether the player can pay it, or no tooltip.
TEST_F(SaleDialogTest, ARowsTooltipIsItsItemWithThePriceAndAnEmptyRowHasNone) {
  // The tooltip's price lines depend on these tables, so they are loaded before any tooltip is
  // asked for.
  LoadSalePriceTables(
      [this](const std::string& name, const std::string& text) { writeData(name, text); });
  uint32_t money = 0;
  // The answer is set up once, and each case then assigns money before asking for its tooltip, so
  // the variable must outlive it.
  const PlayerMoneyAnswer answer(money);
  // The three offers cost 30, 20 and 10 in rows 0 to 2. Exactly 30 gold is enough for the dearest
  // and 29 is not. Requested and bought rows keep their tooltip, and rows 3 and 6 have no entry.
  const struct {
    const char* name;
    int32_t row;
    int32_t look;
    uint32_t money;
    std::vector<PromptLine> prices;  // empty: no tooltip
  } cases[] = {
      {"the dearest, affordable", 0, 0, 30, {{"sale price " + MoneyText(30), kAffordableLine}}},
      {"the dearest, short", 0, 0, 29, {{"sale price " + MoneyText(30), kShortLine}}},
      {"the cheapest", 2, 0, 10, {{"sale price " + MoneyText(10), kAffordableLine}}},
      {"a requested row", 1, 2, 0, {{"sale price " + MoneyText(20), kShortLine}}},
      {"a bought row", 1, 1, 100, {{"sale price " + MoneyText(20), kAffordableLine}}},
      {"the row after the last entry", 3, 0, 100, {}},
      {"the last row", 6, 0, 100, {}},
  };
  CDlgSale& sale = openWith(3, Map::kByPrice);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    money = c.money;
    sale.setLook(c.row, c.look);
    orvix::engine::SuPrompt content;
    // The return value tells whether there is a tooltip, so it must agree with the lines collected
    // in content.
    EXPECT_EQ(sale.OnPrompt(sale.itemCell(c.row), &content), !c.prices.empty());
    const std::vector<PromptLine> lines = PromptLinesOf(content);
    EXPECT_EQ(PriceLines(lines), c.prices);
    if (c.prices.empty()) continue;
    EXPECT_EQ(lines.back(), c.prices.front()) << "the price comes last";
    EXPECT_TRUE(HoldsLineWith(lines, "Blade")) << "the item's own lines first";
    // The look goes back to 0 because the dialog is shared by all cases and row 1 is used twice.
    // The empty rows skipped above were set to look 0 anyway.
    sale.setLook(c.row, 0);
  }
  orvix::engine::SuPrompt none;
  EXPECT_FALSE(sale.OnPrompt(sale.priceLabel(0), &none)) << "the row's other controls";
  EXPECT_FALSE(sale.OnPrompt(sale.itemCell(0), nullptr));
  // A refused prompt must leave the caller's content as it was, with no lines added.
  EXPECT_TRUE(none.lines.empty());
}

}  // namespace
}  // namespace client::dialogs::test
