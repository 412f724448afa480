// The bank's requests: deposits (a free bank slot instead of an occupied
// one, the full bank, the count box of a stack with its typed count held
// at the stack, the texts that are no count), withdrawals (the first empty
// inventory slot, the full inventory), moves, and the window's input that
// leads to them: right and double clicks, page boxes, the close button and
// drops through the inventory's router.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank_fixture.h"

namespace client::dialogs::test {
namespace {

namespace msg = cvgame::msg;
using Bytes = std::vector<uint8_t>;

// Builds the expected wire bytes through the client's own encoder, so a case compares the whole
// message rather than single fields. The inventory slot comes first here; withdrawBytes takes the
// bank slot first.
Bytes depositBytes(uint8_t slot, uint8_t bankSlot, uint32_t count) {
  return EncodedBytes(
      msg::ItemDepositRequest{.inventorySlot = slot, .bankSlot = bankSlot, .count = count});
}
Bytes withdrawBytes(uint8_t bankSlot, uint8_t slot) {
  return EncodedBytes(msg::ItemWithdrawRequest{.bankSlot = bankSlot, .inventorySlot = slot});
}

// Fills the half-open range from first up to but not including end, one single potion per slot:
// potionsIn(0, 30) occupies slots 0 to 29 and leaves 30 free.
std::vector<zephrin::Item> potionsIn(uint8_t first, uint8_t end) {
  std::vector<zephrin::Item> held;
  for (uint8_t slot = first; slot < end; ++slot) held.push_back(CountedRecord(kPotion, slot, 1));
  return held;
}

// Deposits that need no count box. A named bank slot is kept when it is free and inside the room;
// otherwise the first free one is taken. With a potion in bank slot 4, a deposit aimed at 4 goes
// to 0; with one in slot 0, a deposit to 255 goes to 1.
TEST_F(BankTest, ADepositTakesAFreeBankSlotAndLocksTheInventorySlot) {
  struct Case {
    const char* name;
    std::vector<zephrin::Item> inventory, bank;
    // Room beyond the slots the bank has anyway. With 0 the slots 0 to 29 are usable, so thirty
    // potions fill the bank; with 120 slot 140 can still be used, which shows that slot numbers
    // above 127 are not read as negative.
    int32_t bankRoom;
    // 255 as bankSlot names no particular slot and leaves the choice to the dialog.
    uint8_t slot, bankSlot;
    std::vector<Bytes> sent;
    const char* hint;
    bool locked;
  } cases[] = {
      {"a sword", {record(kSword, 2, 100)}, {}, 0, 2, 4, {depositBytes(2, 4, 1)}, "", true},
      {"onto an occupied slot",
       {record(kSword, 2, 100)},
       {record(kPotion, 4, 1)},
       0,
       2,
       4,
       {depositBytes(2, 0, 1)},
       "",
       true},
      {"anywhere",
       {record(kSword, 2, 100)},
       {record(kPotion, 0, 1)},
       0,
       2,
       255,
       {depositBytes(2, 1, 1)},
       "",
       true},
      {"beyond the room",
       {record(kSword, 2, 100)},
       {},
       0,
       2,
       30,
       {depositBytes(2, 0, 1)},
       "",
       true},
      {"a slot beyond 127",
       {record(kSword, 2, 100)},
       potionsIn(0, 140),
       120,
       2,
       255,
       {depositBytes(2, 140, 1)},
       "",
       true},
      {"a single stack piece",
       {record(kArrow, 2, 1)},
       {},
       0,
       2,
       4,
       {depositBytes(2, 4, 1)},
       "",
       true},
      {"into a full bank",
       {record(kSword, 2, 100)},
       potionsIn(0, 30),
       0,
       2,
       4,
       {},
       "STRING_BANK_FULL",
       false},
      {"an empty slot", {}, {}, 0, 2, 4, {}, "", false},
      {"beyond the inventory's room", {}, {}, 0, 31, 4, {}, "", false},
  };
  for (const Case& c : cases) {
    CDlgItem& items = stocked(c.inventory);
    CDlgBank& dialog = bank(c.bankRoom, c.bank);
    // Hints pile up across the rows, so they are dropped here; otherwise an earlier row's hint
    // could satisfy a later one.
    hints.clear();
    dialog.requestDeposit(c.slot, c.bankSlot, CDlgBank::kDepositAsking);
    EXPECT_EQ(requests(), c.sent) << c.name;
    // Only a row that names a hint is tested here; with an empty hint both sides are false.
    EXPECT_EQ(*c.hint != '\0' && hinted(c.hint), *c.hint != '\0') << c.name;
    // The lock must follow the request exactly: set when a deposit was sent, absent when it was
    // refused, including for slot 31, which lies outside the room.
    EXPECT_EQ(items.isInvItemLocked(c.slot), c.locked) << c.name;
    EXPECT_FALSE(client::hud::CInputBox::isShow()) << c.name;
    items.clearItems();
    dialog.clearItems();
  }
}

// The lock is tested before anything is sent: a slot still waiting for an earlier answer raises
// the hint and leaves the connection untouched, even though bank slot 4 is free.
TEST_F(BankTest, ALockedInventorySlotIsNoDeposit) {
  CDlgItem& items = stocked({record(kSword, 2, 100)});
  CDlgBank& dialog = bank();
  items.setInvItemIsLock(2, true);
  dialog.requestDeposit(2, 4, CDlgBank::kDepositAsking);
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(hinted("STRING_ITEM_LOCKED"));
}

// With more than one piece in the slot the deposit takes two steps: requestDeposit locks the slot
// and opens the box, and only OK sends. The typed number is capped at the stack, so 50 typed for
// 30 arrows sends 30.
TEST_F(BankTest, AStackAsksForItsCountAndTheTypedCountIsHeldAtTheStack) {
  struct Case {
    const char* typed;
    std::vector<Bytes> sent;
  } cases[] = {{"12", {depositBytes(2, 4, 12)}},
               {"50", {depositBytes(2, 4, 30)}},
               {"30", {depositBytes(2, 4, 30)}}};
  for (const Case& c : cases) {
    CDlgItem& items = stocked({record(kArrow, 2, 30)});
    CDlgBank& dialog = bank();
    dialog.requestDeposit(2, 4, CDlgBank::kDepositAsking);
    ASSERT_TRUE(client::hud::CInputBox::isShow()) << c.typed;
    EXPECT_TRUE(items.isInvItemLocked(2)) << "locked while the box asks";
    EXPECT_TRUE(requests().empty());
    typeCount(c.typed);
    pressOk();
    EXPECT_EQ(requests(), c.sent) << c.typed;
    // OK does not release the lock taken when the box opened. The slot stays blocked until the
    // server answers, so the same arrows cannot be deposited twice.
    EXPECT_TRUE(items.isInvItemLocked(2)) << "locked until the server's answer";
    items.clearItems();
  }
}

// Cancel is the other way out of the box and has to undo the lock requestDeposit took, or the
// arrows would stay blocked without any request under way.
TEST_F(BankTest, TheCountBoxsCancelUnlocksTheSlot) {
  CDlgItem& items = stocked({record(kArrow, 2, 30)});
  CDlgBank& dialog = bank();
  dialog.requestDeposit(2, 4, CDlgBank::kDepositAsking);
  ASSERT_TRUE(client::hud::CInputBox::isShow());
  pressCancel();
  EXPECT_FALSE(items.isInvItemLocked(2));
  EXPECT_TRUE(requests().empty());
}

// Accepted are digits alone, with a value from 1 to 2147483647. Signs, blanks and trailing letters
// are refused, leading zeros are not: "007" reads as 7. The twenty-digit row shows that a number
// too large for 64 bits is refused instead of wrapping round.
TEST(BankCountTest, ATypedCountIsDigitsFromOneBelowTwoToThe31) {
  struct Case {
    const char* typed;
    bool count;
    uint32_t value;
  } cases[] = {{"", false, 0},
               {"0", false, 0},
               {"-5", false, 0},
               {"+5", false, 0},
               {"abc", false, 0},
               {"12x", false, 0},
               {" 12", false, 0},
               {"12 ", false, 0},
               {"2147483648", false, 0},
               {"99999999999999999999", false, 0},
               {"1", true, 1},
               {"007", true, 7},
               {"2147483647", true, 2147483647u}};
  for (const Case& c : cases) {
    // 99 is a marker. When readCount refuses a text it must leave the output alone, so the marker
    // has to survive in each refused row.
    uint32_t value = 99;
    EXPECT_EQ(CDlgBank::readCount(c.typed, value), c.count) << "'" << c.typed << "'";
    EXPECT_EQ(value, c.count ? c.value : 99u) << "'" << c.typed << "'";
  }
}

// Calls finishDeposit directly, so the reading is tested without the box filtering the text first.
// "2147483647" is a valid count and is cut to the 30 arrows held, while "2147483648" is one too
// many and sends nothing.
TEST_F(BankTest, ATypedTextThatIsNoCountSendsNothingAndUnlocks) {
  struct Case {
    const char* typed;
    std::vector<Bytes> sent;
  } cases[] = {{"", {}},
               {"0", {}},
               {"2147483648", {}},
               {"2147483647", {depositBytes(2, 4, 30)}},
               {"007", {depositBytes(2, 4, 7)}}};
  for (const Case& c : cases) {
    CDlgItem& items = stocked({record(kArrow, 2, 30)});
    CDlgBank& dialog = bank();
    dialog.requestDeposit(2, 4, CDlgBank::kDepositAsking);
    ASSERT_TRUE(client::hud::CInputBox::isShow()) << c.typed;
    typeCount(c.typed);
    // The deposit's own reading, past the box's checks.
    dialog.finishDeposit();
    EXPECT_EQ(requests(), c.sent) << "'" << c.typed << "'";
    // A refused text must give the slot back, whereas a sent deposit keeps it locked for the
    // answer.
    EXPECT_EQ(items.isInvItemLocked(2), !c.sent.empty()) << "'" << c.typed << "'";
    // OK was never pressed, so the box is dismissed here before the next row asks again.
    pressCancel();
    items.clearItems();
  }
}

// The named inventory slot is used when it is empty, otherwise the first empty one. With slots 0
// and 6 taken, a withdrawal aimed at 6 goes to 1. The request has no count field, so a stack is
// asked for as a whole.
TEST_F(BankTest, AWithdrawalTakesTheFirstEmptyInventorySlot) {
  std::vector<zephrin::Item> full = potionsIn(0, 30);
  struct Case {
    const char* name;
    std::vector<zephrin::Item> inventory;
    uint8_t bankSlot, slot;
    std::vector<Bytes> sent;
    const char* hint;
  } cases[] = {
      {"into an empty slot", {}, 4, 6, {withdrawBytes(4, 6)}, ""},
      {"into an occupied slot",
       {record(kPotion, 0, 1), record(kSword, 6, 1)},
       4,
       6,
       {withdrawBytes(4, 1)},
       ""},
      {"anywhere", {record(kPotion, 0, 1)}, 4, 255, {withdrawBytes(4, 1)}, ""},
      {"into a full inventory", full, 4, 6, {}, "STRING_ITEM_FULL"},
      {"from an empty slot", {}, 3, 6, {}, ""},
      {"from beyond the room", {}, 30, 6, {}, ""},
  };
  for (const Case& c : cases) {
    CDlgItem& items = stocked(c.inventory);
    CDlgBank& dialog = bank(0, {record(kArrow, 4, 30)});
    hints.clear();
    dialog.requestWithdraw(c.bankSlot, c.slot);
    EXPECT_EQ(requests(), c.sent) << c.name;
    EXPECT_EQ(*c.hint != '\0' && hinted(c.hint), *c.hint != '\0') << c.name;
    // Looks at bank slot 4, the only filled one, in each row. The rows that ask for slots 3 and 30
    // therefore also prove that a refused withdrawal locks no other slot.
    EXPECT_EQ(dialog.lockBytes()[4] != 0, !c.sent.empty()) << c.name;
    items.clearItems();
    dialog.clearItems();
  }
}

// A move needs two different slots inside the room and an item in the source. Slot 3 is empty and
// 30 is the first slot past the room, so those rows send nothing.
TEST_F(BankTest, AMoveIsSentForTwoUsableSlotsAndLocksItsSource) {
  struct Case {
    uint8_t from, to;
    bool sent;
  } cases[] = {{0, 5, true}, {0, 0, false}, {3, 5, false}, {0, 30, false}, {30, 0, false}};
  for (const Case& c : cases) {
    CDlgBank& dialog = bank(0, {record(kArrow, 0, 30)});
    dialog.requestMove(c.from, c.to);
    EXPECT_EQ(requests(),
              c.sent ? std::vector<Bytes>{bytesOf(msg::BankMoveRequest{.from = c.from, .to = c.to})}
                     : std::vector<Bytes>{})
        << int(c.from) << " " << int(c.to);
    EXPECT_EQ(dialog.lockBytes()[0] != 0, c.sent);
    dialog.clearItems();
  }
}

TEST_F(BankTest, ARightOrDoubleClickWithdrawsAnUnlockedSlot) {
  stocked({record(kPotion, 0, 1)});
  CDlgBank& dialog = bank(0, {record(kArrow, 4, 30), record(kSword, 5, 100)});
  EXPECT_EQ(send(dialog, orvix::engine::kEventRightClick, dialog.getCellGrid(), 4), 2);
  EXPECT_EQ(requests(), std::vector<Bytes>{withdrawBytes(4, 1)});
  connection_.requests.clear();
  // The first click locked bank slot 4. The repeated click still returns 2, as handled, but must
  // not ask for the same item again.
  EXPECT_EQ(send(dialog, orvix::engine::kEventRightClick, dialog.getCellGrid(), 4), 2);
  EXPECT_TRUE(requests().empty()) << "the slot waits for its answer";
  EXPECT_EQ(send(dialog, orvix::engine::kEventDoubleClick, dialog.getCellGrid(), 5), 2);
  // The target is slot 1 again: the earlier withdrawal has not been answered, and a withdrawal
  // under way does not reserve its inventory slot.
  EXPECT_EQ(requests(), std::vector<Bytes>{withdrawBytes(5, 1)});
}

TEST_F(BankTest, AClickSelectsAnItemShowsAPageOrClosesTheWindow) {
  // The extra room of 30 gives the window a second page. Bank slot 33 is shown there in cell 33 -
  // 30 = 3, which is the cell looked up after the page box is clicked.
  CDlgBank& dialog = bank(30, {record(kArrow, 4, 30), record(kSword, 33, 100)});
  dialog.Show(true, false);
  EXPECT_EQ(send(dialog, orvix::engine::kEventClick, dialog.getCellGrid(), 4), 2);
  EXPECT_EQ(dialog.getCellGrid()->getSelect(), 4);
  EXPECT_EQ(send(dialog, orvix::engine::kEventClick, dialog.pageBox(1)), 2);
  EXPECT_EQ(dialog.currentPage(), 1u);
  ASSERT_NE(dialog.getCellGrid()->getItemAt(3), nullptr);
  // An event the window has no use for returns 0, so the 2 of the clicks really means handled.
  EXPECT_EQ(send(dialog, orvix::engine::kEventMouseLeave, dialog.getCellGrid(), 4), 0);
  EXPECT_EQ(send(dialog, orvix::engine::kEventClick, dialog.getWindow()->getCloseButton().get()),
            2);
  EXPECT_FALSE(CDlgBank::isShow());
}

TEST_F(BankTest, DropsGoThroughTheInventorysRouter) {
  CDlgItem& items = stocked({record(kSword, 2, 100)});
  CDlgBank& dialog = bank(0, {record(kArrow, 4, 30)});
  items.Show(true, false);
  dialog.Show(true, false);
  // The sword onto bank cell 7.
  EXPECT_EQ(dropFromInventory(dialog, dialog.getCellGrid(), 2, 7), 2);
  EXPECT_EQ(requests(), std::vector<Bytes>{depositBytes(2, 7, 1)});
  connection_.requests.clear();
  // Bank cell 4 onto inventory cell 3.
  orvix::engine::GUIEvent record =
      event(orvix::engine::kEventDrop, items.getCellGrid(), 0, (uint32_t{3} << 16) | 4);
  // A drop's number holds the target cell in the upper 16 bits and the source cell in the lower:
  // 0x00030004 is from 4 to 3. The source widget tells the bank's cell 4 from the inventory's own
  // cell 4.
  record.data1Widget = dialog.getCellGrid();
  EXPECT_EQ(items.ProcessMsg(&record), 2);
  EXPECT_EQ(requests(), std::vector<Bytes>{withdrawBytes(4, 3)});
  connection_.requests.clear();
  // Bank cell 4 onto bank cell 9: locked by the withdrawal, refused there.
  dialog.setBankItemLock(4, false);
  // The withdrawal's lock has just been taken off by hand, so this drop from cell 4 to cell 9 goes
  // out as a move.
  record = event(orvix::engine::kEventDrop, dialog.getCellGrid(), 0, (uint32_t{9} << 16) | 4);
  record.data1Widget = dialog.getCellGrid();
  EXPECT_EQ(dialog.ProcessMsg(&record), 2);
  EXPECT_EQ(requests(), std::vector<Bytes>{bytesOf(msg::BankMoveRequest{.from = 4, .to = 9})});
}

}  // namespace
}  // namespace client::dialogs::test
