// The player trade's start, the user's requests (the offer's six checks,
// taking back, the typed money), the server's changes of either side's
// offer, the refused slots and short records, and the trade's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvix/engine/gui/gui_prompt.h"
#include "trade_player_fixture.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;

TEST_F(TradePlayerTest, TheRequestsHaveTheirLengths) {
  struct Case {
    Bytes bytes;
    size_t length;
  };
  // Each length counts the two bytes of the message id: two slots of a byte each make 2 + 1 + 1 =
  // 4, and the money's four bytes make 6. The goods confirmation has no fixed length, as it takes
  // 3 bytes when withdrawn and 27 when given.
  const Case cases[] = {
      {EncodedOf(trade_msg::TradePlayerAddItemRequest{.inventorySlot = 3, .tradeSlot = 1}), 4},
      {EncodedOf(trade_msg::TradePlayerRemoveItemRequest{.tradeSlot = 1}), 3},
      {EncodedOf(trade_msg::TradePlayerGoldRequest{.money = 5}), 6},
      {EncodedOf(trade_msg::TradePlayerAddPetRequest{.petIndex = 2}), 3},
      {EncodedOf(trade_msg::TradePlayerRemovePetRequest{.petSlot = 2}), 3},
      {EncodedOf(trade_msg::TradePlayerConfirmRequest{}), 2},
      {EncodedOf(trade_msg::TradePlayerConfirmGoodsRequest{.confirmed = 0}), 3},
      {EncodedOf(trade_msg::TradePlayerConfirmGoodsRequest{.confirmed = 1}), 27},
      {EncodedOf(trade_msg::TradePlayerCloseRequest{}), 2},
  };
  // The plus turns the byte into an int, so a failure prints the message id as a number and not as
  // a character.
  for (const Case& c : cases) EXPECT_EQ(c.bytes.size(), c.length) << +c.bytes[0];
}

TEST_F(TradePlayerTest, TheTradesStartShowsTheDialogWithThePartnersName) {
  CDlgTradePlayer& trade = trading();
  EXPECT_TRUE(CDlgTradePlayer::isShow());
  EXPECT_TRUE(CDlgItem::isShow());
  EXPECT_EQ(trade.titleLabel()->getCaption(), "Trade with ann");
  EXPECT_EQ(trade.partner(), kPartnerId);
  EXPECT_EQ(+user_->_bTradeFlag, 1);
  // The OK button starts disabled while the goods box can already be used, so a fresh trade cannot
  // be confirmed at once.
  EXPECT_FALSE(trade.okButton()->isEnabled());
  EXPECT_TRUE(trade.goodsBox()->isEnabled());
  EXPECT_EQ(trade.selfGoldEdit()->getCaption(), "0");
  EXPECT_EQ(trade.firstFreeTradeSlot(), 0);
  EXPECT_EQ(trade.goldIconSize(), 20u);
}

