// The item mall's window: opening by the balance reply, the page reply and
// its refusals, the goods slots with stock and badge, the cart by clicks,
// right clicks and drops with its cost texts and refusal boxes, the
// purchase with its confirmation and bytes, the counted purchase, the
// balances' top-ups, the tooltips and a layout without each control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/item_db.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/hud/common/input_box.h"
#include "item_mall_fixture.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"

namespace client::dialogs::test {
namespace {

using cvgame::msg::MallAccount;
using cvgame::msg::MallAskPage;
using cvgame::msg::MallBuy;
using mall_test::makePage;
using mall_test::MallGoodRow;

// The goods fill slots 0 to 2 in this order, and the tests address them by slot. The sword has a
// limited stock of 3, the potion names no stock and shows no count, and the charm also costs 2 and
// gives 3 of the bonus balance.
const std::vector<MallGoodRow> kThreeGoods = {
    {.mallId = 12,
     .price = 100,
     .stock = 3,
     .contained = {{kSword, 1}},
     .name = "Sword",
     .badge = 1},
    {.mallId = 13, .price = 5, .contained = {{kPotion, 5}}, .name = "Potion", .timeLimit = 3600},
    {.mallId = 14,
     .price = 1,
     .bonusPrice = 2,
     .bonusGiven = 3,
     .name = "Charm",
     .description = "Lucky"},
};

// The reply must be exactly 10 bytes; one byte less or more is dropped without opening the window
// or sending a request. The accepted reply opens it, fills in both balances and asks for page 0 of
// category 0.
TEST_F(MallTest, TheBalanceReplyOpensTheMallOnlyAtItsLength) {
  const struct {
    size_t length;
    bool opens;
  } cases[] = {{9, false}, {10, true}, {11, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    CItemMall& mall = *CItemMall::Instance();
    cvgame::msg::Bytes reply = bytesOf(MallAccount{1000, 50});
    // Cuts the encoded reply to 9 bytes or pads it with a zero to 11, so the cases differ in
    // length and not in the balances meant.
    reply.resize(c.length, 0);
    connection_.requests.clear();
    mall.OnA2CQueryAccount(reply.data(), static_cast<uint32_t>(reply.size()));
    EXPECT_EQ(CItemMall::isShow(), c.opens);
    if (c.opens) {
      EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{requestOf(MallAskPage{0, 0})}));
      EXPECT_EQ(caption(mall.remainPrice()), "1000");
      EXPECT_EQ(caption(mall.remainBonus()), "50");
      // Shown already: the balances change, no second page request.
      connection_.requests.clear();
      const cvgame::msg::Bytes again = bytesOf(MallAccount{7, 8});
      mall.OnA2CQueryAccount(again.data(), static_cast<uint32_t>(again.size()));
      EXPECT_TRUE(requests().empty());
      EXPECT_EQ(caption(mall.remainPrice()), "7");
    } else {
      EXPECT_TRUE(requests().empty());
    }
    // Removes the window so that the next length starts from a mall that isn't shown; otherwise a
    // refused reply would still find it open.
    CItemMall::destroy();
  }
}

// The page text counts from one while the message counts from zero: page 0 with last page 2 reads
// "1/3 ", trailing space included. Slots past the last good have no cell, an empty name and a
// hidden price label.
TEST_F(MallTest, APageShowsItsGoodsWithStockBadgeAndPageText) {
  CItemMall& mall = openMall();
  sendPage(mall, makePage(0, 0, 2, kThreeGoods));
  EXPECT_EQ(caption(mall.pageLabel()), "1/3 ");
  EXPECT_EQ(caption(mall.slotName(0)), "Sword");
  EXPECT_EQ(caption(mall.slotName(2)), "Charm");
  EXPECT_EQ(caption(mall.slotName(3)), "");
  orvix::engine::GUI_cell_data* sword = mall.goodsGrid()->getItemAt(0);
  ASSERT_NE(sword, nullptr);
  ASSERT_NE(sword->getBadge(), nullptr);
  EXPECT_EQ(sword->getLabelRB() != nullptr ? sword->getLabelRB()->getCaption() : "", "3");
  orvix::engine::GUI_cell_data* potion = mall.goodsGrid()->getItemAt(1);
  ASSERT_NE(potion, nullptr);
  // A good without a stock figure may have no label, a hidden one or an empty one; each of these
  // shows no count to the player.
  EXPECT_TRUE(potion->getLabelRB() == nullptr || !potion->getLabelRB()->isVisible() ||
              potion->getLabelRB()->getCaption().empty());
  EXPECT_EQ(mall.goodsGrid()->getItemAt(3), nullptr);
  // Despite its name this returns the control itself, so that its visibility can be read.
  auto captionOf = [&](const std::string& name) { return mall.findCtrl(name.c_str()); };
  EXPECT_TRUE(captionOf("mall.label.price0")->isVisible());
  EXPECT_FALSE(captionOf("mall.label.price3")->isVisible());

  // A page of no data empties the page and its text.
  sendPage(mall, makePage(0, 0, 2, {}));
  EXPECT_EQ(caption(mall.pageLabel()), "");
  EXPECT_EQ(mall.goodsGrid()->getItemAt(0), nullptr);
  EXPECT_EQ(caption(mall.slotName(0)), "");
}

// Three bad pages follow a good one: a length too short, a data length that disagrees with the
// rows, and a category out of range. Each is logged once and dropped whole, so the first page
// stays on show.
TEST_F(MallTest, ShortOrMisfittingPagesLeaveTheCacheUntouched) {
  CItemMall& mall = openMall();
  sendPage(mall, makePage(0, 0, 0, kThreeGoods));
  cvgame::msg::Bytes shortPage = mall_test::pageBytes(makePage(1, 0, 0, kThreeGoods));
  // The buffer is complete and just the length passed is cut to 21, so the refusal has to come
  // from the length argument.
  mall.OnA2CQueryMallItem(shortPage.data(), 21);
  cvgame::msg::MallPage longer = makePage(0, 0, 0, {{.mallId = 99}});
  // Claims one byte more than the rows take up.
  longer.dataLength += 1;
  sendPage(mall, longer);
  sendPage(mall, makePage(12, 0, 0, {{.mallId = 99}}));
  EXPECT_EQ(logLines("[GMA2C_QUERY_MALL_ITEM] bad length 21"), 1);
  EXPECT_EQ(logLines("[GMA2C_QUERY_MALL_ITEM] data length"), 1);
  EXPECT_EQ(logLines("[GMA2C_QUERY_MALL_ITEM] category 12"), 1);
  // Good 99 was carried only by refused pages, so finding it would mean that one of them had been
  // stored.
  EXPECT_FALSE(mall.findMallItem(99));
  EXPECT_EQ(caption(mall.slotName(0)), "Sword");
}

TEST_F(MallTest, ClicksFillTheCartFromLineSevenWithItsCosts) {
  CItemMall& mall = openMall(1000, 50);
  sendPage(mall, makePage(0, 0, 0, kThreeGoods));
  send(mall, orvix::engine::kEventClick, mall.goodsGrid(), 0);
  ASSERT_NE(mall.cartGrid()->getItemAt(7), nullptr);
  EXPECT_EQ(mall.store().line(7).quantity, 1);
  EXPECT_EQ(caption(mall.needPrice()), "100");
  EXPECT_EQ(caption(mall.remainPrice()), "900");
  // The unit leaves the shown stock as soon as it is in the cart, before anything is bought;
  // clearing the cart below relies on giving it back.
  EXPECT_EQ(mall.store().goodAt(0, 0)->stock, 2);
  // A click on the cart line adds one more; a right click takes one out.
  send(mall, orvix::engine::kEventClick, mall.cartGrid(), 7);
  EXPECT_EQ(mall.store().line(7).quantity, 2);
  send(mall, orvix::engine::kEventRightClick, mall.cartGrid(), 7);
  EXPECT_EQ(mall.store().line(7).quantity, 1);
  send(mall, orvix::engine::kEventClick, mall.goodsGrid(), 2);
  EXPECT_EQ(mall.store().line(6).good.mallId, 14u);
  EXPECT_EQ(caption(mall.addBonusText()), "+3");
  EXPECT_EQ(caption(mall.needBonus()), "2");
  // The opening bonus of 50 less the charm's 2. The 3 it gives is shown apart and not counted in
  // here.
  EXPECT_EQ(caption(mall.remainBonus()), "48");
  // Clear gives the sword back to its stock.
  send(mall, orvix::engine::kEventClick, mall.findCtrl("mall.button.cart.clear"));
  EXPECT_EQ(mall.store().goodAt(0, 0)->stock, 3);
  EXPECT_EQ(mall.cartGrid()->getItemAt(7), nullptr);
  EXPECT_EQ(caption(mall.needPrice()), "0");
  EXPECT_EQ(caption(mall.addBonusText()), "");
}

// The cart has eight lines, so eight of the cheap goods go in without a box and the ninth finds it
// full. The tenth good costs 5000 against at most 1000 points and gets the points box although the
// cart is still full, so the price is checked before the room.
TEST_F(MallTest, RefusalsShowTheirBoxes) {
  std::vector<MallGoodRow> nine;
  // The ids differ, so each good needs a line of its own; repeated ids would pile up on one line
  // and never fill the cart.
  for (uint32_t id = 1; id <= 9; ++id) nine.push_back({.mallId = id, .price = 1});
  nine.push_back({.mallId = 50, .price = 5000});
  CItemMall& mall = openMall(1000, 0);
  sendPage(mall, makePage(0, 0, 0, nine));
  for (uint32_t slot = 0; slot < 9; ++slot)
    send(mall, orvix::engine::kEventClick, mall.goodsGrid(), slot);
  send(mall, orvix::engine::kEventClick, mall.goodsGrid(), 9);
  const std::vector<std::string> texts = boxTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("MALL_CART_FULL"), std::string::npos);
  EXPECT_NE(texts[1].find("MALL_POINT_NOT_ENOUGH"), std::string::npos);
}

