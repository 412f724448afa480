// The own stall: choosing a place, the typed price and its bounds, moves
// and take-offs with their locks and last taken-off copies, the opening's
// checks and request 498, the renewal (509, its length refused at 166),
// closing (501), the server's start, stop and sale reports (a place outside
// the stall refused), a viewer, and timed goods running out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/items/dlg_stall.h"
#include "sale_prompt_lines.h"
#include "stall_fixture.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Entry = CDlgStall::Entry;

TEST_F(StallTest, GoodsTakeTheTargetWhenFreeAndAllowedElseTheFirstFreePlace) {
  // The target counts when anyPlace is false and the place is free and inside the grid. Otherwise
  // the lowest free place is taken: with 0 and 1 holding goods, target 0 gives 2, and target 20 on
  // an empty stall gives 0.
  struct Case {
    const char* name;
    uint8_t kind;
    uint8_t target;
    bool anyPlace;
    std::vector<uint8_t> taken;  // item or pet places already holding goods
    bool prepared;
    uint8_t place;
  } cases[] = {
      {"free target", CDlgStall::kKindItem, 7, false, {}, true, 7},
      {"taken target", CDlgStall::kKindItem, 0, false, {0, 1}, true, 2},
      {"any place", CDlgStall::kKindItem, 9, true, {0}, true, 1},
      {"target outside", CDlgStall::kKindItem, 20, false, {}, true, 0},
      {"pet target", CDlgStall::kKindPet, 4, false, {}, true, 4},
      {"pets full", CDlgStall::kKindPet, 0, true, {0, 1, 2, 3, 4}, false, CDlgStall::kNone},
      {"other kind", 3, 0, true, {}, false, CDlgStall::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDlgStall& dialog = stall();
    // stall() hands out the same dialog each time, so the goods of the previous case must be
    // cleared before the places are filled again.
    dialog.reset();
    if (c.kind == CDlgStall::kKindPet) pets({0, 1, 2, 3, 4});
    // Pets use their own index as the place, while items come from slots 10 and up: place 1 is
    // filled from slot 11. That leaves slot 12 unused for the goods prepared below.
    for (uint8_t place : c.taken) {
      if (c.kind == CDlgStall::kKindPet)
        ASSERT_TRUE(dialog.prepareGoods(c.kind, place, place, false) && dialog.onPriceEntered("5"));
      else
        ASSERT_TRUE(list(static_cast<uint8_t>(10 + place), "5", place, false));
    }
    // No price is entered here, so the goods stay pending and the chosen place can be read. A
    // refused preparation has no place to compare.
    EXPECT_EQ(dialog.prepareGoods(c.kind, 12, c.target, c.anyPlace), c.prepared);
    if (c.prepared) EXPECT_EQ(dialog.pending().place, c.place);
  }
}

TEST_F(StallTest, APriceIsListedWithinOneAndTheMostAndRefusedOtherwise) {
  // Both ends of the range are listed, 1 and 100000000. The 20-digit text is more than 64 bits can
  // hold and must still count as too high, as must a negative number; zero, letters and an empty
  // text count as no price.
  struct Case {
    const char* text;
    const char* hint;  // nullptr: listed
  } cases[] = {
      {"100000000", nullptr},
      {"1", nullptr},
      {"100000001", "STRING_STALL_PRICE_OVER"},
      {"-5", "STRING_STALL_PRICE_OVER"},
      {"99999999999999999999", "STRING_STALL_PRICE_OVER"},
      {"0", "STRING_STALL_PRICE"},
      {"abc", "STRING_STALL_PRICE"},
      {"", "STRING_STALL_PRICE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CDlgStall& dialog = stall();
    dialog.reset();
    hints.clear();
    // list() with its default arguments asks for any place, so on the emptied stall the goods land
    // at place 0.
    const bool listed = list(3, c.text);
    EXPECT_EQ(listed, c.hint == nullptr);
    CDlgItem& items = inventory();
    if (c.hint == nullptr) {
      EXPECT_TRUE(hints.empty());
      // An entry reads price, place, inventory slot: a text of "1" gives {1, 0, 3}.
      EXPECT_EQ(dialog.itemGoods()[0], (Entry{static_cast<uint32_t>(std::stoul(c.text)), 0, 3}));
      EXPECT_TRUE(items.isInvItemLocked(3));
      EXPECT_NE(dialog.itemCell()->getItemAt(0), nullptr);
    } else {
      // A refused price must leave no trace: exactly one hint, no entry, and the inventory item
      // free to be used again.
      EXPECT_EQ(hints, std::vector<std::string>{c.hint});
      EXPECT_EQ(dialog.itemGoods()[0].price, 0u);
      EXPECT_FALSE(items.isInvItemLocked(3));
    }
  }
}

TEST_F(StallTest, MovesMoveOrExchangeGoodsAndTakeOffsKeepTheLastEntry) {
  CDlgStall& dialog = stall();
  // Slot 4 is listed at place 3 for 40. Slot and place differ on purpose in this test, since moves
  // work by place and take-offs by slot.
  ASSERT_TRUE(list(4, "40", 3, false));
  dialog.moveItemGoods(3, 7);
  // A vacated entry keeps its own place number, while price and slot fall back to 0. The price of
  // 0 is what marks a place as free.
  EXPECT_EQ(dialog.itemGoods()[3], (Entry{0, 3, 0}));
  EXPECT_EQ(dialog.itemGoods()[7], (Entry{40, 7, 4}));
  EXPECT_EQ(dialog.itemCell()->getItemAt(3), nullptr);
  EXPECT_NE(dialog.itemCell()->getItemAt(7), nullptr);
  ASSERT_TRUE(list(5, "50", 2, false));
  // Both places hold goods, so they change over: price and slot travel together, {50, slot 5} to
  // place 7 and {40, slot 4} to place 2, and each entry is given the number of its new place.
  dialog.moveItemGoods(2, 7);
  EXPECT_EQ(dialog.itemGoods()[2], (Entry{40, 2, 4}));
  EXPECT_EQ(dialog.itemGoods()[7], (Entry{50, 7, 5}));
  dialog.moveItemGoods(9, 2);  // a free place moves nothing
  EXPECT_EQ(dialog.itemGoods()[2], (Entry{40, 2, 4}));
  // The argument is the inventory slot, not the place: slot 5 now stands at place 7. The second
  // call finds nothing left and answers false.
  EXPECT_TRUE(dialog.removeItemGoodsBySlot(5));
  EXPECT_FALSE(dialog.removeItemGoodsBySlot(5));
  EXPECT_EQ(dialog.itemGoods()[7].price, 0u);
  // The copy is kept under the place the goods left, with price and slot as they were before the
  // entry was emptied.
  EXPECT_EQ(dialog.lastItemOff()[7], (Entry{50, 7, 5}));
  EXPECT_FALSE(inventory().isInvItemLocked(5));
  // Slot 4 is still listed, at place 2, so taking slot 5 off must not touch its lock.
  EXPECT_TRUE(inventory().isInvItemLocked(4));
  // Pets alike, with their stall locks.
  pets({0, 2});
  // The pet of index 2 takes the first free place, 0, and the move below therefore starts from
  // there.
  ASSERT_TRUE(listPet(2, "70"));
  EXPECT_TRUE(CDlgPet::Instance()->table().stallLocked(2));
  dialog.movePetGoods(0, 4);
  EXPECT_EQ(dialog.petGoods()[4], (Entry{70, 4, 2}));
  EXPECT_TRUE(dialog.removePetGoodsBySlot(2));
  EXPECT_FALSE(CDlgPet::Instance()->table().stallLocked(2));
  EXPECT_EQ(dialog.lastPetOff()[4], (Entry{70, 4, 2}));
}

TEST_F(StallTest, EmptyingReleasesOnlyTheStallsOwnLocks) {
  CDlgStall& dialog = stall();
  // Listing locks slot 3, whereas slot 9 gets its lock directly and never enters the stall.
  ASSERT_TRUE(list(3, "30"));
  CDlgItem& items = inventory();
  *items.GetInvItem(9) = record(kSword, 9, 1);
  items.setInvItemIsLock(9, true);  // locked for another use
  // Emptying has to release the slots found in the stall's own entries. Unlocking the whole
  // inventory would also free slot 9, which another use still holds.
  dialog.reset();
  EXPECT_FALSE(items.isInvItemLocked(3));
  EXPECT_TRUE(items.isInvItemLocked(9));
  EXPECT_EQ(dialog.itemGoods()[0].price, 0u);
  EXPECT_EQ(dialog.itemCell()->getItemAt(0), nullptr);
}

TEST_F(StallTest, TheInventoryAndThePetPageReachTheStallThroughTheNeighbourTable) {
  CDlgStall& dialog = stall();
  *inventory().GetInvItem(5) = record(kPotion, 5, 2);
  DialogNeighbours& neighbours = Neighbours();
  // Slot 5 is prepared for place 6. It stays without a price until stallPriceEntered() runs.
  ASSERT_TRUE(neighbours.stallAdd(CDlgStall::kKindItem, 5, 6, 0));
  // The item's price is not passed as an argument: it is taken from the shared input box, so the
  // box must hold "250" before the call. The pet's price further down is handed over as text.
  client::hud::CInputBox* box = client::hud::CInputBox::Instance();
  box->show("price", "250", orvix::engine::kEditModeNumber, 100000000, false, nullptr, nullptr,
            nullptr);
  neighbours.stallPriceEntered();
  EXPECT_EQ(dialog.itemGoods()[6], (Entry{250, 6, 5}));
  neighbours.stallMoveEntry(6, 1);
  EXPECT_EQ(dialog.itemGoods()[1], (Entry{250, 1, 5}));
  // Forgetting works by inventory slot and finds the goods at place 1, where the move had put
  // them. It leaves a last taken-off copy like a direct take-off.
  neighbours.stallForgetSlot(5);
  EXPECT_EQ(dialog.itemGoods()[1].price, 0u);
  EXPECT_EQ(dialog.lastItemOff()[1], (Entry{250, 1, 5}));
  pets({3});
  // With -1 no place is asked for, and the pet lands at the first free one, 0.
  ASSERT_TRUE(neighbours.stallPreparePet(3, -1));
  neighbours.stallPetPriceEntered(3, "70");
  EXPECT_EQ(dialog.petGoods()[0], (Entry{70, 0, 3}));
  neighbours.stallRemovePet(3);
  EXPECT_EQ(dialog.petGoods()[0].price, 0u);
  EXPECT_FALSE(CDlgPet::Instance()->table().stallLocked(3));
  uint8_t code = 0;
  int32_t position = 0;
  // The widget is found by its grid and place even though no pet stands at place 4. The code and
  // the position come back through the last two arguments.
  EXPECT_TRUE(neighbours.locateItemWidget(dialog.petCell(), 4, code, position));
  EXPECT_EQ(code, 12);
  EXPECT_EQ(position, 4);
}

TEST_F(StallTest, ARightClickTakesGoodsOffUnlessTheUserKeepsTheStallOpen) {
  CDlgStall& dialog = stall();
  ASSERT_TRUE(list(2, "20", 3, false));
  // The open state comes first because the goods must survive it: the second pass takes off the
  // same goods at place 3.
  for (const int32_t state : {CDlgStall::kStallState, 0}) {
    SCOPED_TRACE(state);
    user_->_eState = state;
    hints.clear();
    orvix::engine::GUIEvent right = event(orvix::engine::kEventRightClick, dialog.itemCell());
    // data1 is the place that was clicked, here the one holding slot 2.
    right.data1 = 3;
    EXPECT_EQ(dialog.ProcessMsg(&right), 2);
    const bool kept = state == CDlgStall::kStallState;
    EXPECT_EQ(hints, kept ? std::vector<std::string>{"STRING_STALL_STATE_CANNOT_CHANGE"}
                          : std::vector<std::string>{});
    EXPECT_EQ(dialog.itemGoods()[3].price, kept ? 20u : 0u);
  }
}

TEST_F(StallTest, TheOpeningChecksItsTextsAndGoodsBeforeRequest498) {
  // 15 characters of three bytes, and one byte more.
  std::string title45;
  // Three UTF-8 bytes make one character, so 15 rounds give 45 bytes. The limit is on bytes: the
  // one added letter makes 46 and is refused, although that is just 16 characters.
  for (int i = 0; i < 15; ++i) title45 += "\xE4\xB8\xAD";
  const std::string title46 = title45 + "x";
  struct Case {
    const char* name;
    std::string title;
    size_t ad;
    bool item;
    bool pet;
    const char* hint;  // nullptr: sent
  } cases[] = {
      {"title 45", title45, 3, true, false, nullptr},
      {"title 46", title46, 3, true, false, "STRING_STALL_TITLE_SIZE_ERROR"},
      {"advertisement 165", "Ab", 165, true, false, nullptr},
      {"advertisement 166", "Ab", 166, true, false, "STRING_STALL_AD_SIZE_ERROR"},
      {"pets only", "Ab", 0, false, true, nullptr},
      {"no goods", "Ab", 0, false, false, "STRING_STALL_NEED_GOOD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDlgStall& dialog = stall();
    dialog.reset();
    // The pet is there in every case, but it is listed just where the case asks for it, so a pet
    // standing on the pet page does not count as goods.
    pets({1});
    if (c.item) ASSERT_TRUE(list(6, "300", 2, false));
    if (c.pet) ASSERT_TRUE(listPet(1, "9"));
    const std::string& title = c.title;
    // Parentheses are needed here: they give c.ad times the letter, whereas braces would be read
    // as a list of characters.
    const std::string ad(c.ad, 'a');
    setText(dialog.titleEdit(), title);
    setText(dialog.adEdit(), ad);
    connection_.requests.clear();
    hints.clear();
    dialog.requestStall();
    if (c.hint != nullptr) {
      EXPECT_TRUE(requests().empty());
      EXPECT_TRUE(hinted(c.hint));
      continue;
    }
    ASSERT_EQ(dialog.title(), title);
    // 498 is 0x01F2, low byte first. Then come the lengths of the two texts and the numbers of
    // items and pets, which are 0 or 1 here, so the flags serve as counts.
    Bytes expected{0xF2,
                   1,
                   static_cast<uint8_t>(title.size()),
                   static_cast<uint8_t>(c.ad),
                   uint8_t{c.item},
                   uint8_t{c.pet}};
    // The texts follow without a terminator, as their lengths stand in the head.
    expected.insert(expected.end(), title.begin(), title.end());
    expected.insert(expected.end(), ad.begin(), ad.end());
    // Six bytes an entry: the price in four bytes low byte first, the place, the slot. 300 is
    // 0x012C and gives 2C 01 00 00, then place 2 and slot 6. The items come before the pets, whose
    // price 9 is followed by place 0 and index 1.
    if (c.item) expected.insert(expected.end(), {0x2C, 1, 0, 0, 2, 6});
    if (c.pet) expected.insert(expected.end(), {9, 0, 0, 0, 0, 1});
    EXPECT_EQ(requests(), std::vector<Bytes>{expected});
  }
}

TEST_F(StallTest, TheScriptOrTheUsersPermissionStopsTheOpening) {
  // A script stops the opening when its function answers false. A value that is no function, or a
  // function that raises, lets the request go out. The user's permission stops it without any
  // script.
  struct Case {
    const char* name;
    const char* script;
    bool allowed;
    bool sent;
  } cases[] = {
      {"script allows", "CallBack = {canStall = function() return true end}", true, true},
      {"script refuses", "CallBack = {canStall = function() return false end}", true, false},
      {"no function", "CallBack = {canStall = 5}", true, true},
      {"script raises", "CallBack = {canStall = function() error('x') end}", true, true},
      {"not allowed", "CallBack = nil", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDlgStall& dialog = stall();
    dialog.reset();
    ASSERT_TRUE(list(6, "300"));
    runScript(c.script);
    // The fixture's canOpen callback reads this member when it is called, so setting it now is
    // enough for the request below.
    allowed = c.allowed;
    connection_.requests.clear();
    dialog.requestStall();
    EXPECT_EQ(requests().size(), c.sent ? 1u : 0u);
  }
}

TEST_F(StallTest, RenewingSendsTheAdvertisementBelow166BytesAndRefusesLonger) {
  CDlgStall& dialog = stall();
  // The order matters: the refused 166 bytes are checked against the 165 that the first pass has
  // stored.
  for (size_t length : {size_t{165}, size_t{166}}) {
    SCOPED_TRACE(length);
    const std::string ad(length, 'b');
    setText(dialog.adEdit(), ad);
    connection_.requests.clear();
    hints.clear();
    const bool sent = dialog.renewAd();
    if (length == 166) {
      EXPECT_FALSE(sent);
      EXPECT_TRUE(requests().empty());
      EXPECT_TRUE(hinted("STRING_STALL_AD_SIZE_ERROR"));
      EXPECT_EQ(dialog.ad().size(), 165u) << "the renewed text stays";
      continue;
    }
    EXPECT_TRUE(sent);
    // 509 is 0x01FD, low byte first, followed by the length in one byte and the text itself.
    Bytes expected{0xFD, 1, 165};
    expected.insert(expected.end(), ad.begin(), ad.end());
    EXPECT_EQ(requests(), std::vector<Bytes>{expected});
    EXPECT_TRUE(hinted("STRING_STALL_ADRENEW"));
  }
}

TEST_F(StallTest, StartAndStopTurnTheButtonsAndTheTitleEditAndCloseSends501) {
  CDlgStall& dialog = stall();
  // Shown first, so that the hidden dialog after the start is the start's own doing.
  dialog.Show(true, false);
  dialog.onA2CStallStart();
  EXPECT_TRUE(dialog.isOpen());
  EXPECT_FALSE(CDlgStall::isShow());
  EXPECT_FALSE(dialog.startButton()->isEnabled());
  EXPECT_TRUE(dialog.cancelButton()->isEnabled());
  EXPECT_TRUE(dialog.renewButton()->isEnabled());
  EXPECT_FALSE(dialog.titleEdit()->isEnabled());
  int32_t r = 0, g = 0, b = 0, a = 0;
  dialog.titleEdit()->getColor(&r, &g, &b, &a);
  // The red part alone is compared, which is enough to tell the greyed title from the white one.
  EXPECT_EQ(r, CDlgStall::kGreyedTitle);
  connection_.requests.clear();
  orvix::engine::GUIEvent click = event(orvix::engine::kEventClick, dialog.cancelButton());
  EXPECT_EQ(dialog.ProcessMsg(&click), 2);
  // 501 is 0x01F5 and has no body. The click sends the request; the test then plays the server's
  // stop by calling the handler directly.
  EXPECT_EQ(requests(), std::vector<Bytes>{Bytes({0xF5, 1})});
  dialog.onA2CStallCancel();
  EXPECT_FALSE(dialog.isOpen());
  EXPECT_TRUE(dialog.startButton()->isEnabled());
  EXPECT_FALSE(dialog.cancelButton()->isEnabled());
  EXPECT_TRUE(dialog.titleEdit()->isEnabled());
  dialog.titleEdit()->getColor(&r, &g, &b, &a);
  EXPECT_EQ(r, CDlgStall::kWhiteTitle);
}

TEST_F(StallTest, ASaleHintsTheBuyerAndFreesThePlaceAndAPlaceOutsideIsRefused) {
  CDlgStall& dialog = stall();
  ASSERT_TRUE(list(8, "120", 5, false));
  const cvgame::msg::Mpid buyer{{kBuyer.key, kBuyer.index}};
  // The inventory's message took the item off first.
  ASSERT_TRUE(dialog.removeItemGoodsBySlot(8));
  hints.clear();
  // The sale names the place and the item's id. The entry at place 5 is already empty by now, and
  // the hint must still carry the buyer and the item's name.
  EXPECT_TRUE(dialog.onGoodsSold(cvgame::msg::kStallGoodsItem, 5, buyer, kPotion));
  ASSERT_EQ(hints.size(), 1u);
  // The format's first two fields both show the buyer's name, so it stands there twice.
  EXPECT_EQ(hints[0].rfind("ITEM Rolf|Rolf|", 0), 0u) << hints[0];
  EXPECT_NE(hints[0].find(cvdata::ItemDBClient::instance().getItemInfo(kPotion)->sName),
            std::string::npos);
  EXPECT_EQ(dialog.itemGoods()[5].price, 0u);
  // 20 and 5 are one past the last item and pet place. Such a report is answered false with one
  // log line and gives the user no hint.
  for (const auto& [kind, place] : {std::pair{cvgame::msg::kStallGoodsItem, uint8_t{20}},
                                    std::pair{cvgame::msg::kStallGoodsPet, uint8_t{5}}}) {
    SCOPED_TRACE(int{place});
    log_.clear();
    hints.clear();
    EXPECT_FALSE(dialog.onGoodsSold(kind, place, buyer, kPotion));
    EXPECT_EQ(errorLines("outside the stall"), 1u);
    EXPECT_TRUE(hints.empty());
  }
}

TEST_F(StallTest, AViewerInViewIsNamedAndAnUnknownOneLogged) {
  CDlgStall& dialog = stall();
  // The fixture puts the player of kBuyer into the game and never adds kAbsent, so just the first
  // id leads to a name.
  for (const auto& [viewer, named] : {std::pair{kBuyer, true}, std::pair{kAbsent, false}}) {
    Bytes bytes;
    cvgame::msg::encode(cvgame::msg::StallOtherView{.viewer = {{viewer.key, viewer.index}}}, bytes);
    hints.clear();
    log_.clear();
    // An unknown viewer is no failure of the message: the answer is 0 as well, and the log alone
    // shows the difference. Without any bytes the answer is -1, as the last line checks.
    EXPECT_EQ(dialog.onA2COtherView(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
    EXPECT_EQ(hints, named ? std::vector<std::string>{"VIEW Rolf"} : std::vector<std::string>{});
    EXPECT_EQ(errorLines("is not find!"), named ? 0u : 1u);
  }
  EXPECT_EQ(dialog.onA2COtherView(nullptr, 0), -1);
}

TEST_F(StallTest, TimedGoodsRunningOutLeaveAtTheNextCheck) {
  CDlgStall& dialog = stall();
  zephrin::Item timed = record(kPotion, 11, 2);
  // The 500 given here have run out by the last update, whose second argument has moved on by 600,
  // from 10000 to 10600.
  timed.nTime = 500;
  *inventory().GetInvItem(11) = timed;
  ASSERT_TRUE(list(11, "10"));
  dialog.update(true, 10000, 100);
  EXPECT_EQ(dialog.itemGoods()[0].price, 10u);
  // The first argument is false, so the goods stay listed at 10500 and leave at the next update
  // that passes true.
  dialog.update(false, 10500, 1000);
  EXPECT_EQ(dialog.itemGoods()[0].price, 10u) << "hidden, nothing is checked";
  dialog.update(true, 10600, 1000);
  EXPECT_EQ(dialog.itemGoods()[0].price, 0u);
  // Goods that ran out give their inventory lock back just as goods taken off by hand do.
  EXPECT_FALSE(inventory().isInvItemLocked(11));
}

// (grid, place, the player's money) -> the goods' tooltip with the price
// line (the stack's text for more than one), or none for a place without
// goods or outside the grid.
TEST_F(StallTest, AGoodsTooltipIsItsItemOrPetWithThePriceAndAFreePlaceHasNone) {
  LoadSalePriceTables(
      [this](const std::string& name, const std::string& text) { writeData(name, text); });
  // Read through a reference by the answer below, so each case's assignment takes effect at once;
  // it has to outlive the answer.
  uint32_t money = 0;
  const PlayerMoneyAnswer answer(money);
  // The own goods still lie in the inventory, so the tooltip asks for enchant lines with the
  // inventory slot, through another script function than the buyer's side uses.
  runScript(
      "ItemManager.setItemExtraEnchantPrompt = function(slot) "
      "table.insert(calls, 'enchant ' .. slot) end");
  CDlgStall& dialog = stall();
  ASSERT_TRUE(list(3, "40", 0, false));  // four potions
  *inventory().GetInvItem(6) = record(kSword, 6, 100);
  // record() was given 100 for this sword, yet its line below is the plain price without a count.
  ASSERT_TRUE(list(6, "70", 5, false));
  pets({2});
  // The pet of index 2 takes the first free place, which is why the pet cases hover place 0.
  ASSERT_TRUE(listPet(2, "90"));
  takeCalls();
  // Each price is tried at or above the money needed and one below it: 40 pays for the four
  // potions together and 39 does not, 89 is short of the pet's 90. Short items and short pets
  // differ in colour, as their lines use separate constants.
  const StallPromptCase cases[] = {
      {"the potions' stack",
       false,
       0,
       40,
       "item1001",
       {{"stall price 4 for " + MoneyText(40), kAffordableLine}},
       "enchant 3"},
      {"the potions, short",
       false,
       0,
       39,
       "item1001",
       {{"stall price 4 for " + MoneyText(40), kShortLine}},
       "enchant 3"},
      {"the sword",
       false,
       5,
       100,
       "item1004",
       {{"stall price " + MoneyText(70), kAffordableLine}},
       "enchant 6"},
      {"a free item place", false, 1, 100, nullptr, {}, ""},
      {"past the item places", false, CDlgStall::kItemPlaces, 100, nullptr, {}, ""},
      {"the pet", true, 0, 100, "", {{"pet price " + MoneyText(90), kAffordableLine}}, ""},
      {"the pet, short", true, 0, 89, "", {{"pet price " + MoneyText(90), kShortPetLine}}, ""},
      {"a free pet place", true, 1, 100, nullptr, {}, ""},
      {"past the pet places", true, CDlgStall::kPetPlaces, 100, nullptr, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    money = c.money;
    // Made anew for each case, so that a place without goods is seen with an empty prompt and not
    // with the previous lines.
    orvix::engine::SuPrompt content;
    ExpectStallPrompt(
        dialog, c, [this] { return takeCalls(); },
        "the scripts' enchant lines of the inventory slot", content);
  }
}

}  // namespace
}  // namespace client::dialogs::test