// The offer's checks in their order: (the record, the item check, the
// bind, the trade slot asked for, the offer before) -> request or hint.
TEST_F(TradePlayerTest, AnOfferPassesItsSixChecksInOrder) {
  struct Case {
    const char* name;
    uint8_t slot;
    const char* script;
    uint8_t place;
    int offeredBefore;  // trade slots filled first, with slots 10, 11, ...
    const char* hint;
    Bytes request;
  };
  // A place of 255 asks for no particular trade slot. The bytes of a request are the id 175 in two
  // bytes, low byte first, then the inventory slot and the trade slot: with places 0 and 1 filled,
  // slot 3 goes out as 175, 0, 3, 2. An empty place asked for, such as 7, is replaced by the first
  // free one, while a filled place is kept as asked.
  const Case cases[] = {
      {"an empty slot", 9, "", 255, 0, "", {}},
      {"an untradable type", 2, "", 255, 0, "STRING_CANNOT_TRADE", {}},
      {"the scripts refuse the item", 3, "tradable = false", 255, 0, "STRING_CANNOT_TRADE", {}},
      {"bound untradable", 3, "bind = 4", 255, 0, "ITEM_BIND_UNTRADE", {}},
      {"the trade is full", 3, "", 255, 15, "TRADE_TRADE_FULL", {}},
      {"already offered", 10, "", 255, 1, "TRADEPLAYER_ITEM_IN_SLOT", {}},
      {"the first free place", 3, "", 255, 2, "", {175, 0, 3, 2}},
      {"an empty place asked for takes the first free", 3, "", 7, 1, "", {175, 0, 3, 1}},
      {"a filled place asked for", 3, "", 0, 1, "", {175, 0, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 3 holds the potion that passes unless a script or a full trade stops it, slot 2 the
    // type that cannot be traded, and slot 9 stays empty for the first row.
    std::vector<zephrin::Item> records = {record(kPotion, 3, 5), record(kPouch, 2, 1)};
    // The items offered beforehand lie from slot 10 upwards, clear of slots 2, 3 and 9. Only the
    // row that offers slot 10 again therefore meets an item already in the trade.
    for (int i = 0; i < c.offeredBefore; ++i)
      records.push_back(record(kPotion, static_cast<uint8_t>(10 + i), 1));
    CDlgTradePlayer& trade = trading(records);
    // The places are filled by the server's message and not by addItem, so the checks under test
    // play no part in the preparation.
    for (int i = 0; i < c.offeredBefore; ++i)
      ASSERT_EQ(deliver(offered(kUserSide, static_cast<uint8_t>(10 + i), static_cast<uint8_t>(i),
                                record(kPotion, static_cast<uint8_t>(10 + i), 1))),
                0);
    // The script runs after the preparation and just before the offer, so that it affects this one
    // call.
    runScript(c.script);
    // Requests and hints from the preparation are dropped, which leaves only what addItem itself
    // causes.
    connection_.requests.clear();
    hints.clear();
    trade.addItem(c.slot, c.place);
    EXPECT_EQ(requests(), c.request.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{c.request});
    if (*c.hint != '\0')
      EXPECT_TRUE(hinted(c.hint)) << c.hint;
    else
      EXPECT_TRUE(hints.empty());
    // The script's values are put back for the next row. A leftover "tradable = false" would stop
    // the row of the bind at the earlier check.
    runScript("tradable = true bind = 0");
    trade.resetTrade();
    CDlgTradePlayer::destroy();
  }
}

TEST_F(TradePlayerTest, ADropOnAnEmptyCellTakesTheFirstFreePlaceAndOnAFilledOneThatPlace) {
  CDlgTradePlayer& trade =
      trading({record(kPotion, 3, 5), record(kSword, 4, 100), record(kPotion, 5, 1)});
  // The potion of slot 5 fills place 0, so place 1 is the first free one and place 0 can serve as
  // the filled target.
  ASSERT_EQ(deliver(offered(kUserSide, 5, 0, record(kPotion, 5, 1))), 0);
  connection_.requests.clear();
  EXPECT_EQ(dropFromInventory(trade.getSelfItemCell(), 3, 6), 2);
  EXPECT_EQ(dropFromInventory(trade.getSelfItemCell(), 4, 0), 2);
  // The drop on cell 6 asks for place 1, and the drop on cell 0 asks for place 0 although it is
  // taken. No answer of the server comes between the drops, so the first one fills nothing.
  EXPECT_EQ(requests(), (std::vector<Bytes>{{175, 0, 3, 1}, {175, 0, 4, 0}}));
}

TEST_F(TradePlayerTest, TheInventorysRightClickOffersTheItemAndItsOfferedSlotsAreHeld) {
  CDlgTradePlayer& trade = trading({record(kPotion, 3, 5), record(kSword, 4, 100)});
  // The click goes to the inventory's own grid and the inventory handles it, yet the request that
  // follows is the trade's: slot 4 to the first free place, 0.
  orvix::engine::GUIEvent click =
      event(orvix::engine::kEventRightClick, CDlgItem::existing()->getCellGrid(), 4);
  CDlgItem::existing()->ProcessMsg(&click);
  EXPECT_EQ(requests(), (std::vector<Bytes>{{175, 0, 4, 0}}));
  ASSERT_EQ(deliver(offered(kUserSide, 3, 0, record(kPotion, 3, 5))), 0);
  EXPECT_TRUE(trade.isInventorySlotInTrade(3));
  EXPECT_TRUE(CDlgItem::existing()->isInvItemLocked(3));
  EXPECT_TRUE(Neighbours().tradeListsSlot(3));
  // Slot 4 was asked for by the click, but the server has not confirmed it. Only a confirmed offer
  // lists and holds a slot, so this one is still free.
  EXPECT_FALSE(Neighbours().tradeListsSlot(4));
  EXPECT_EQ(Neighbours().tradeFreeSlot(), 1);
  // The inventory refuses to move an offered slot.
  connection_.requests.clear();
  // The move is stopped in the client, before anything reaches the server.
  CDlgItem::existing()->requestMoveItem(3, 20, 0);
  EXPECT_TRUE(requests().empty());
}

TEST_F(TradePlayerTest, TakingBackAskesOnlyForAFilledPlaceAndAPetWithoutATest) {
  CDlgTradePlayer& trade = trading({record(kPotion, 3, 5)});
  ASSERT_EQ(deliver(offered(kUserSide, 3, 2, record(kPotion, 3, 5))), 0);
  connection_.requests.clear();
  EXPECT_EQ(send(trade, orvix::engine::kEventRightClick, trade.getSelfItemCell(), 2), 2);
  // Place 1 is empty, so nothing is requested. The return value is 2 all the same, so it says that
  // the event was taken and not that a request went out.
  EXPECT_EQ(send(trade, orvix::engine::kEventRightClick, trade.getSelfItemCell(), 1), 2);
  // No pet was offered here, and the request for pet slot 1 still goes out. Unlike items, pets are
  // not checked against the trade's own list.
  EXPECT_EQ(send(trade, orvix::engine::kEventDragNowhere, trade.getSelfPetCell(), 0, 1), 2);
  // Place 40 lies past the last place, 14, and must be dropped without a request.
  trade.removeItem(40);
  EXPECT_EQ(requests(), (std::vector<Bytes>{{177, 0, 2}, {183, 0, 1}}));
}

TEST_F(TradePlayerTest, TheSameMoneyTwiceIsSentOnce) {
  CDlgTradePlayer& trade = trading();
  trade.selfGoldEdit()->setCaption("500");
  trade.update();
  trade.update();
  // The comparison is between numbers and not texts: "0500" reads as 500, the amount already sent.
  trade.selfGoldEdit()->setCaption("0500");
  trade.update();
  // 500 is 0x01F4 and goes out with the low byte first, as F4 01 00 00.
  EXPECT_EQ(requests(), (std::vector<Bytes>{{179, 0, 0xF4, 0x01, 0, 0}}));
  EXPECT_EQ(trade.lastSentGold(), 500u);
}

// The typed money is read with a bounded parser: a text out of range or
// not of digits counts as 0 and the box shows the amount kept.
TEST_F(TradePlayerTest, TypedMoneyOutOfRangeCountsAsZeroAndTheBoxShowsTheKeptAmount) {
  struct Case {
    const char* typed;
    uint32_t read;
  };
  // The first two rows stand on either side of the largest 32-bit number: 4294967295 is read whole
  // and one more gives 0, not a wrapped or cut-off amount. A text must be digits throughout, so
  // "12a" gives 0 and not 12.
  const Case cases[] = {{"4294967295", 4294967295u},
                        {"4294967296", 0},
                        {"99999999999999999999", 0},
                        {"12a", 0},
                        {"", 0},
                        {"-5", 0}};
  for (const Case& c : cases) EXPECT_EQ(CDlgTradePlayer::readMoney(c.typed), c.read) << c.typed;
  CDlgTradePlayer& trade = trading();
  trade.selfGoldEdit()->setCaption("300");
  trade.sendGold();
  trade.selfGoldEdit()->setCaption("99999999999");
  // The text is out of range and counts as 0. That differs from the 300 sent before, so a request
  // with 0 goes out and the box is rewritten to "0".
  trade.sendGold();
  EXPECT_EQ(requests(), (std::vector<Bytes>{{179, 0, 0x2C, 0x01, 0, 0}, {179, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(trade.selfGoldEdit()->getCaption(), "0");
}

TEST_F(TradePlayerTest, EachSidesChangesReachItsCellsAndAmounts) {
  CDlgTradePlayer& trade = trading({record(kPotion, 3, 5)});
  ASSERT_EQ(deliver(offered(kPartnerSide, 9, 4, record(kSword, 9, 100))), 0);
  // The partner's side keeps the whole item record at its place, while the user's side keeps only
  // the number of the inventory slot, as the check of selfItemSlots shows.
  EXPECT_EQ(+trade.targetItems()[4].nID, kSword);
  EXPECT_NE(trade.getTargetItemCell()->getItemAt(4), nullptr);
  ASSERT_EQ(deliver(offered(kUserSide, 3, 1, record(kPotion, 3, 5))), 0);
  EXPECT_EQ(trade.selfItemSlots()[1], 3);
  ASSERT_NE(trade.getSelfItemCell()->getItemAt(1), nullptr);
  EXPECT_EQ(trade.getSelfItemCell()->getItemAt(1)->getLabelRB()->getCaption(), "5");
  EXPECT_TRUE(CDlgItem::existing()->isInvItemLocked(3));
  ASSERT_EQ(deliver(trade_msg::TradePlayerGold{.owner = kPartnerSide, .money = 500}), 0);
  EXPECT_EQ(trade.targetGold(), 500u);
  EXPECT_NE(captionOf(trade.targetGoldText()), "");
  // An amount for the user's own side replaces both the last sent amount and the text of the box,
  // so the two agree afterwards.
  ASSERT_EQ(deliver(trade_msg::TradePlayerGold{.owner = kUserSide, .money = 42}), 0);
  EXPECT_EQ(trade.lastSentGold(), 42u);
  EXPECT_EQ(trade.selfGoldEdit()->getCaption(), "42");
  // Taken back: the user's slot unlocked, the partner's place empty.
  ASSERT_EQ(deliver(trade_msg::TradePlayerRemoveItem{
                .owner = kUserSide, .tradeSlot = 1, .inventorySlot = 3}),
            0);
  EXPECT_EQ(trade.selfItemSlots()[1], CDlgTradePlayer::kNone);
  EXPECT_EQ(trade.getSelfItemCell()->getItemAt(1), nullptr);
  EXPECT_FALSE(CDlgItem::existing()->isInvItemLocked(3));
  // The calls noted so far are thrown away, so that the next reading holds the partner's removal
  // alone.
  takeCalls();
  ASSERT_EQ(deliver(trade_msg::TradePlayerRemoveItem{
                .owner = kPartnerSide, .tradeSlot = 4, .inventorySlot = 9}),
            0);
  // A place that was emptied carries the type number 255, while a place never filled in this trade
  // still has 0. Code that looks for an empty partner's place has to expect both.
  EXPECT_EQ(+trade.targetItems()[4].nID, 255u);
  EXPECT_EQ(trade.getTargetItemCell()->getItemAt(4), nullptr);
  EXPECT_EQ(takeCalls(), "delTarget 4");
}

TEST_F(TradePlayerTest, APartnersPetGoesThroughThePetDialogsPart) {
  std::vector<size_t> streams;
  // The replacement notes the length of the stream and sets the level to 9. The mob number comes
  // from the record and the level only from this function, so the two checks below show that both
  // steps reach the same pet.
  Neighbours().tradePets.initPartnerPet = [&streams](client::characters::ClientPetData& pet,
                                                     const uint8_t*, size_t length) {
    streams.push_back(length);
    pet.petData._cLevel = 9;
  };
  CDlgTradePlayer& trade = trading();
  trade_msg::TradePlayerAddPet pet{.owner = kPartnerSide, .petIndex = 5, .petSlot = 2};
  zephrin::PetData record{};
  record._cPos = 5;
  record._nMobID = 77;
  // The record travels as the raw bytes of the structure, so the message is filled with exactly
  // its size.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  pet.pet.assign(bytes, bytes + sizeof record);
  pet.stream = {2, 0, 0, 0, 0, 0};
  ASSERT_EQ(deliver(pet), 0);
  const int32_t mob = trade.targetPets()[2].petData._nMobID;
  EXPECT_EQ(mob, 77);
  EXPECT_EQ(+trade.targetPets()[2].petData._cLevel, 9);
  EXPECT_EQ(streams, (std::vector<size_t>{6}));
  ASSERT_EQ(deliver(trade_msg::TradePlayerRemovePet{.owner = kPartnerSide, .petSlot = 2}), 0);
  // An empty pet place is known by its position being kNone, which is also its state before any
  // pet arrives.
  EXPECT_EQ(+trade.targetPets()[2].petData._cPos, CDlgTradePlayer::kNone);
  // The user's pet that the pet list does not hold is logged and ignored.
  pet.owner = kUserSide;
  log_.clear();
  // A pet missing from the list still counts as a handled message and returns 0, unlike a slot
  // outside the trade, which returns -1.
  ASSERT_EQ(deliver(pet), 0);
  EXPECT_EQ(trade.selfPetSlots()[2], CDlgTradePlayer::kNone);
  EXPECT_EQ(logLines("CDlgTradePlayer::OnA2CTradePlayerAddPet]pMsg->cFrom = 5."), 1);
}

// A trade slot of 15 or more or a pet slot of 3 or more from the server
// is refused with an Error line, and nothing is written.
TEST_F(TradePlayerTest, SlotsOutsideTheTradeFromTheServerAreRefused) {
  CDlgTradePlayer& trade = trading({record(kPotion, 3, 5)});
  // Pet slots run from 0 to 2, so 3 is the first one outside. The record below has its full 110
  // bytes, which leaves the slot as the only reason to refuse.
  trade_msg::TradePlayerAddPet pet{.owner = kPartnerSide, .petIndex = 1, .petSlot = 3};
  pet.pet.assign(110, 0);
  // Item places run from 0 to 14. The value 15 tests the edge and 200 a number far beyond it, once
  // for each side.
  EXPECT_EQ(deliver(offered(kPartnerSide, 3, 15, record(kSword, 3, 100))), -1);
  EXPECT_EQ(deliver(offered(kUserSide, 3, 200, record(kPotion, 3, 5))), -1);
  EXPECT_EQ(deliver(trade_msg::TradePlayerRemoveItem{
                .owner = kUserSide, .tradeSlot = 15, .inventorySlot = 3}),
            -1);
  EXPECT_EQ(deliver(pet), -1);
  EXPECT_EQ(deliver(trade_msg::TradePlayerRemovePet{.owner = kUserSide, .petSlot = 3}), -1);
  // One line for each of the five refused messages: two items added, one removed, one pet added
  // and one removed.
  EXPECT_EQ(errorLines("is no slot of the trade: not handled."), 5u);
  // The refused messages named inventory slot 3, so a lock here would mean that the inventory was
  // changed before the place was checked.
  EXPECT_FALSE(CDlgItem::existing()->isInvItemLocked(3));
  for (uint8_t slot : trade.selfItemSlots()) EXPECT_EQ(slot, CDlgTradePlayer::kNone);
  for (const zephrin::Item& item : trade.targetItems()) EXPECT_EQ(+item.nID, 0u);
}

// 176's record and 182's pet record are read only inside the message: a
// length past the message's end refuses it.
TEST_F(TradePlayerTest, RecordsReachingPastTheMessageAreRefused) {
  CDlgTradePlayer& trade = trading();
  Bytes item = EncodedOf(offered(kPartnerSide, 3, 0, record(kSword, 3, 100)));
  // Only the last byte is missing. The length inside the message still announces the whole record,
  // so reading it would go one byte past the end.
  item.resize(item.size() - 1);
  EXPECT_EQ(handle(trade_msg::kTradePlayerAddItem, item), -1);
  trade_msg::TradePlayerAddPet pet{.owner = kPartnerSide, .petIndex = 1, .petSlot = 0};
  pet.pet.assign(110, 0);
  Bytes petBytes = EncodedOf(pet);
  // Twelve bytes stand before the pet's record, so 12 + 109 leaves it one byte short of its 110.
  petBytes.resize(12 + 109);
  EXPECT_EQ(handle(trade_msg::kTradePlayerAddPet, petBytes), -1);
  EXPECT_EQ(+trade.targetItems()[0].nID, 0u);
  EXPECT_EQ(+trade.targetPets()[0].petData._cPos, CDlgTradePlayer::kNone);
  for (const uint16_t id : {176, 178, 180, 184, 186, 188}) {
    // Five bytes are too few for each of these messages. All the ids are below 256, so the low
    // byte holds the whole id and the second byte is 0.
    const Bytes shortMessage = {static_cast<uint8_t>(id), 0, 43, 0, 0};
    EXPECT_EQ(handle(id, shortMessage), -1) << id;
  }
}

TEST_F(TradePlayerTest, ClosingDuringATradeSends190AndTheTradesEndDoesNot) {
  CDlgTradePlayer& trade = trading({record(kPotion, 3, 5)});
  ASSERT_EQ(deliver(offered(kUserSide, 3, 0, record(kPotion, 3, 5))), 0);
  connection_.requests.clear();
  takeCalls();
  orvix::engine::Widget* close = trade.getWindow()->getCloseButton().get();
  ASSERT_NE(close, nullptr);
  // The user's own closing hides the dialog and tells the server with 190. The server's end
  // arrives later as a message of its own.
  EXPECT_EQ(send(trade, orvix::engine::kEventClick, close), 2);
  EXPECT_FALSE(CDlgTradePlayer::isShow());
  EXPECT_EQ(requests(), (std::vector<Bytes>{{190, 0}}));
  EXPECT_EQ(takeCalls(), "clearTrade");
  // The server's end: reset and hidden, no second 190, the partner among
  // the friends' temporary list.
  connection_.requests.clear();
  // The dialog is already hidden when the end arrives, so the reset must not depend on its being
  // shown: the flag, the lock, the places and the partner are all cleared here.
  ASSERT_EQ(deliver(trade_msg::TradePlayerEnd{}), 0);
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(+user_->_bTradeFlag, 0);
  EXPECT_FALSE(CDlgItem::existing()->isInvItemLocked(3));
  EXPECT_EQ(trade.selfItemSlots()[0], CDlgTradePlayer::kNone);
  EXPECT_EQ(trade.partner(), cvgame::world::bxMPID{});
  ASSERT_EQ(friends.size(), 1u);
  // A search from the end that may start only at position 0 tests for a beginning. What follows
  // the fourth field is left open.
  EXPECT_EQ(friends[0].rfind("ann 0 100 ", 0), 0u) << friends[0];
}

TEST_F(TradePlayerTest, TheTradesEndWhileShownHidesWithoutARequest) {
  trading();
  ASSERT_EQ(deliver(trade_msg::TradePlayerEnd{}), 0);
  EXPECT_FALSE(CDlgTradePlayer::isShow());
  // Hiding because of the server's end must not take the path of the user's closing, which would
  // send 190 for a trade already over.
  EXPECT_TRUE(requests().empty());
}

TEST_F(TradePlayerTest, TheGamesDialogPointRowsAnswer) {
  // The 7 shows that the call really writes its answer: without a dialog, "created" has to put 0
  // in its place.
  int64_t answer = 7;
  EXPECT_TRUE(TradePlayerDialogCall("created", 0, answer));
  EXPECT_EQ(answer, 0);
  trading();
  EXPECT_TRUE(TradePlayerDialogCall("created", 0, answer));
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(TradePlayerDialogCall("shown", 0, answer));
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(TradePlayerDialogCall("update", 0, answer));
  EXPECT_TRUE(TradePlayerDialogCall("hide", 0, answer));
  EXPECT_FALSE(CDlgTradePlayer::isShow());
  // The return value tells whether the name is known and the answer holds the result, so an
  // unknown name gives false whatever the dialog's state.
  EXPECT_FALSE(TradePlayerDialogCall("refresh", 0, answer));
}

TEST_F(TradePlayerTest, ThePetDialogsTradePartAnswersNeutrallyWhileEmpty) {
  DialogNeighbours& table = Neighbours();
  orvix::engine::SuPrompt content;
  client::characters::ClientPetData pet;
  EXPECT_FALSE(table.tradePetListed(1));
  EXPECT_FALSE(table.tradePetListRow(nullptr));
  EXPECT_EQ(table.tradePetMobId(1), 0);
  EXPECT_FALSE(table.tradePetPrompt(1, content));
  EXPECT_FALSE(table.tradePartnerPetPrompt(pet, content));
  table.tradePetLock(1, true);
  table.tradePetsBusy(true);
  table.tradePetsShow(true);
  table.tradePetOfferSelected();
  table.tradePartnerPetInit(pet, nullptr, 0);
  // Ten calls were made and the missing part is logged once, so calls repeated while it is missing
  // do not fill the log.
  EXPECT_EQ(logLines("[DialogNeighbours] tradePets is not there yet"), 1);
}

}  // namespace
}  // namespace client::dialogs::test
