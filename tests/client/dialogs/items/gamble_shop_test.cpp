// The gamble shop: its goods read from "gamable.xml" when it binds, the
// goods cell, the tooltip's price line and the hint line drawn from the
// generator, the right click's question, the purchase's checks and
// request 480, and the shop's rows of the game's dialog points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gamble_fixture.h"
#include "orvix/kernel/random.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The middle entry of kThreeGoods has no price, so it is dropped with one error line and the next
// moves up: icon 9 stands third in the file but at index 1 of goods() and of the cell.
TEST_F(GambleTest, TheGoodsFileGivesOneCellItemPerWholeGoodInFileOrder) {
  DlgGamable& dialog = shop();
  ASSERT_EQ(dialog.goods().size(), 2u);
  EXPECT_EQ(dialog.goods()[0].icon, 7u);
  EXPECT_EQ(dialog.goods()[0].price, 5u);
  EXPECT_EQ(dialog.goods()[0].prompts, (std::vector<std::string>{"red", "blue", "green"}));
  EXPECT_EQ(dialog.goods()[1].icon, 9u);
  EXPECT_EQ(dialog.goods()[1].price, 12u);
  EXPECT_TRUE(dialog.goods()[1].prompts.empty());
  EXPECT_EQ(errorLines("[DlgGamable::onInitDlg] some error in xml file"), 1u);
  orvix::engine::GUI_cell* cell = dialog.goodsCell();
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->getItemAt(0), nullptr);
  ASSERT_NE(cell->getItemAt(1), nullptr);
  EXPECT_EQ(cell->getItemAt(2), nullptr);
  EXPECT_EQ(cell->getItemAt(0)->getImageName(), "/icons/7.png");
  EXPECT_EQ(cell->getItemAt(1)->getImageName(), "/icons/9.png");
}

// The index carried from the click to the request is the place in the kept list, not in the file.
// The good with icon 9 costs 12, and 12 balls are just enough.
TEST_F(GambleTest, TheSecondCellBuysTheSecondGoodOfTheList) {
  holdBalls(12);
  DlgGamable& dialog = shop();
  orvix::engine::GUIEvent click = cellEvent(orvix::engine::kEventRightClick, dialog.goodsCell(), 1);
  EXPECT_EQ(dialog.ProcessMsg(&click), 2);
  ASSERT_EQ(boxes(), (std::vector<std::string>{"Buy it? / 3"}));
  orvix::engine::CMsgBox::openBoxes().back()->onOk();
  // The request number goes low byte first: 0xE0, 0x01 is 0x01E0 = 480, and the good's index
  // follows.
  EXPECT_EQ(requests(), (std::vector<Bytes>{{0xE0, 0x01, 1}}));
}

// A good without an icon is left out whole, while a prompt with no value or an empty one costs
// only itself: icon 4 keeps one prompt of three and logs two lines.
TEST_F(GambleTest, BadGoodsFilesAreLoggedAndLeaveWhatIsWhole) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    std::vector<uint32_t> icons;
    std::vector<size_t> promptCounts;
    const char* line;
    size_t lineCount;
  } cases[] = {
      // First: the test's data folder has no goods file yet.
      {"no file", nullptr, {}, {}, "no root", 1},
      {"no root", "<goods><good icon=\"1\" price=\"1\"/></goods>", {}, {}, "no root", 1},
      {"a good without icon",
       "<root><good price=\"3\"/><good icon=\"2\" price=\"1\"/></root>",
       {2},
       {0},
       "some error in xml file",
       1},
      {"a prompt without value",
       "<root><good icon=\"4\" price=\"1\"><prompt/><prompt value=\"x\"/>"
       "<prompt value=\"\"/></good></root>",
       {4},
       {1},
       "some error in xml file",
       2},
      {"numbers as atoi reads them",
       "<root><good icon=\"12ab\" price=\" 7\"/></root>",
       {12},
       {0},
       "some error",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Several rows expect the same text, so lines left from earlier rows would be counted again.
    log_.clear();
    DlgGamable& dialog = shop(c.text);
    std::vector<uint32_t> icons;
    std::vector<size_t> promptCounts;
    for (const GamableGood& good : dialog.goods()) {
      icons.push_back(good.icon);
      promptCounts.push_back(good.prompts.size());
    }
    EXPECT_EQ(icons, c.icons);
    EXPECT_EQ(promptCounts, c.promptCounts);
    EXPECT_EQ(errorLines(c.line), c.lineCount);
    // The goods are read when the shop binds, so the next row's file needs a newly made shop.
    DlgGamable::destroy();
  }
}

