// The bank's ways in and out: the game's 308, 349 and 350 through the
// bank group of its dialog port (308 of no records opens the bank and
// decodes nothing), the message table's 348 and 636 once linked, the
// game's dialog-point rows, the end of the NPC contact on hiding, the
// periodic refresh, the tooltip, and the neighbour parts the inventory
// reaches it through (its places, its slot test, 758's time, the right
// click's deposit).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank_fixture.h"
#include "client/characters/client_char_user.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/item_messages.h"
#include "orvix/engine/gui/gui_prompt.h"

namespace client::dialogs::test {
namespace {

namespace msg = cvgame::msg;
using Bytes = std::vector<uint8_t>;

// Builds the bytes of a 308 from whole records. The records go through InventoryList::of, so the
// bank's list carries them in the inventory list's form, and the count is taken from the same
// vector so that the two agree. An empty vector gives a count of 0 with no records behind it.
Bytes bankList(const std::vector<zephrin::Item>& items) {
  msg::ItemBank list;
  list.count = static_cast<uint16_t>(items.size());
  list.records = msg::InventoryList::of(items).records;
  return EncodedBytes(list);
}

// Sends messages in through game_->handleMessage instead of calling the dialog, so a test here
// fails when the link between game and bank is missing, even if the dialog's own handler works.
class BankLinksTest : public BankTest {
 protected:
  // Returns the game's own answer; the tests below expect 0 for a message the bank took.
  int handle(uint16_t id, const Bytes& bytes) {
    return game_->handleMessage(id, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  // The user is handed to game_ as a raw pointer and not deleted here. The reference is for
  // reading and setting its fields afterwards, and lasts only as long as that object does.
  cvgame::world::test::NotedUser& addUser() {
    auto* user = new cvgame::world::test::NotedUser(recorder_, "user", cvgame::world::bxMPID{1, 1});
    game_->setUser(user);
    return *user;
  }
};

// The test never calls bank(), so the 308 alone has to make the dialog, fill it and show it. The
// inventory comes up with it because items are moved between the two.
TEST_F(BankLinksTest, TheGamesBankListOpensTheBankWithTheInventory) {
  inventory();
  EXPECT_EQ(handle(msg::kItemBank, bankList({record(kArrow, 0, 30), record(kSword, 5, 100)})), 0);
  // Fatal on purpose: existing() is dereferenced two lines below, which needs a bank to be there.
  ASSERT_TRUE(CDlgBank::isShow());
  EXPECT_TRUE(CDlgItem::isShow());
  const CDlgBank& dialog = *CDlgBank::existing();
  // The unary plus gives the macro a promoted copy of the field, so its reference parameters do
  // not bind to the record itself.
  EXPECT_EQ(+dialog.records()[0].nID, kArrow);
  EXPECT_EQ(+dialog.records()[0].wCountOrEndure, 30);
  EXPECT_EQ(+dialog.records()[5].nID, kSword);
  ASSERT_NE(dialog.getCellGrid()->getItemAt(0), nullptr);
  // Page 0 is shown, so cell and slot numbers are the same, and the label at the right bottom
  // carries the stack's count.
  EXPECT_EQ(dialog.getCellGrid()->getItemAt(0)->getLabelRB()->getCaption(), "30");
  ASSERT_NE(dialog.getCellGrid()->getItemAt(5), nullptr);
}

TEST_F(BankLinksTest, ABankListOfNoRecordsOpensTheBankAndDecodesNothing) {
  inventory();
  EXPECT_EQ(handle(msg::kItemBank, bankList({})), 0);
  ASSERT_TRUE(CDlgBank::isShow());
  for (const zephrin::Item& item : CDlgBank::existing()->records()) EXPECT_EQ(+item.nID, 0u);
  // An empty bank is an ordinary case, so it must not leave such a line in the log either.
  EXPECT_EQ(logLines("reads as nothing"), 0);
}

// Follows one stack through both messages. Of 30 arrows in inventory slot 2, 10 go to bank slot 4
// and 20 stay. The withdrawal names no count, so the whole record of 10 moves on to inventory slot
// 7 and bank slot 4 is empty again.
TEST_F(BankLinksTest, TheGamesDepositAndWithdrawalReachTheBank) {
  CDlgItem& items = stocked({record(kArrow, 2, 30)});
  CDlgBank& dialog = bank();
  EXPECT_EQ(handle(msg::kItemDeposit,
                   bytesOf(msg::ItemDeposit{.inventorySlot = 2, .bankSlot = 4, .count = 10})),
            0);
  EXPECT_EQ(+dialog.records()[4].wCountOrEndure, 10);
  EXPECT_EQ(+items.records()[2].wCountOrEndure, 20);
  EXPECT_EQ(
      handle(msg::kItemWithdraw, bytesOf(msg::ItemWithdraw{.bankSlot = 4, .inventorySlot = 7})), 0);
  EXPECT_EQ(+items.records()[7].wCountOrEndure, 10);
  EXPECT_EQ(+dialog.records()[4].nID, 0u);
  // Both script calls are read at once, in order. The false says that the deposit left part of the
  // stack behind; a deposit of the whole record passes true.
  EXPECT_EQ(takeCalls(), "toBank 2 4 false, toItem 4 7");
}

// The same bytes are given to the same row before and after linking, so the changed answer can
// come only from the link. The ASSERTs stand before LinkBankMessages(true), so a missing row
// cannot end the test with the link still set.
TEST_F(BankLinksTest, TheTablesRowsReachTheBankOnceLinked) {
  CDlgBank& dialog = bank(0, {record(kArrow, 0, 30), record(kSword, 5, 100)});
  const cvgame::handlers::MessageRow* move = cvgame::handlers::findRow(msg::kBankMove);
  const cvgame::handlers::MessageRow* abandon = cvgame::handlers::findRow(msg::kBankAbandon);
  ASSERT_NE(move, nullptr);
  ASSERT_NE(abandon, nullptr);
  const Bytes moved = bytesOf(msg::BankMove{.from = 0, .to = 7});
  const Bytes thrown = bytesOf(msg::BankAbandon{.slot = 5, .itemId = kSword});
  EXPECT_FALSE(cvgame::handlers::processRow(*move, nullptr, moved.data(), 4)) << "not linked";
  LinkBankMessages(true);
  EXPECT_TRUE(cvgame::handlers::processRow(*move, nullptr, moved.data(), 4));
  EXPECT_TRUE(cvgame::handlers::processRow(*abandon, nullptr, thrown.data(), 7));
  // Only the length passed in is short; the buffer still holds the full message, so the row has to
  // judge by the length.
  EXPECT_FALSE(cvgame::handlers::processRow(*abandon, nullptr, thrown.data(), 6)) << "short";
  // Unlinked again, so that a later test finds the rows as this one did at its start.
  LinkBankMessages(false);
  EXPECT_EQ(+dialog.records()[7].nID, kArrow);
  EXPECT_EQ(+dialog.records()[0].nID, 0u);
  EXPECT_EQ(+dialog.records()[5].nID, 0u);
}

TEST_F(BankLinksTest, TheGamesRowsClearTickShowAndHideTheBank) {
  int64_t answer = -1;
  // Without a bank these operations still count as handled and answer 0. The starting -1 shows
  // that the answer is really written.
  for (const char* operation : {"update", "reset", "clearItems", "hide"}) {
    EXPECT_TRUE(BankDialogCall(operation, 0, answer)) << operation << " before the bank";
    EXPECT_EQ(answer, 0);
  }
  EXPECT_FALSE(CDlgBank::isCreated()) << "no row makes the bank";
  CDlgBank& dialog = bank(0, {record(kArrow, 0, 30)});
  dialog.Show(true, false);
  // The dialog answers 1 while it is shown; the call itself returns true either way, so the state
  // has to be read from the answer.
  EXPECT_TRUE(BankDialogCall("shown", 0, answer));
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(BankDialogCall("reset", 0, answer));
  // A reset empties the records but leaves the dialog shown, which is why hiding is checked
  // separately after it.
  EXPECT_EQ(+dialog.records()[0].nID, 0u);
  EXPECT_TRUE(BankDialogCall("hide", 0, answer));
  EXPECT_FALSE(CDlgBank::isShow());
  EXPECT_FALSE(BankDialogCall("show", 0, answer));
}

// While the game switches from one NPC service to another, the contact must outlive the bank's
// hiding, and the inventory stays open for the next service. In the plain case both end with the
// bank.
TEST_F(BankLinksTest, HidingEndsTheNpcContactUnlessTheGameSwitchesServices) {
  struct Case {
    const char* name;
    bool switching;
    bool contactEnds;
  } cases[] = {{"hidden", false, true}, {"switching", true, false}};
  cvgame::world::test::NotedUser& user = addUser();
  for (const Case& c : cases) {
    // Set anew for each case, because the first one clears it.
    user._mpidContactNPC = cvgame::world::bxMPID{0, 0x80000000u};
    game_->setNpcSwitching(c.switching);
    CDlgBank& dialog = bank();
    dialog.Show(true, false);
    EXPECT_TRUE(CDlgItem::isShow()) << c.name << ": showing shows the inventory";
    dialog.Show(false, false);
    // A contact that has ended equals a default-made id.
    EXPECT_EQ(user._mpidContactNPC == cvgame::world::bxMPID{}, c.contactEnds) << c.name;
    EXPECT_EQ(CDlgItem::isShow(), !c.contactEnds) << c.name;
  }
}

// The second argument is the clock of the refresh, in milliseconds, and the third is the time that
// nTime is compared with. The potion's 500 is already past at 600 in every call, so what keeps it
// alive at first is the refresh not running.
TEST_F(BankLinksTest, TheRefreshRunsOnceASecondWhileShownUnlessForced) {
  zephrin::Item timed = record(kPotion, 2, 1);
  timed.nTime = 500;
  CDlgBank& dialog = bank(0, {timed, record(kArrow, 3, 9)});
  dialog.updateFrame(false, 1000, 600);
  EXPECT_EQ(+dialog.records()[2].nID, kPotion) << "hidden";
  dialog.Show(true, false);
  dialog.updateFrame(false, 1000, 600);
  EXPECT_EQ(+dialog.records()[2].nID, kPotion) << "the timer starts";
  dialog.updateFrame(false, 1500, 600);
  EXPECT_EQ(+dialog.records()[2].nID, kPotion) << "half a second";
  // 2001 - 1000 = 1001 ms since the timer started, so the refresh runs and the potion goes from
  // both the record and its cell.
  dialog.updateFrame(false, 2001, 600);
  EXPECT_EQ(+dialog.records()[2].nID, 0u) << "expired";
  EXPECT_EQ(dialog.getCellGrid()->getItemAt(2), nullptr);
  EXPECT_EQ(+dialog.records()[3].nID, kArrow);
  // Forced while hidden.
  zephrin::Item later = record(kPotion, 4, 1);
  later.nTime = 700;
  dialog.SetBankItemList(std::vector<zephrin::Item>{later});
  dialog.Show(false, false);
  // Forced, the refresh runs though the bank is hidden and just 1 ms has passed since the last
  // one; 700 is past at 800.
  dialog.updateFrame(true, 2002, 800);
  EXPECT_EQ(+dialog.records()[4].nID, 0u);
}

// The potion's 5000 lies ahead of 600, so it is not removed; its tooltip alone has to be rebuilt.
// The arrows in cell 3 were given no time, and their tooltip stays as it is.
TEST_F(BankLinksTest, TheHoveredTimedItemsTooltipIsRebuilt) {
  zephrin::Item timed = record(kPotion, 2, 1);
  timed.nTime = 5000;
  CDlgBank& dialog = bank(0, {timed, record(kArrow, 3, 9)});
  dialog.Show(true, false);
  dialog.setPromptShown(true);
  struct Case {
    int32_t cell;
    bool dirty;
  } cases[] = {{2, true}, {3, false}};
  for (const Case& c : cases) {
    dialog.setPromptTarget(dialog.getCellGrid(), c.cell, 0);
    // Cleared after the target is set, so that the flag read below comes from updateFrame alone.
    dialog.setPromptDirty(false);
    dialog.updateFrame(true, 1000, 600);
    EXPECT_EQ(dialog.isPromptDirty(), c.dirty) << c.cell;
  }
}

// Cell 4 of page 1 is slot 1 * 30 + 4 = 34. The script must be given the slot, not the cell, or it
// would describe an item of page 0.
TEST_F(BankLinksTest, ACellsTooltipIsItsItemAfterTheScriptsEnchantLines) {
  CDlgBank& dialog = bank(30, {record(kSword, 34, 100)});
  dialog.showPage(1);
  // Drops the calls made while filling and paging, leaving just those of OnPrompt.
  takeCalls();
  orvix::engine::SuPrompt content;
  dialog.setPromptTarget(dialog.getCellGrid(), 4, 0);
  EXPECT_TRUE(dialog.OnPrompt(dialog.getCellGrid(), &content));
  EXPECT_EQ(takeCalls(), "bankPrompt 34");
  int32_t rect[4] = {};
  dialog.getCellGrid()->getItemAt(4)->getScreenRect(rect);
  EXPECT_EQ(std::vector<int32_t>(content.rect, content.rect + 4),
            std::vector<int32_t>(rect, rect + 4));
  orvix::engine::SuPrompt empty;
  dialog.setPromptTarget(dialog.getCellGrid(), 5, 0);
  EXPECT_FALSE(dialog.OnPrompt(dialog.getCellGrid(), &empty)) << "an empty slot";
  dialog.setPromptTarget(dialog.getCellGrid(), 30, 0);
  // The page's cells run from 0 to 29, so cell 30 is refused and must not be read as the first
  // slot of the next page.
  EXPECT_FALSE(dialog.OnPrompt(dialog.getCellGrid(), &empty));
  EXPECT_FALSE(dialog.OnPrompt(dialog.pageBox(0), &empty));
}

// On the grid a place is the slot over all pages, here 30 + 4 = 34; on a page box it is the page's
// number. The split below also counts in slots: the sword lies in slot 4, which refuses it
// although page 1 is shown.
TEST_F(BankLinksTest, TheInventoryFindsTheBanksPlacesAndSlots) {
  CDlgItem& items = stocked({record(kArrow, 2, 30)});
  CDlgBank& dialog = bank(30, {record(kSword, 4, 100)});
  dialog.showPage(1);
  uint8_t code = 0;
  int32_t position = -1;
  ASSERT_TRUE(items.getWidgetLocation(dialog.getCellGrid(), 4, code, position));
  EXPECT_EQ(code, CDlgBank::kLocationBank);
  EXPECT_EQ(position, 34);
  ASSERT_TRUE(items.getWidgetLocation(dialog.pageBox(2), 0, code, position));
  EXPECT_EQ(code, CDlgBank::kLocationBankPage);
  EXPECT_EQ(position, 2);
  // The split refuses an occupied bank slot, and takes an empty one.
  EXPECT_FALSE(items.prepareSplit(2, 4, CDlgItem::kLocationInventory, CDlgItem::kLocationBank, 0,
                                  nullptr, nullptr, false));
  EXPECT_TRUE(items.prepareSplit(2, 5, CDlgItem::kLocationInventory, CDlgItem::kLocationBank, 0,
                                 nullptr, nullptr, false));
  EXPECT_EQ(Neighbours().bankFreeSlot(-1), 0);
  EXPECT_EQ(Neighbours().bankPage(), 1);
}

// The reply arrives at the inventory's dialog, and its location 2 sends it on to the bank, where
// the record loses its freeze and takes the time 777.
TEST_F(BankLinksTest, AnUnfrozenBankItemTakesItsTimeFromTheInventorysMessage) {
  zephrin::Item frozen = record(kPotion, 4, 1);
  frozen.bFreeze = true;
  inventory();
  CDlgBank& dialog = bank(0, {frozen});
  const Bytes reply = bytesOf(msg::RemoveFreezeReply{.location = 2, .slot = 4, .time = 777});
  EXPECT_EQ(CDlgItem::Instance()->OnA2CRemoveFreezeReply(reply.data(),
                                                         static_cast<uint32_t>(reply.size())),
            0);
  EXPECT_FALSE(dialog.records()[4].bFreeze);
  EXPECT_EQ(+dialog.records()[4].nTime, 777);
}

TEST_F(BankLinksTest, TheInventorysRightClickDepositsWhileTheBankIsShown) {
  CDlgItem& items = stocked({record(kSword, 2, 100)});
  CDlgBank& dialog = bank(0, {record(kPotion, 0, 1)});
  dialog.Show(true, false);
  // Forgets what was sent while setting up, since the check below compares the complete list and
  // so allows exactly one request.
  connection_.requests.clear();
  orvix::engine::GUIEvent click = event(orvix::engine::kEventRightClick, items.getCellGrid(), 2);
  items.ProcessMsg(&click);
  // The potion holds bank slot 0, so the first free slot is 1. The count is 1 because the sword's
  // 100 is not a stack size.
  EXPECT_EQ(requests(), std::vector<Bytes>{bytesOf(msg::ItemDepositRequest{
                            .inventorySlot = 2, .bankSlot = 1, .count = 1})});
}

}  // namespace
}  // namespace client::dialogs::test