// Buying takes two steps: the button opens a confirmation, and its OK sends the cart. The button
// then stays disabled until enableCartBuy is called, so the same cart can't be sent twice by a
// second click.
TEST_F(MallTest, BuyingSendsTheCartAfterTheConfirmation) {
  CItemMall& mall = openMall(1000, 50);
  // An empty cart: no box, nothing sent.
  send(mall, orvix::engine::kEventClick, mall.buyButton());
  EXPECT_TRUE(boxTexts().empty());
  sendPage(mall, makePage(0, 0, 0, kThreeGoods));
  // Three clicks on one good make a single line of quantity 3, which the text in the request gives
  // as "12,3;".
  for (int i = 0; i < 3; ++i) send(mall, orvix::engine::kEventClick, mall.goodsGrid(), 0);
  connection_.requests.clear();
  send(mall, orvix::engine::kEventClick, mall.buyButton());
  ASSERT_EQ(orvix::engine::CMsgBox::openBoxes().size(), 1u);
  EXPECT_NE(boxTexts()[0].find("MALL_BUY_ITEM_MAKESURE_STR"), std::string::npos);
  EXPECT_TRUE(requests().empty());
  orvix::engine::CMsgBox::openBoxes().front()->onOk();
  // The 6 and 0 are the length of the text, low byte first: five characters of "12,3;" and the
  // closing zero.
  EXPECT_EQ(requests(),
            (std::vector<std::vector<uint8_t>>{{0x91, 0x02, 6, 0, '1', '2', ',', '3', ';', 0}}));
  EXPECT_FALSE(mall.buyButton()->isEnabled());
  int64_t answer = 0;
  EXPECT_TRUE(MallDialogCall("CItemMall", "enableCartBuy", 0, answer));
  EXPECT_TRUE(mall.buyButton()->isEnabled());
}