// Good 0 costs 5 balls and good 1 costs 12. The price is checked before the question, so 4 balls
// for good 0 give a notice at once. Room is checked only after OK: a full bag still gets the
// question, and the answer then opens a notice instead of sending the request.
TEST_F(GambleTest, TheBallsPriceAndRoomDecideBetweenBoxHintAndRequest) {
  struct Case {
    const char* name;
    int32_t balls;
    int32_t takenSlots;
    int32_t good;
    const char* asked;
    std::vector<std::string> afterOk;
    std::vector<Bytes> sent;
  } cases[] = {
      {"as many balls as the price", 5, 1, 0, "Buy it? / 3", {}, {{0xE0, 0x01, 0}}},
      {"more than the price", 13, 1, 1, "Buy it? / 3", {}, {{0xE0, 0x01, 1}}},
      {"one too few", 4, 1, 0, "Too few glass balls / 0", {}, {}},
      {"no balls at all", 0, 0, 1, "Too few glass balls / 0", {}, {}},
      {"a full bag", 5, 30, 0, "Buy it? / 3", {"The bag is full / 0"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // holdBalls leaves slot 0 alone for a count of 0, so the 4 balls of the third row would
    // otherwise still lie there for the row with none.
    for (uint8_t slot = 0; slot < 30; ++slot) *inventory().GetInvItem(slot) = zephrin::Item{};
    holdBalls(c.balls, c.takenSlots);
    DlgGamable& dialog = shop();
    dialog.getGood(c.good);
    EXPECT_EQ(boxes(), std::vector<std::string>{c.asked});
    EXPECT_TRUE(requests().empty()) << "nothing before the answer";
    // The box's OK: the confirmation buys, a notice just closes.
    if (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CMsgBox::openBoxes().back()->onOk();
    EXPECT_EQ(boxes(), c.afterOk);
    EXPECT_EQ(requests(), c.sent);
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CDlgMgr::instance().destroyDialog(orvix::engine::CMsgBox::openBoxes().back());
  }
}

// onBuy checks again for itself, the range first: -1 and 2, the first index past the two goods,
// fail without the line about glass balls. Good 0 logs it, as 4 balls are one short of its price.
TEST_F(GambleTest, ABuyOutsideTheListOrWithoutTheBallsSendsNothing) {
  holdBalls(4);
  DlgGamable& dialog = shop();
  EXPECT_FALSE(dialog.onBuy(-1));
  EXPECT_FALSE(dialog.onBuy(2));
  EXPECT_EQ(errorLines("no glass ball"), 0u);
  EXPECT_FALSE(dialog.onBuy(0));
  EXPECT_EQ(errorLines("[DlgGamable::onBuy] no glass ball."), 1u);
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(requests().empty());
}

// 50 balls cover both prices, so the index alone stops the click, which still counts as handled
// (2). The -1 travels in the unsigned data1 as 0xFFFFFFFF and must end at the same error line.
TEST_F(GambleTest, ARightClickPastTheGoodsIsAnErrorLineAndNothingElse) {
  holdBalls(50);
  DlgGamable& dialog = shop();
  for (int32_t index : {2, 3, -1, 1000}) {
    SCOPED_TRACE(index);
    log_.clear();
    orvix::engine::GUIEvent click =
        cellEvent(orvix::engine::kEventRightClick, dialog.goodsCell(), index);
    EXPECT_EQ(dialog.ProcessMsg(&click), 2);
    EXPECT_EQ(errorLines("[DlgGamable::getGood] index slot over."), 1u);
    for (const std::string& line : log_.lines())
      EXPECT_EQ(line.find("<Fatal>"), std::string::npos) << line;
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(requests().empty());
  }
}

// Both generators start from one seed, and the test draws from its own once per pointing with the
// bound 3, the number of prompts. An extra draw in the shop, or another bound, would make the two
// lists part.
TEST_F(GambleTest, WithAFixedSeedTheHintLinesFollowTheGenerator) {
  DlgGamable& dialog = shop();
  orvix::kernel::RandomGenerator drawn(4242);
  orvix::kernel::RandomGenerator expected(4242);
  dialog.setRandomGenerator(&drawn);
  const std::vector<std::string>& prompts = dialog.goods()[0].prompts;
  std::vector<std::string> seen, wanted;
  for (int pointing = 0; pointing < 12; ++pointing) {
    orvix::engine::SuPrompt content;
    ASSERT_TRUE(dialog.buildPrompt(0, content));
    const std::vector<std::string> shown = lines(content);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], priceLine(5));
    seen.push_back(shown[1]);
    wanted.push_back(prompts[expected.next(static_cast<uint32_t>(prompts.size()))]);
  }
  EXPECT_EQ(seen, wanted);
  // The same good's line differs from one pointing to another.
  EXPECT_NE(std::count(seen.begin(), seen.end(), seen[0]), 12);
  // The generator is a local of this test while the shop lives on until TearDown, so the pointer
  // is taken back first.
  dialog.setRandomGenerator(nullptr);
}

// A good without prompts must not draw, as that would shift the hint lines of later tooltips. The
// state is compared with that of a fresh generator of the same seed.
TEST_F(GambleTest, AGoodWithoutHintLinesShowsItsPriceAlone) {
  DlgGamable& dialog = shop();
  orvix::kernel::RandomGenerator drawn(7);
  dialog.setRandomGenerator(&drawn);
  orvix::engine::SuPrompt content;
  ASSERT_TRUE(dialog.buildPrompt(1, content));
  EXPECT_EQ(lines(content), (std::vector<std::string>{priceLine(12)}));
  EXPECT_EQ(drawn.state(), orvix::kernel::RandomGenerator(7).state()) << "nothing drawn";
  orvix::engine::SuPrompt outside;
  EXPECT_FALSE(dialog.buildPrompt(2, outside));
  EXPECT_FALSE(dialog.buildPrompt(-1, outside));
  EXPECT_TRUE(outside.lines.empty());
  dialog.setRandomGenerator(nullptr);
}

// The pointer's place is packed into data2, x in the low 16 bits and y above them: 40 and 60 make
// 60 x 65536 + 40 = 3932200, and the tooltip's rect starts at 40, 60 again.
TEST_F(GambleTest, ThePointerOnTheCellShowsTheTooltipAndTheCloseButtonHides) {
  DlgGamable& dialog = shop();
  dialog.Show(true, false);
  orvix::engine::GUIEvent enter =
      cellEvent(orvix::engine::kEventMouseEnter, dialog.goodsCell(), 1, 40, 60);
  EXPECT_EQ(dialog.ProcessMsg(&enter), 2);
  orvix::engine::CDlgPrompt& tooltip = *orvix::engine::CDlgPrompt::instance();
  EXPECT_TRUE(tooltip.isPending());
  EXPECT_EQ(lines(tooltip.content()), (std::vector<std::string>{priceLine(12)}));
  EXPECT_EQ(tooltip.content().rect[0], 40);
  EXPECT_EQ(tooltip.content().rect[1], 60);
  orvix::engine::CDlgPrompt::hidePrompt();
  orvix::engine::GUIEvent elsewhere = cellEvent(orvix::engine::kEventMouseEnter, nullptr, 0);
  EXPECT_EQ(dialog.ProcessMsg(&elsewhere), 0);
  ASSERT_NE(dialog.getWindow(), nullptr);
  orvix::engine::Widget* closeButton = dialog.getWindow()->getCloseButton().get();
  ASSERT_NE(closeButton, nullptr);
  orvix::engine::GUIEvent click = cellEvent(orvix::engine::kEventClick, closeButton, -1);
  EXPECT_EQ(dialog.ProcessMsg(&click), 2);
  EXPECT_FALSE(DlgGamable::isShow());
  orvix::engine::GUIEvent cellClick = cellEvent(orvix::engine::kEventClick, dialog.goodsCell(), 0);
  EXPECT_EQ(dialog.ProcessMsg(&cellClick), 0);
}

// shop() is not called here, since it would make the shop itself. A false return means that no row
// knows the dialog or operation, which differs from a known question answered with 0.
TEST_F(GambleTest, TheDialogPointsAnswerWithoutMakingTheShop) {
  int64_t answer = -1;
  EXPECT_TRUE(GambleDialogCall("DlgGamable", "created", 0, answer));
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(GambleDialogCall("DlgGamable", "close", 0, answer));
  EXPECT_FALSE(DlgGamable::isCreated()) << "closing makes no shop";
  EXPECT_TRUE(GambleDialogCall("DlgGamable", "Show", 0, answer));
  EXPECT_TRUE(DlgGamable::isShow());
  EXPECT_TRUE(GambleDialogCall("DlgGamable", "shown", 0, answer));
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(GambleDialogCall("DlgGamable", "hide", 0, answer));
  EXPECT_FALSE(DlgGamable::isShow());
  EXPECT_FALSE(GambleDialogCall("DlgGamable", "reset", 0, answer));
  EXPECT_FALSE(GambleDialogCall("CDlgBank", "shown", 0, answer));
}

// The router knows the goods cell as place 7 with the item's index, but not the window around it.
// Handing back slot 0 leaves the balls where they are and sends nothing.
TEST_F(GambleTest, TheRouterFindsTheShopsCellAndItsHandBackKeepsTheInventory) {
  FillGambleNeighbours(true);
  DlgGamable& dialog = shop();
  uint8_t code = 0;
  int32_t position = -1;
  EXPECT_TRUE(Neighbours().locateItemWidget(dialog.goodsCell(), 1, code, position));
  EXPECT_EQ(code, 7);
  EXPECT_EQ(position, 1);
  EXPECT_FALSE(Neighbours().locateItemWidget(dialog.getWindow(), 1, code, position));
  holdBalls(3);
  Neighbours().gambleReturnEntry(0);
  EXPECT_EQ(+inventory().GetInvItem(0)->nID, DlgGamable::kGlassBall);
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(logLines("gamble"), 0) << "the part is answered";
}

}  // namespace
}  // namespace client::dialogs::test
