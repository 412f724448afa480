// The equipment and item messages on the headless game object: the shown
// set of the user and of another player, equipping and unequipping, a
// player's whole equipment with a position beyond the 28 records and a
// record that reads as nothing, the bank's list and its contact with the
// virtual NPC, the pet offer's box and its answers, a used item's effect
// slots, the tooltip slot, the monster book's teleport check, and the
// default port's answers of these groups.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/game/messages/item_messages.h"
#include "equip_refresh_probe.h"
#include "item_trade_fixture.h"
#include "zephrin/item.h"

namespace cvgame::world::test::items {
namespace {

using client::characters::kEquipCount;
using cvgame::msg::Bytes;
namespace msgs = cvgame::msg;

// The compact record of an item of the id at the position.
Bytes compactItem(uint32_t id, uint8_t position) {
  // clear() runs first, so the fields not set here hold the cleared state and two calls with the
  // same arguments describe the same item.
  zephrin::Item item;
  item.clear();
  item.nID = id;
  item.cSlot = position;
  item.wCountOrEndure = 1;
  zephrin::CompactItem compact{};
  // The bytes returned end at the size encode reports, not at the end of the CompactItem buffer.
  // Records appended to one another therefore follow without padding, which is how the list
  // messages below are built.
  const int32_t size = item.encode(compact, false);
  return Bytes(compact.begin(), compact.begin() + size);
}

// The user's set goes to the equipment dialog; another player shows the
// set on its body: the worn hat of each set is refreshed for it.
TEST_F(ItemTradeGameTest, TheUsersShownSetGoesToTheEquipmentDialogAndAnothersToItsLooks) {
  CClientCharUser* me = user(1);
  CClientCharPlayer* ann = player("ann", 7);
  // The probe reports wearers by DBID, so 4242 in a row's refreshedFor means ann.
  ann->DBID = 4242;
  // Positions 0 and 14 are filled on both characters, so whichever of the two sets a row shows has
  // an item on it to refresh. The cast gives both list elements the same pointer type; without it
  // the braced list has no single type to deduce.
  for (CClientCharPlayer* wearer : {static_cast<CClientCharPlayer*>(me), ann})
    for (const auto& [position, item] : {std::pair{0, 5001u}, std::pair{14, 5002u}}) {
      wearer->GetEquip(position)->nID = item;
      wearer->GetEquip(position)->wCountOrEndure = 1;  // not broken
    }
  EquipRefreshProbe refreshes(lua_);
  // The port lists name the expected dialog calls in order. cardShows is independent of who wears
  // the set: the info card may show the user or another player, and its refresh follows in both
  // cases. The second row, the user going to set 0 with the card on itself, gives showEquipSet 0,1
  // and then UpdateChangeEquipSet 0, while ann's row with the card gives the second call alone.
  struct Case {
    CClientCharPlayer* who;
    uint8_t set;
    bool cardShows;
    std::vector<std::string> port;
    std::vector<uint32_t> refreshedFor;
  } cases[] = {
      {me, 1, false, {"port:showEquipSet 1,1"}, {}},
      {me, 0, true, {"port:showEquipSet 0,1", "port:UpdateChangeEquipSet 0"}, {}},
      {ann, 1, false, {}, {4242}},
      {ann, 0, true, {"port:UpdateChangeEquipSet 0"}, {4242}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who->Name + " set " + std::to_string(c.set));
    recorder_.calls.clear();
    // The result is dropped on purpose: it empties the probe, so the check below counts the
    // refreshes of this row's message and not those of earlier rows.
    refreshes.take();
    // When the card is not to show the wearer, the port gets an id of all ones, which matches
    // neither character.
    port_.cardShows = c.cardShows ? c.who->MPID : bxMPID{0xFFFFFFFFu, 0xFFFFFFFFu};
    ASSERT_EQ(handle(msgs::EquipChange{.player = wire(c.who->MPID), .set = c.set}), 0);
    EXPECT_EQ(portCalls(), c.port);
    EXPECT_EQ(refreshes.take(), c.refreshedFor);
    // The character keeps the number of its shown set in every row, also for the user, whose
    // dialog is told as well.
    EXPECT_EQ(c.who->_cShowEquipSet, c.set);
  }
}

// Four messages run in turn on one recorder that is not cleared in between. The second port check
// therefore also proves that neither of ann's messages reached the dialog: the list grows from one
// call to two, both of them the user's.
TEST_F(ItemTradeGameTest, EquippingTellsTheScriptsAndMovesTheUsersItemOrStoresAnothers) {
  CClientCharUser* me = user(1);
  // Different DBIDs make the script notes at the end readable by sender: 11 for the user's equip,
  // 4242 twice for ann's equip, 4242 for her unequip and 11 for the user's unequip, five notes
  // from four messages.
  me->DBID = 11;
  CClientCharPlayer* ann = player("ann", 7);
  ann->DBID = 4242;
  // The position comes from the record and the slot from the message itself, so position 3 in the
  // record and slot 12 beside it arrive at the dialog as "3,12".
  ASSERT_EQ(handle(msgs::ItemEquip{
                .player = wire(me->MPID), .inventorySlot = 12, .record = compactItem(5001, 3)}),
            0);
  EXPECT_EQ(portCalls(), std::vector<std::string>{"port:OnA2CEquip 3,12"});
  EXPECT_EQ(uint32_t{me->getEquipArray()[3].nID}, 0u) << "the dialog moves the user's item";
  ASSERT_EQ(handle(msgs::ItemEquip{
                .player = wire(ann->MPID), .inventorySlot = 12, .record = compactItem(5002, 4)}),
            0);
  // For another player there is no dialog to move anything, so the handler writes the record into
  // the character's own array, and the unequip that follows empties the same place again.
  EXPECT_EQ(uint32_t{ann->getEquipArray()[4].nID}, 5002u);
  ASSERT_EQ(handle(msgs::ItemUnequip{.player = wire(ann->MPID), .position = 4, .inventorySlot = 9}),
            0);
  EXPECT_EQ(uint32_t{ann->getEquipArray()[4].nID}, 0u);
  ASSERT_EQ(handle(msgs::ItemUnequip{.player = wire(me->MPID), .position = 5, .inventorySlot = 9}),
            0);
  EXPECT_EQ(portCalls(),
            (std::vector<std::string>{"port:OnA2CEquip 3,12", "port:OnA2CUnequip 5,9"}));
  // Another's equip also refreshes its look of the item (for its id);
  // the emptied position shows nothing to ask about.
  EXPECT_EQ(
      scriptsNoted("setUpdateEquipPlayerDBID"),
      (std::vector<std::string>{"setUpdateEquipPlayerDBID,11", "setUpdateEquipPlayerDBID,4242",
                                "setUpdateEquipPlayerDBID,4242", "setUpdateEquipPlayerDBID,4242",
                                "setUpdateEquipPlayerDBID,11"}));
}

// A position beyond the 28 records, in an equip, an unequip and a list:
// logged, stored nowhere, and the records around it still stored.
TEST_F(ItemTradeGameTest, APositionBeyondTheEquipmentIsLoggedAndStoredNowhere) {
  CClientCharPlayer* ann = player("ann", 7);
  // A copy by value is needed, as getEquipArray points at the live records that the message is
  // about to change.
  const std::vector<zephrin::Item> before(ann->getEquipArray(), ann->getEquipArray() + kEquipCount);
  // The good positions 2 and 27 enclose the bad ones 30 and 31. That 27 is stored proves that the
  // walk goes on past a bad position instead of ending there; 27 is also the last valid index of
  // the 28 records.
  Bytes list = compactItem(5001, 2);
  for (const Bytes& more : {compactItem(5030, 30), compactItem(5031, 31), compactItem(5003, 27)})
    list.insert(list.end(), more.begin(), more.end());
  ASSERT_EQ(handle(msgs::EquipData{.player = wire(ann->MPID), .records = list}), 0);
  EXPECT_EQ(loggedStartingWith("[CGame::OnA2CEquipData] equipment position"), 1u)
      << "one line per message";
  EXPECT_EQ(uint32_t{ann->getEquipArray()[2].nID}, 5001u);
  EXPECT_EQ(uint32_t{ann->getEquipArray()[27].nID}, 5003u);
  // The untouched records show that a bad position is not folded into the range. Taken modulo 28,
  // position 31 would land on 3 and fail here, and 30 would land on 2, where the check above
  // expects 5001.
  for (int position = 0; position < kEquipCount; ++position)
    if (position != 2 && position != 27)
      EXPECT_EQ(uint32_t{ann->getEquipArray()[position].nID}, uint32_t{before[position].nID})
          << position;
  // 28 is the smallest position beyond the array and 200 one far beyond it. Both messages still
  // return 0: a bad position costs its own record, not the handling of the message.
  ASSERT_EQ(handle(msgs::ItemEquip{.player = wire(ann->MPID), .record = compactItem(5040, 28)}), 0);
  ASSERT_EQ(handle(msgs::ItemUnequip{.player = wire(ann->MPID), .position = 200}), 0);
  EXPECT_EQ(loggedStartingWith("[CGame::OnA2CItemEquip] equipment position 28"), 1u);
  EXPECT_EQ(loggedStartingWith("[CGame::OnA2CItemUnequip] equipment position 200"), 1u);
}

// A record that reads as nothing ends the walk; the records before it
// stay, in the equipment list and in the bank's list.
TEST_F(ItemTradeGameTest, ARecordThatReadsAsNothingEndsTheWalkAndKeepsTheOnesBefore) {
  CClientCharPlayer* ann = player("ann", 7);
  Bytes list = compactItem(5001, 2);
  list.push_back(0x01);  // no compact record fits in one byte
  // The unreadable tail is no failure of the message either; 0 comes back, with the first record
  // stored and one line in the log.
  ASSERT_EQ(handle(msgs::EquipData{.player = wire(ann->MPID), .records = list}), 0);
  EXPECT_EQ(uint32_t{ann->getEquipArray()[2].nID}, 5001u);
  EXPECT_EQ(loggedStartingWith("[CGame::OnA2CEquipData] the record at"), 1u);
  // The bank says three, holds two whole records and a cut one; its
  // dialogs are shown already.
  port_.bankShows = port_.inventoryShows = true;
  // Records 0 and 1 are whole and the single byte added last stands at index 2, which is the
  // number the log line names. With both shown flags set, showBank and showInventory stay out of
  // the port calls, so the list call can be checked alone.
  Bytes bank = compactItem(7001, 0);
  for (const Bytes& more : {compactItem(7002, 1)})
    bank.insert(bank.end(), more.begin(), more.end());
  bank.push_back(0x01);
  ASSERT_EQ(handle(msgs::ItemBank{.count = 3, .records = bank}), 0);
  // The dialog gets the list in one call, holding what could be read: two records although the
  // message announces three.
  EXPECT_EQ(portCalls(), std::vector<std::string>{"port:SetBankItemList 7001 7002"});
  EXPECT_EQ(loggedStartingWith("[CGame::OnA2CItemBank] record 2 reads as nothing"), 1u);
  // A count below the records lists only as many.
  recorder_.calls.clear();
  // Count and bytes each limit the list. A count of 3 over two whole records gives two, and a
  // count of 1 over the same bytes gives one, 7001.
  ASSERT_EQ(handle(msgs::ItemBank{.count = 1, .records = bank}), 0);
  EXPECT_EQ(portCalls(), std::vector<std::string>{"port:SetBankItemList 7001"});
  // An unknown player is the case that does fail the message, in contrast to the unreadable
  // record, which returns 0.
  EXPECT_EQ(handle(msgs::EquipData{.player = wire(bxMPID{99, 1}), .records = list}), -1)
      << "a player not in view";
}

TEST_F(ItemTradeGameTest, TheBankOpensWithItsDialogsAndContactsTheVirtualNpcWhenKnown) {
  CClientCharUser* me = user(1);
  // The order of the rows matters: an NPC once added stays in the game, so the row that needs it
  // unknown has to come first. contact is what the user starts with, contactAfter and state what
  // the bank message leaves.
  struct Case {
    const char* name;
    bool npcKnown;
    bxMPID contact;
    bxMPID contactAfter;
    int32_t state;
  } cases[] = {
      {"no contact, the NPC unknown", false, {}, {}, 2},
      {"no contact, the NPC known", true, {}, {0, 0x80000000u}, 8},
      {"another contact", true, {5, 2}, {5, 2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lookup keeps the third row from adding a second NPC under the id the second row has
    // already used.
    if (c.npcKnown && game_->LookupNPC(bxMPID{0, 0x80000000u}) == nullptr) {
      auto* shop = new CClientCharBase(0);
      shop->MPID = bxMPID{0, 0x80000000u};
      game_->addNPC(shop);
    }
    // Both fields are set anew for each row, because the second row leaves the user with the NPC
    // as its contact and in state 8, which would otherwise be the start of the third.
    me->_mpidContactNPC = c.contact;
    me->_eState = 2;
    recorder_.calls.clear();
    ASSERT_EQ(handle(msgs::ItemBank{.count = 0}), 0);
    EXPECT_EQ(portCalls(), (std::vector<std::string>{"port:showBank", "port:showInventory"}))
        << "no list for count 0";
    // The contact is taken up only from an empty id and only when the NPC is found. With {5, 2}
    // already set, contact and state 2 both stay, even though the NPC is known; the dialogs open
    // in all three rows.
    EXPECT_EQ(me->_mpidContactNPC, c.contactAfter);
    EXPECT_EQ(me->_eState, c.state);
  }
  // Dialogs already shown stay as they are.
  port_.bankShows = port_.inventoryShows = true;
  recorder_.calls.clear();
  ASSERT_EQ(handle(msgs::ItemBank{.count = 0}), 0);
  EXPECT_TRUE(portCalls().empty());
  // Every number differs from its neighbours, so swapped arguments would show: the deposit passes
  // inventory slot, bank slot and count as 3,4,20, the withdrawal bank slot and then inventory
  // slot as 4,5.
  ASSERT_EQ(handle(msgs::ItemDeposit{.inventorySlot = 3, .bankSlot = 4, .count = 20}), 0);
  ASSERT_EQ(handle(msgs::ItemWithdraw{.bankSlot = 4, .inventorySlot = 5}), 0);
  EXPECT_EQ(portCalls(),
            (std::vector<std::string>{"port:onA2CDeposit 3,4,20", "port:onA2CWithdraw 4,5"}));
}

// The pet offer's box: the string table's text, either button sends 356
// with its answer and the giver once; a second click of an answered box
// (its destruction held by a busy dialog manager) sends nothing.
TEST_F(ItemTradeGameTest, APetOffersBoxAnswersOnceWithEitherButton) {
  notices_.texts["GIVE_PET"] = "A pet for you?";
  // Each pass has to end with no open box and no pending answer. A box left over from the first
  // would make the size and pending checks of the second read 2 instead of 1.
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accept" : "refuse");
    connection_.requests.clear();
    ASSERT_EQ(handle(msgs::ItemGivePet{.giver = wire(bxMPID{43, 1})}), 0);
    ASSERT_EQ(orvix::engine::CMsgBox::openBoxes().size(), 1u);
    // The pointer is borrowed from the list of open boxes. It is good only until the box is
    // destroyed, so it is not used after the busy scope below.
    orvix::engine::CMsgBox* box = orvix::engine::CMsgBox::openBoxes().front();
    EXPECT_EQ(textOf(box), "A pet for you?");
    EXPECT_EQ(box->buttons(), 4u);
    EXPECT_EQ(game_->answerBoxes().pending(), 1u);
    {
      // While the scope lives the clicked box is not destroyed, so the pointer stays valid for the
      // further clicks. Without it, the second click would go through a pointer to a box already
      // gone.
      orvix::engine::CDlgMgr::BusyScope busy(orvix::engine::CDlgMgr::instance());
      accept ? box->onOk() : box->onCancel();
      accept ? box->onOk() : box->onCancel();
      // After an accept this is the opposite button: it must not send an answer of 0 behind the 1
      // already sent. After a refusal it is a third click of the same one.
      box->onCancel();
    }
    EXPECT_EQ(requests(), std::vector<std::vector<uint8_t>>{wireOf(msgs::GivePetAnswer{
                              .answer = uint8_t(accept ? 1 : 0), .giver = wire(bxMPID{43, 1})})});
    EXPECT_EQ(game_->answerBoxes().pending(), 0u);
    // This has to stand outside the inner block, since the box is held until the manager is no
    // longer busy.
    EXPECT_TRUE(orvix::engine::CMsgBox::openBoxes().empty());
  }
  // A box still open goes with the game, its answer unsent.
  ASSERT_EQ(handle(msgs::ItemGivePet{.giver = wire(bxMPID{43, 1})}), 0);
  // Cleared between the offer and the end of the game, so the last check sees just what the
  // destruction itself might send.
  connection_.requests.clear();
  game_.reset();
  EXPECT_TRUE(orvix::engine::CMsgBox::openBoxes().empty());
  EXPECT_TRUE(connection_.requests.empty());
}

TEST_F(ItemTradeGameTest, AUsedItemsEffectCallsTheScriptOncePerEffectSlotEachOnItsOwn) {
  CClientCharPlayer* ann = player("ann", 7);
  // The index operator creates the entry, and the reference stays valid because a std::map does
  // not move its elements. The game finds the item through the fixture's itemInfo, which looks
  // into the same map.
  zephrin::ItemInfoClient& effects = items_[9001];
  // Kind and value are paired by slot. Kind 434 calls the script with true and 435 with false; 12
  // and 0 call nothing. Slots 0, 2, 3 and 5 therefore give the values 1, 3, 4 and 666, while 2, 5,
  // 7 and 8 never reach the script.
  const uint16_t kinds[8] = {434, 12, 435, 434, 0, 434, 0, 0};
  const uint32_t values[8] = {1, 2, 3, 4, 5, 666, 7, 8};
  for (int slot = 0; slot < 8; ++slot) {
    effects.functionId[slot] = kinds[slot];
    effects.valueX[slot] = values[slot];
  }
  ASSERT_EQ(handle(msgs::UseItemEffect{.player = wire(ann->MPID), .itemId = 9001}), 0);
  EXPECT_EQ(scriptsNoted("playItemEffectOnChar"),
            (std::vector<std::string>{
                "playItemEffectOnChar,1,ann,true", "playItemEffectOnChar,3,ann,false",
                "playItemEffectOnChar,4,ann,true", "playItemEffectOnChar,666,ann,true"}));
  // The fixture's script raises an error for 666 after noting the call, so the value appears in
  // the list above and its error here. The message returned 0 all the same: a failing script is
  // logged and does not fail the handler.
  EXPECT_EQ(loggedStartingWith("[LUA]error occurred when call [CGame::onC2AUseItemEffect] "
                               "Hit_effect.playItemEffectOnChar"),
            1u);
  // An item the table lacks, and a player not in view: no call.
  run("calls = {}");
  // An unknown item still counts as handled, with 0, whereas an unknown player gives -1 even
  // though the item exists.
  EXPECT_EQ(handle(msgs::UseItemEffect{.player = wire(ann->MPID), .itemId = 404}), 0);
  EXPECT_EQ(handle(msgs::UseItemEffect{.player = wire(bxMPID{99, 1}), .itemId = 9001}), -1);
  EXPECT_TRUE(scriptsNoted("playItemEffectOnChar").empty());
  // Only 14 bytes are taken.
  Bytes longer = bytesOf(msgs::UseItemEffect{.player = wire(ann->MPID), .itemId = 9001});
  // One byte too many refuses the whole message; the surplus is not ignored, although player and
  // item are both valid.
  longer.push_back(0);
  EXPECT_EQ(handleBytes(longer), -1);
  EXPECT_TRUE(scriptsNoted("playItemEffectOnChar").empty());
}

TEST_F(ItemTradeGameTest, TheTooltipSlotIsToldToTheItemScripts) {
  // scriptCalls gives the notes of every script function, not of a chosen one, so the comparison
  // also proves that the two calls cause nothing further.
  game_->setItemExtraPrompt(17);
  game_->clearItemExtraPrompt();
  EXPECT_EQ(scriptCalls(),
            (std::vector<std::string>{"setItemExtraEnchantPrompt,17", "clearItemExtraPrompt"}));
}

TEST_F(ItemTradeGameTest, TheMonsterBooksTeleportNeedsAnIdleCaptainWithEnoughCrystals) {
  // The %d of the first two texts is filled with the crystals needed, not with those owned: 2
  // owned of 3 needed reads "need 3".
  notices_.texts = {{"STRING_BOOK_TELEPORT_NOT_ITEM", "go for %d"},
                    {"STRING_BOOK_TELEPORT_HAVE_ITEM", "need %d"},
                    {"STRING_BOOK_TELEPORT_NOT_IDLE", "not idle"},
                    {"STRING_BOOK_TELEPORT_NOT_CAPTAIN", "not captain"}};
  std::string text = "kept";
  // Without a user the check refuses before it writes, so the caller's text survives. In the rows
  // below the text is replaced, whether the answer is yes or no.
  EXPECT_FALSE(game_->checkBookTeleport(text)) << "no user";
  EXPECT_EQ(text, "kept");
  CClientCharUser* me = user(1);
  // The first two rows own enough crystals, 9 of 2, so state and team alone refuse them. Owning
  // exactly the needed number is enough, 3 of 3. A need of 0 refuses even though 0 of 0 would
  // satisfy a plain comparison; 0 is also what the default port answers for the crystals.
  struct Case {
    int32_t state;
    int8_t teamIndex;
    uint32_t crystals;
    uint32_t needed;
    bool allowed;
    const char* text;
  } cases[] = {
      {5, 0, 9, 2, false, "not idle"}, {2, 2, 9, 2, false, "not captain"},
      {2, 0, 3, 3, true, "go for 3"},  {2, 0, 2, 3, false, "need 3"},
      {2, 0, 0, 0, false, "need 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    me->_eState = c.state;
    // Index 0 goes with an empty team id, so the rows that pass the captain check are those of a
    // user without a team. Index 2 comes with a team id and is refused.
    me->_mpidTeamLocal = c.teamIndex != 0 ? bxMPID{5, 5} : bxMPID{};
    me->_cTeamIndex = c.teamIndex;
    port_.itemCounts[20001] = c.crystals;
    port_.bookCrystals = c.needed;
    // The same string is passed on from row to row. No two neighbouring rows expect the same text,
    // so each comparison proves that this call wrote it.
    EXPECT_EQ(game_->checkBookTeleport(text), c.allowed);
    EXPECT_EQ(text, c.text);
  }
  EXPECT_EQ(game_->m_nBookTeleportCrystals, 0u);
}

// Every operation of the item, crafting, profession, stall, trade and
// monster book groups answers neutrally and writes its line on the first
// call only.
TEST_F(ItemTradeGameTest, EachDefaultItemAndTradeOperationAnswersNeutrallyWithOneLine) {
  // The lambdas below capture item and other by reference, so both have to outlive the call of
  // expectOneLineEach at the end.
  const zephrin::Item item{};
  const bxMPID other{7, 1};
  // Each entry pairs a name with one call of the operation. The name is the dialog's and may
  // differ from the port's method: "CDlgBank.isShow" belongs to bankShown, for example. Operations
  // with a result also check the neutral answer: false, 0, null, or 255 for the picked slot. False
  // is the opposite of what the recording port answers for the operations it notes.
  const DefaultPortCase cases[] = {
      {"CDlgBank.SetBankItemList",
       [&item](GameDialogPort& port) {
         EXPECT_FALSE(port.SetBankItemList({&item, 1}));
       }},
      {"CDlgBank.onA2CDeposit",
       [](GameDialogPort& port) { EXPECT_FALSE(port.onA2CDeposit(1, 2, 3)); }},
      {"CDlgBank.onA2CWithdraw",
       [](GameDialogPort& port) { EXPECT_FALSE(port.onA2CWithdraw(1, 2)); }},
      {"CDlgBank.isShow", [](GameDialogPort& port) { EXPECT_FALSE(port.bankShown()); }},
      {"CDlgBank.show", [](GameDialogPort& port) { port.showBank(); }},
      {"CDlgGive.openGive",
       [&other](GameDialogPort& port) { EXPECT_FALSE(port.openGive(other, 3)); }},
      {"CDlgItem.getPickedSlot",
       [](GameDialogPort& port) { EXPECT_EQ(port.getPickedSlot(), 255); }},
      {"CDlgItem.getSlotItem",
       [](GameDialogPort& port) { EXPECT_EQ(port.getSlotItem(3), nullptr); }},
      {"CDlgItem.isSlotLocked", [](GameDialogPort& port) { EXPECT_FALSE(port.isSlotLocked(3)); }},
      {"CDlgItem.getItemCount", [](GameDialogPort& port) { EXPECT_EQ(port.getItemCount(9), 0u); }},
      {"CDlgItem.isShow", [](GameDialogPort& port) { EXPECT_FALSE(port.inventoryShown()); }},
      {"CDlgItem.show", [](GameDialogPort& port) { port.showInventory(); }},
      {"CDlgItem.startEnchantProgress", [](GameDialogPort& port) { port.startEnchantProgress(); }},
      {"CDlgEquip.OnA2CEquip", [](GameDialogPort& port) { EXPECT_FALSE(port.OnA2CEquip(1, 2)); }},
      {"CDlgEquip.OnA2CUnequip",
       [](GameDialogPort& port) { EXPECT_FALSE(port.OnA2CUnequip(1, 2)); }},
      {"CDlgEquip.showEquipSet",
       [](GameDialogPort& port) { EXPECT_FALSE(port.showEquipSet(1, true)); }},
      {"CDlgEquip.lockForMaking", [](GameDialogPort& port) { port.lockEquipForMaking(); }},
      {"CDlgEquip.unlockForMaking", [](GameDialogPort& port) { port.unlockEquipForMaking(); }},
      {"CDlgInfoCard.showsPlayer",
       [&other](GameDialogPort& port) { EXPECT_FALSE(port.showsPlayer(other)); }},
      {"CDlgInfoCard.UpdateChangeEquip",
       [](GameDialogPort& port) { EXPECT_FALSE(port.UpdateChangeEquip()); }},
      {"CDlgInfoCard.UpdateChangeEquipSet",
       [](GameDialogPort& port) { EXPECT_FALSE(port.UpdateChangeEquipSet(1)); }},
      {"CDlgTradePlayer.setRequestBox",
       [](GameDialogPort& port) { EXPECT_FALSE(port.setRequestBox(nullptr)); }},
      {"CDlgTradePlayer.prepareTrade",
       [&other](GameDialogPort& port) { EXPECT_FALSE(port.prepareTrade("me", "ann", other)); }},
      {"CDlgTradePlayer.show", [](GameDialogPort& port) { port.showPlayerTrade(); }},
      {"CDlgStall.onSaleOut",
       [&other](GameDialogPort& port) { EXPECT_FALSE(port.onSaleOut(1, 2, other, 9)); }},
      {"CDlgStallBuy.onBought",
       [&other](GameDialogPort& port) { EXPECT_FALSE(port.onBought(other, 1, 2)); }},
      {"CDlgStallBuy.showsSeller",
       [&other](GameDialogPort& port) { EXPECT_FALSE(port.showsSeller(other)); }},
      {"CDlgStall.shown", [](GameDialogPort& port) { EXPECT_FALSE(port.stallShown()); }},
      {"CDlgStall.hide", [](GameDialogPort& port) { port.hideStall(); }},
      {"CDlgStall.setOpened", [](GameDialogPort& port) { port.setStallOpened(true); }},
      {"CDlgStallBuy.hide", [](GameDialogPort& port) { port.hideStallBuy(); }},
      {"CDlgManufacture.OnA2CMakeStart",
       [](GameDialogPort& port) { EXPECT_FALSE(port.OnA2CMakeStart(31, 2, 4000)); }},
      {"CDlgDisenchant.startProgress",
       [](GameDialogPort& port) { port.startDisenchantProgress(); }},
      {"CDlgManufacture.refreshRecipeList",
       [](GameDialogPort& port) { port.refreshManufactureRecipes(); }},
      {"CDlgManufacture.refreshMaterials",
       [](GameDialogPort& port) { port.refreshManufactureMaterials(); }},
      {"CDlgProfession.setExp", [](GameDialogPort& port) { EXPECT_FALSE(port.setExp(2, 300)); }},
      {"CDlgProfession.setExpLimit",
       [](GameDialogPort& port) { EXPECT_FALSE(port.setExpLimit(2, 900)); }},
      {"CDlgProfession.setSubType",
       [](GameDialogPort& port) { EXPECT_FALSE(port.setSubType(2, 3)); }},
      {"CDlgProfession.addRecipe",
       [](GameDialogPort& port) { EXPECT_FALSE(port.addRecipe(2, 77)); }},
      {"CDlgTeach.isShow", [](GameDialogPort& port) { EXPECT_FALSE(port.teachShown()); }},
      {"CDlgTeach.openTeachList", [](GameDialogPort& port) { port.openTeachList(1); }},
      {"CDlgMobBook.ClacRemoveCrystalCount",
       [](GameDialogPort& port) { EXPECT_EQ(port.mobBookTeleportCrystals(), 0u); }},
  };
  expectOneLineEach(cases);
}

// The operations the home's storage and keys use answer neutrally (no
// room, no record, 255 and -1 for no slot) with one line each.
TEST_F(ItemTradeGameTest, TheHomesDialogOperationsAnswerNeutrallyWithOneLine) {
  // Here too the names are those of the dialogs, such as "CDlgItem.GetInvItem" for slotRecord. The
  // two ways of saying no slot differ by operation: firstFreeSlot answers 255, nextSlotByFunctions
  // -1, so a caller cannot test both alike.
  const DefaultPortCase cases[] = {
      {"CDlgItem.getInvRoomCount",
       [](GameDialogPort& port) { EXPECT_EQ(port.inventoryRoom(), 0); }},
      {"CDlgItem.GetInvItem", [](GameDialogPort& port) { EXPECT_EQ(port.slotRecord(3), nullptr); }},
      {"CDlgItem.findEmptySlot",
       [](GameDialogPort& port) { EXPECT_EQ(port.firstFreeSlot(), 255); }},
      {"CDlgItem.findNextItemByFuncFlags",
       [](GameDialogPort& port) { EXPECT_EQ(port.nextSlotByFunctions(16, -1), -1); }},
      {"CDlgItem.updateCell", [](GameDialogPort& port) { port.unlockSlotCell(4); }},
      {"CDlgHomeItem.updateCell", [](GameDialogPort& port) { port.refreshHomeItemCell(89); }},
      {"CDlgHomePet.fetch", [](GameDialogPort& port) { port.fetchHomePets(); }},
      {"CDlgPet.getPetDataPtr",
       [](GameDialogPort& port) { EXPECT_EQ(port.petRecord(2), nullptr); }},
      {"CDlgPet.calPetExtData", [](GameDialogPort& port) { port.calPetExtData(2); }},
      {"CDlgPet.removePet", [](GameDialogPort& port) { port.removePet(2); }},
      {"CDlgPet.addPetToList", [](GameDialogPort& port) { port.addPetToList(2); }},
      {"CDlgPet.show", [](GameDialogPort& port) { port.showPetDialog(); }},
      {"CDlgManufacture.updateMaterials",
       [](GameDialogPort& port) { port.recountManufactureWhenShown(); }},
      {"CDlgDisenchant.updateMaterialAndTool",
       [](GameDialogPort& port) { port.recountDisenchantWhenShown(5); }},
  };
  expectOneLineEach(cases);
}

}  // namespace
}  // namespace cvgame::world::test::items