// The cart asks room for 500 times 500 potions. Its price of 500 is well within the 100000 points,
// so space is the only ground for refusal.
TEST_F(MallTest, ACartTheBagCannotTakeIsRefused) {
  CItemMall& mall = openMall(100000, 0);
  sendPage(mall, makePage(0, 0, 0, {{.mallId = 3, .price = 1, .contained = {{kPotion, 500}}}}));
  mall.addToCart(0, 0, 500);
  connection_.requests.clear();
  mall.buy();
  // The one box is the refusal itself, so the room is checked before a confirmation is offered.
  ASSERT_EQ(boxTexts().size(), 1u);
  EXPECT_NE(boxTexts()[0].find("MALL_NO_EMPTY_SPACE"), std::string::npos);
  EXPECT_TRUE(requests().empty());
}

// The typed count applies to the good remembered earlier. Counts outside 1 to 20 are ignored
// without a box, while a count above the stock and a good with no stock each have a box of their
// own. In the sword's case 4 units cost 400 of 1000 points, so it is the stock of 3 that refuses.
TEST_F(MallTest, ACountedPurchaseTakesOneToTwentyOfTheRememberedGood) {
  CItemMall& mall = openMall(1000, 50);
  std::vector<MallGoodRow> goods = kThreeGoods;
  // Lands in slot 3, after the three shared goods, as the one that is sold out.
  goods.push_back({.mallId = 15, .price = 1, .stock = 0, .name = "Gone"});
  sendPage(mall, makePage(0, 0, 0, goods));
  const struct {
    int32_t slot;
    const char* typed;
    int32_t quantity;  // of the good's line afterwards
    const char* box;   // null: none
  } cases[] = {
      {1, "21", 0, nullptr},          {1, "0", 0, nullptr},
      {1, "20", 20, nullptr},         {0, "4", 0, "MALL_AMOUNT_NOT_ENOUGH"},
      {3, "1", 0, "MALL_COUNT_ZERO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    closeBoxes();
    mall.clearCart();
    mall.rememberGoodsSlot(c.slot);
    mall.onBuyCountTyped(c.typed);
    EXPECT_EQ(mall.store().line(7).quantity, c.quantity);
    if (c.box == nullptr) {
      EXPECT_TRUE(boxTexts().empty());
    } else {
      ASSERT_EQ(boxTexts().size(), 1u);
      EXPECT_NE(boxTexts()[0].find(c.box), std::string::npos);
    }
  }
}

// The box starts at "1" with a limit of 20, and its OK must reach the same purchase as a typed
// count, for the good that was remembered before the box opened.
TEST_F(MallTest, TheCountBoxAsksForOneToTwentyAndItsOkAdds) {
  CItemMall& mall = openMall(1000, 50);
  sendPage(mall, makePage(0, 0, 0, kThreeGoods));
  mall.rememberGoodsSlot(1);
  mall.askBuyCount();
  client::hud::CInputBox* box = client::hud::CInputBox::existing();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(client::hud::CInputBox::isShow());
  EXPECT_EQ(box->getText(), "1");
  EXPECT_EQ(box->limit(), 20);
  // The control is found by its id and comes back as a general widget, so the cast checks that the
  // layout made it an edit field.
  auto* edit = dynamic_cast<orvix::engine::GUI_edit*>(box->findCtrl("inputbox.edit.input"));
  ASSERT_NE(edit, nullptr);
  edit->setCaption("7");
  box->pressOk();
  EXPECT_EQ(mall.store().line(7).quantity, 7);
  EXPECT_EQ(mall.store().line(7).good.mallId, 13u);
}

// The call returns true when the name is known, even if it changes nothing: 25 points for a mall
// that isn't shown are dropped and the balance stays 0. On a shown mall 100 becomes 125 and the
// bonus 10 becomes 15.
TEST_F(MallTest, TopUpsChangeOnlyAShownMall) {
  CItemMall& mall = *CItemMall::Instance();
  int64_t answer = 0;
  EXPECT_TRUE(MallDialogCall("CItemMall", "addPoints", 25, answer));
  EXPECT_EQ(mall.store().points(), 0);
  openMall(100, 10);
  EXPECT_TRUE(MallDialogCall("CItemMall", "addPoints", 25, answer));
  EXPECT_TRUE(MallDialogCall("CItemMall", "addBonus", 5, answer));
  EXPECT_EQ(caption(mall.remainPrice()), "125");
  EXPECT_EQ(caption(mall.remainBonus()), "15");
  EXPECT_TRUE(MallDialogCall("CItemMall", "isShow", 0, answer));
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(MallDialogCall("CItemMall", "hide", 0, answer));
  EXPECT_FALSE(CItemMall::isShow());
  // False means the call isn't the mall's: either the function is unknown or the class is another
  // one.
  EXPECT_FALSE(MallDialogCall("CItemMall", "unknown", 0, answer));
  EXPECT_FALSE(MallDialogCall("CDlgItem", "shown", 0, answer));
}

TEST_F(MallTest, DropsMoveUnitsBetweenTheGoodsAndTheCart) {
  CItemMall& mall = openMall();
  sendPage(mall, makePage(0, 0, 0, kThreeGoods));
  orvix::engine::GUIEvent drop = event(orvix::engine::kEventDrop, mall.cartGrid(), 0, 1);
  // The source grid is what tells a purchase from a return, since the cell numbers of the two
  // grids overlap.
  drop.data1Widget = orvix::utils::AutoRef<orvix::engine::Widget>(mall.goodsGrid());
  EXPECT_EQ(mall.ProcessMsg(&drop), 2);
  drop.data1Widget = orvix::utils::AutoRef<orvix::engine::Widget>(mall.goodsGrid());
  mall.ProcessMsg(&drop);
  EXPECT_EQ(mall.store().line(7).quantity, 2);
  // From the cart onto the goods: the whole line goes.
  orvix::engine::GUIEvent back = event(orvix::engine::kEventDrop, mall.goodsGrid(), 0, 7);
  back.data1Widget = orvix::utils::AutoRef<orvix::engine::Widget>(mall.cartGrid());
  EXPECT_EQ(mall.ProcessMsg(&back), 2);
  EXPECT_TRUE(mall.store().line(7).isFree());
  // A cart item dropped on nothing.
  mall.addToCart(0, 0, 2);
  // The 7 is the cart line the drag began at. Letting go over nothing counts as taking the line
  // out, and the 2 swords go back to make the stock 3 again.
  EXPECT_EQ(send(mall, orvix::engine::kEventDragNowhere, mall.cartGrid(), 0, 7), 2);
  EXPECT_TRUE(mall.store().line(7).isFree());
  EXPECT_EQ(mall.store().goodAt(0, 0)->stock, 3);
}

// The pointer arrives packed in one number, y in the upper 16 bits and x in the lower: (77 << 16)
// | 40 opens the menu at 40, 77.
TEST_F(MallTest, TheRightClickOpensTheGoodsMenuAtThePointer) {
  CItemMall& mall = openMall();
  sendPage(mall, makePage(0, 0, 0, kThreeGoods));
  std::vector<std::tuple<int32_t, int32_t, bool>> menus;
  // Stands in for the menu and notes each opening, so the test sees the position and the flag
  // without a real menu.
  Neighbours().mall.openGoodsMenu = [&](int32_t x, int32_t y, bool tryOn) {
    menus.emplace_back(x, y, tryOn);
  };
  send(mall, orvix::engine::kEventRightClick, mall.goodsGrid(), 2, (77u << 16) | 40u);
  send(mall, orvix::engine::kEventRightClick, mall.goodsGrid(), 1, (5u << 16) | 6u);
  send(mall, orvix::engine::kEventRightClick, mall.goodsGrid(), 5, 0);  // no good there
  EXPECT_EQ(menus,
            (std::vector<std::tuple<int32_t, int32_t, bool>>{{40, 77, true}, {6, 5, false}}));
  // The click on the empty slot 5 neither opens a menu nor replaces the remembered slot, which a
  // later counted purchase reads.
  EXPECT_EQ(mall.rememberedGoodsSlot(), 1);
}

// Pages already received are kept, so going down asks for page 1, going back up to page 0 asks for
// nothing, and the tab asks for page 0 of category 4.
TEST_F(MallTest, TabsAndPageButtonsAskForUncachedPages) {
  CItemMall& mall = openMall();
  sendPage(mall, makePage(0, 0, 1, kThreeGoods));
  connection_.requests.clear();
  send(mall, orvix::engine::kEventClick, mall.findCtrl("mall.button.itemlist.pagedown"));
  send(mall, orvix::engine::kEventClick, mall.findCtrl("mall.button.itemlist.pageup"));
  send(mall, orvix::engine::kEventClick, mall.findCtrl("mall.checkbox.itemlist.type4"));
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{requestOf(MallAskPage{0, 1}),
                                                           requestOf(MallAskPage{4, 0})}));
  sendPage(mall, makePage(4, 0, 0, {{.mallId = 40, .name = "Cape"}}));
  EXPECT_EQ(caption(mall.slotName(0)), "Cape");
  // The tabs exclude each other: choosing one has to uncheck the one before.
  EXPECT_TRUE(
      dynamic_cast<orvix::engine::GUI_checkbox*>(mall.findCtrl("mall.checkbox.itemlist.type4"))
          ->isChecked());
  EXPECT_FALSE(
      dynamic_cast<orvix::engine::GUI_checkbox*>(mall.findCtrl("mall.checkbox.itemlist.type0"))
          ->isChecked());
  // Hiding frees the pages.
  send(mall, orvix::engine::kEventClick, mall.findCtrl("mall.button.itemlist.exit"));
  EXPECT_FALSE(CItemMall::isShow());
  // The pages are dropped with the window, so the next opening can't show goods or stock from the
  // last one.
  EXPECT_FALSE(mall.findMallItem(40));
}

// The grid passed to createPromptInfo picks the cart or the goods, and the cell comes from
// setPromptTarget, which must be called first. A cell without a good gives false and logs one
// error whose text tells an index out of range from an empty cart line.
TEST_F(MallTest, TooltipsShowTheTextAndTheTimeLimit) {
  CItemMall& mall = openMall();
  sendPage(mall, makePage(0, 0, 0, kThreeGoods));
  orvix::engine::SuPrompt prompt;
  // The cart's slot 9 is out of range; an empty line has no text.
  mall.setPromptTarget(nullptr, 9, 0);
  EXPECT_FALSE(mall.createPromptInfo(mall.cartGrid(), &prompt));
  EXPECT_EQ(errorLines("_ShoppingCart index(9) out range!"), 1u);
  mall.setPromptTarget(nullptr, 7, 0);
  EXPECT_FALSE(mall.createPromptInfo(mall.cartGrid(), &prompt));
  EXPECT_EQ(errorLines("_ShoppingCart(index:7) des is NULL!"), 1u);
  mall.setPromptTarget(nullptr, 2, 0);
  EXPECT_TRUE(mall.createPromptInfo(mall.goodsGrid(), &prompt));
  mall.setPromptTarget(nullptr, 5, 0);
  EXPECT_FALSE(mall.createPromptInfo(mall.goodsGrid(), &prompt));
  EXPECT_EQ(errorLines("_MallList(type:0, index:5) index out range!"), 1u);
}

// (time limit) → the tooltip's lines after the description, and the
// colour of the limit's line.
TEST_F(MallTest, ATimeLimitAddsItsLineInItsColour) {
  CItemMall& mall = openMall();
  // The sign of the limit picks the text: 3600 counts real time, -60 counts online time, and a
  // good without a limit gets no line.
  sendPage(mall, makePage(0, 0, 0,
                          {{.mallId = 1, .description = "Real", .timeLimit = 3600},
                           {.mallId = 2, .description = "Online", .timeLimit = -60},
                           {.mallId = 3, .description = "None"}}));
  // The table keeps alpha in the lowest byte and the prompt wants it in the highest, so the value
  // is rotated by eight bits: 0x11223344 becomes 0x44112233.
  const auto promptColour = [](uint32_t key) {
    const uint32_t rgba = cvdata::ItemDBClient::instance().getItemInfoColor(key);
    return rgba >> 8 | rgba << 24;
  };
  const struct {
    int32_t slot;
    size_t lines;
    const char* key;
    uint32_t colourKey;
  } cases[] = {{0, 2, "STRING_ITEM_TIME_LIMITE", CItemMall::kRealTimeLimitColour},
               {1, 2, "STRING_ITEM_TIME_LIMITE_online", CItemMall::kOnlineTimeLimitColour},
               {2, 1, nullptr, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    orvix::engine::SuPrompt prompt;
    mall.setPromptTarget(nullptr, c.slot, 0);
    ASSERT_TRUE(mall.createPromptInfo(mall.goodsGrid(), &prompt));
    ASSERT_EQ(prompt.lines.size(), c.lines);
    if (c.key == nullptr) continue;
    const std::string last(prompt.lines.back().text.begin(), prompt.lines.back().text.end());
    EXPECT_NE(last.find(c.key), std::string::npos) << last;
    // The real-time key is also the beginning of the online key, so finding it isn't proof enough;
    // the longer key has to be absent as well.
    if (std::string(c.key) == "STRING_ITEM_TIME_LIMITE")
      EXPECT_EQ(last.find("STRING_ITEM_TIME_LIMITE_online"), std::string::npos);
    EXPECT_EQ(prompt.lines.back().colour, promptColour(c.colourKey));
  }
}

// Leaves out one control at a time and walks through opening, clicking, tooltip, cart and
// purchase. The purchase text must come out the same each time, because the cart is kept apart
// from the controls that show it.
TEST_F(MallTest, ALayoutWithoutAnyOneControlStillWorks) {
  for (const MallControl& control : MallControls()) {
    const std::string& name = control.id;
    SCOPED_TRACE(name);
    // Written before the mall is opened, because the window is built from this layout.
    writeLayout("item_mall.xml", MallLayout(name));
    CItemMall& mall = openMall();
    sendPage(mall, makePage(0, 0, 0, kThreeGoods));
    send(mall, orvix::engine::kEventClick, mall.goodsGrid(), 1);
    send(mall, orvix::engine::kEventRightClick, mall.goodsGrid(), 1);
    mall.setPromptTarget(nullptr, 0, 0);
    orvix::engine::SuPrompt prompt;
    // The result is ignored on purpose: the call only has to get through with the control absent.
    mall.createPromptInfo(mall.goodsGrid(), &prompt);
    // Takes out the potion that the click may have added, so the text below holds the sword alone.
    mall.clearCart();
    mall.update(0.1f);
    mall.addToCart(0, 0, 1);
    EXPECT_EQ(mall.store().buyText(), "12,1;");
    // Sends at once without the confirmation box, so the check doesn't depend on the buy button,
    // which may be the control left out.
    mall.sendBuy();
    EXPECT_EQ(requests().size(), 1u);
    mall.Show(false, true);
    // Without this the next round would keep the window built from the previous layout and its own
    // layout would go untested.
    CItemMall::destroy();
  }
}

}  // namespace
}  // namespace client::dialogs::test
