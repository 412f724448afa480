// The bank's server messages, each a table of (records, message) ->
// records, locks and script calls: the moves inside the bank (348, with
// the merge held at 0 for a stack above its maximum), deposits (349) and
// withdrawals (350) with both slots usable, abandoned items (636), and the
// short messages that change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank_fixture.h"

namespace client::dialogs::test {
namespace {

namespace msg = cvgame::msg;

// An occupied record: its slot, id and amount (the uses of the charged
// kind, else the stack count).
struct Held {
  uint8_t slot;
  uint32_t id;
  uint32_t amount;
  bool operator==(const Held&) const = default;
};

// Turns records into one string, so that a failed comparison prints every slot, id and amount
// instead of raw bytes. No records give an empty string.
std::string text(const std::vector<Held>& held) {
  std::string out;
  for (const Held& h : held)
    out += "{" + std::to_string(h.slot) + " " + std::to_string(h.id) + " x" +
           std::to_string(h.amount) + "}";
  return out;
}

// The occupied records by slot; each must name its own slot.
std::vector<Held> occupied(std::span<const zephrin::Item> records) {
  std::vector<Held> held;
  for (size_t slot = 0; slot < records.size(); ++slot) {
    const zephrin::Item& item = records[slot];
    // An id of 0 marks an empty slot, whatever the other fields still hold.
    if (item.nID == 0) continue;
    EXPECT_EQ(item.cSlot, slot) << "the record of slot " << slot;
    // The charged kind keeps a wCountOrEndure of 1 here and its amount in the uses, so reading the
    // count would hide a wrong split of the uses.
    const uint32_t amount = item.nID == kCharges ? item.numberOfUses() : item.wCountOrEndure;
    held.push_back({static_cast<uint8_t>(slot), item.nID, amount});
  }
  return held;
}

// The reverse of occupied(): a charged item of amount 8 gets a count of 1 and 8 uses, and is read
// back as 8. Other kinds keep the amount in wCountOrEndure, which for a sword stands for its
// endurance.
zephrin::Item make(const Held& h) {
  zephrin::Item item;
  item.nID = h.id;
  item.cSlot = h.slot;
  item.wCountOrEndure = static_cast<uint16_t>(h.id == kCharges ? 1 : h.amount);
  if (h.id == kCharges) item.setNumberOfUses(h.amount);
  return item;
}
// The slot comes from each Held and not from its place in the vector, so tables may leave gaps.
std::vector<zephrin::Item> records(const std::vector<Held>& held) {
  std::vector<zephrin::Item> out;
  for (const Held& h : held) out.push_back(make(h));
  return out;
}

// Arrows stack to 99. In the merge 30 + 60 = 90 fits, so slot 0 empties. In the fill slot 5 has
// room for 99 - 90 = 9, so 30 - 9 = 21 stay behind. A target of 120 would leave a room of -21;
// taken as 0, it moves nothing. Unlike kinds, and kinds that do not stack, change places.
TEST_F(BankTest, AMoveInsideTheBankMergesFillsSwapsOrMoves) {
  struct Case {
    const char* name;
    std::vector<Held> before;
    uint8_t from, to;
    std::vector<Held> after;
    // The scripts hear of a record that vanishes (bankDel) or changes its slot (bankMove); a fill
    // changes just the counts and calls nothing.
    const char* calls;
    // Whether the lock is lifted. A move that changes nothing, such as one onto itself, still ends
    // the wait; a slot beyond the room does not.
    bool unlocked;
  } cases[] = {
      {"merge", {{0, kArrow, 30}, {5, kArrow, 60}}, 0, 5, {{5, kArrow, 90}}, "bankDel 0", true},
      {"fill",
       {{0, kArrow, 30}, {5, kArrow, 90}},
       0,
       5,
       {{0, kArrow, 21}, {5, kArrow, 99}},
       "",
       true},
      {"over the maximum",
       {{0, kArrow, 10}, {5, kArrow, 120}},
       0,
       5,
       {{0, kArrow, 10}, {5, kArrow, 120}},
       "",
       true},
      {"swap",
       {{0, kArrow, 30}, {5, kSword, 100}},
       0,
       5,
       {{0, kSword, 100}, {5, kArrow, 30}},
       "bankMove 0 5",
       true},
      {"two of a kind that does not stack",
       {{0, kSword, 40}, {5, kSword, 100}},
       0,
       5,
       {{0, kSword, 100}, {5, kSword, 40}},
       "bankMove 0 5",
       true},
      {"onto an empty slot", {{0, kArrow, 30}}, 0, 7, {{7, kArrow, 30}}, "bankMove 0 7", true},
      {"onto itself", {{0, kArrow, 30}}, 0, 0, {{0, kArrow, 30}}, "", true},
      {"beyond the room", {{0, kArrow, 30}}, 0, 40, {{0, kArrow, 30}}, "", false},
      {"from beyond the room", {{0, kArrow, 30}}, 200, 0, {{0, kArrow, 30}}, "", false},
  };
  for (const Case& c : cases) {
    CDlgBank& dialog = bank(0, records(c.before));
    // There are 150 locks, so for the source slot 200 the lock of slot 0 is set and watched
    // instead.
    dialog.setBankItemLock(c.from < 150 ? c.from : 0, true);
    // Discards the calls made by the filling, so that those compared below belong to the move.
    takeCalls();
    deliver(&CDlgBank::onA2CItemMove, msg::BankMove{.from = c.from, .to = c.to});
    EXPECT_EQ(text(occupied(dialog.records())), text(c.after)) << c.name;
    EXPECT_EQ(takeCalls(), c.calls) << c.name;
    EXPECT_EQ(dialog.lockBytes()[c.from < 150 ? c.from : 0] == 0, c.unlocked) << c.name;
    // The records and locks of one case must not reach the next.
    dialog.clearItems();
  }
}

// A count at or above the stack moves the whole record and passes true to the script; a smaller
// one splits it and passes false. Of 30 arrows 10 leave 20, and of 8 uses 3 leave 5. The sword
// moves whole on a count of 1, as its 100 is no stack. With no extra room 29 is the last usable
// bank slot and 30 is refused.
TEST_F(BankTest, ADepositMovesTheWholeRecordOrPartOfItsStackOrAmount) {
  struct Case {
    const char* name;
    std::vector<Held> inventory, bank;
    uint8_t slot, bankSlot;
    uint32_t count;
    std::vector<Held> inventoryAfter, bankAfter;
    const char* calls;
  } cases[] = {
      {"the whole stack",
       {{2, kArrow, 30}},
       {},
       2,
       4,
       30,
       {},
       {{4, kArrow, 30}},
       "toBank 2 4 true"},
      {"more than the stack",
       {{2, kArrow, 30}},
       {},
       2,
       4,
       50,
       {},
       {{4, kArrow, 30}},
       "toBank 2 4 true"},
      {"part of the stack",
       {{2, kArrow, 30}},
       {},
       2,
       4,
       10,
       {{2, kArrow, 20}},
       {{4, kArrow, 10}},
       "toBank 2 4 false"},
      {"part of the uses",
       {{2, kCharges, 8}},
       {},
       2,
       4,
       3,
       {{2, kCharges, 5}},
       {{4, kCharges, 3}},
       "toBank 2 4 false"},
      {"a sword", {{2, kSword, 100}}, {}, 2, 29, 1, {}, {{29, kSword, 100}}, "toBank 2 29 true"},
      {"onto an occupied bank slot",
       {{2, kArrow, 30}},
       {{4, kPotion, 1}},
       2,
       4,
       30,
       {{2, kArrow, 30}},
       {{4, kPotion, 1}},
       ""},
      {"beyond the bank's room", {{2, kArrow, 30}}, {}, 2, 30, 30, {{2, kArrow, 30}}, {}, ""},
      {"from beyond the inventory's room", {}, {}, 35, 4, 1, {}, {}, ""},
      {"from no slot", {}, {}, 200, 4, 1, {}, {}, ""},
      {"from an empty slot", {}, {}, 2, 4, 1, {}, {}, ""},
      {"a count of 0", {{2, kArrow, 30}}, {}, 2, 4, 0, {{2, kArrow, 30}}, {}, ""},
  };
  for (const Case& c : cases) {
    CDlgItem& items = stocked(records(c.inventory));
    CDlgBank& dialog = bank(0, records(c.bank));
    items.setInvItemIsLock(c.slot, true);
    takeCalls();
    const bool taken = BankPortDeposit(c.slot, c.bankSlot, c.count);
    // An empty list of calls doubles as the mark of a refused deposit, so a new refused case must
    // leave calls empty.
    EXPECT_EQ(taken, *c.calls != '\0') << c.name;
    EXPECT_EQ(text(occupied(items.records())), text(c.inventoryAfter)) << c.name;
    EXPECT_EQ(text(occupied(dialog.records())), text(c.bankAfter)) << c.name;
    EXPECT_EQ(takeCalls(), c.calls) << c.name;
    if (taken) {
      // A taken deposit has to lift the inventory's lock, also when part of the stack stays in the
      // slot; otherwise the remaining items could not be used.
      EXPECT_FALSE(items.isInvItemLocked(c.slot)) << c.name << ": the wait is over";
    }
    items.clearItems();
    dialog.clearItems();
  }
}

// Here the slot beyond the room really holds a record, so an emptiness test alone would let the
// deposit through. The room has to be checked at the time of the message, not when the record was
// placed.
TEST_F(BankTest, AnInventorySlotBeyondTheRoomTakesNoDeposit) {
  // Slot 35 held while the room was 40, then the room fell to 30.
  CDlgItem& items = stocked({record(kArrow, 35, 5)}, 10);
  CDlgBank& dialog = bank();
  // Lowers the room from 40 to 30 without touching the records, so slot 35 keeps its arrows but is
  // no longer usable.
  extraRoom = 0;
  EXPECT_FALSE(BankPortDeposit(35, 4, 5));
  EXPECT_EQ(+dialog.records()[4].nID, 0u);
  EXPECT_EQ(+items.records()[35].nID, kArrow);
}

// The bank holds 30 arrows in slot 4 in every case. Both slots must lie within their rooms, the
// source must be held and the target empty; if one of these fails, neither side changes and no
// script is called.
TEST_F(BankTest, AWithdrawalMovesTheRecordIntoAUsableEmptySlot) {
  struct Case {
    const char* name;
    std::vector<Held> inventory;
    uint8_t bankSlot, slot;
    std::vector<Held> inventoryAfter, bankAfter;
    const char* calls;
  } cases[] = {
      {"into an empty slot", {}, 4, 6, {{6, kArrow, 30}}, {}, "toItem 4 6"},
      {"into an occupied slot", {{6, kSword, 1}}, 4, 6, {{6, kSword, 1}}, {{4, kArrow, 30}}, ""},
      {"into a slot beyond the room", {}, 4, 30, {}, {{4, kArrow, 30}}, ""},
      {"into no slot", {}, 4, 150, {}, {{4, kArrow, 30}}, ""},
      {"from an empty slot", {}, 3, 6, {}, {{4, kArrow, 30}}, ""},
      {"from beyond the bank's room", {}, 31, 6, {}, {{4, kArrow, 30}}, ""},
  };
  for (const Case& c : cases) {
    CDlgItem& items = stocked(records(c.inventory));
    CDlgBank& dialog = bank(0, {record(kArrow, 4, 30)});
    // Slot 4 is locked even in the cases that name bank slot 3 or 31, which shows that a refused
    // message leaves another slot's lock alone.
    dialog.setBankItemLock(4, true);
    takeCalls();
    const bool taken = BankPortWithdraw(c.bankSlot, c.slot);
    EXPECT_EQ(taken, *c.calls != '\0') << c.name;
    EXPECT_EQ(text(occupied(items.records())), text(c.inventoryAfter)) << c.name;
    EXPECT_EQ(text(occupied(dialog.records())), text(c.bankAfter)) << c.name;
    EXPECT_EQ(takeCalls(), c.calls) << c.name;
    // Only a withdrawal that was taken ends the wait.
    EXPECT_EQ(dialog.lockBytes()[4] == 0, taken) << c.name;
    items.clearItems();
    dialog.clearItems();
  }
}

// The id in the message guards against removing an item that has since taken the slot. The empty
// slot needs its own refusal: its id is 0 and so is the message's, so a bare comparison would
// match.
TEST_F(BankTest, AnAbandonedItemLeavesItsSlotWhenTheIdMatches) {
  struct Case {
    const char* name;
    msg::BankAbandon message;
    // How many bytes of the message are delivered; SIZE_MAX stands for all of them. The short case
    // names the right slot and id, so nothing but its length can cause the refusal.
    size_t keep;
    int32_t answer;
    std::vector<Held> after;
  } cases[] = {
      {"the same id", {.slot = 5, .itemId = kSword}, SIZE_MAX, 0, {{0, kArrow, 30}}},
      {"another id",
       {.slot = 5, .itemId = kArrow},
       SIZE_MAX,
       -1,
       {{0, kArrow, 30}, {5, kSword, 100}}},
      {"an empty slot",
       {.slot = 6, .itemId = 0},
       SIZE_MAX,
       -1,
       {{0, kArrow, 30}, {5, kSword, 100}}},
      {"beyond the room",
       {.slot = 40, .itemId = kSword},
       SIZE_MAX,
       -1,
       {{0, kArrow, 30}, {5, kSword, 100}}},
      {"short", {.slot = 5, .itemId = kSword}, 6, -1, {{0, kArrow, 30}, {5, kSword, 100}}},
  };
  for (const Case& c : cases) {
    CDlgBank& dialog = bank(0, {record(kArrow, 0, 30), record(kSword, 5, 100)});
    EXPECT_EQ(deliver(&CDlgBank::onA2CAbandon, c.message, c.keep), c.answer) << c.name;
    EXPECT_EQ(text(occupied(dialog.records())), text(c.after)) << c.name;
    dialog.clearItems();
  }
}

// Complete, these two messages would swap slots 0 and 5 and empty slot 5. The length has to be
// checked before any field is used, so that records, locks and scripts all stay untouched.
TEST_F(BankTest, AShortMessageGivesOneInfoLineAndChangesNothing) {
  CDlgBank& dialog = bank(0, {record(kArrow, 0, 30), record(kSword, 5, 100)});
  dialog.setBankItemLock(0, true);
  EXPECT_EQ(deliver(&CDlgBank::onA2CItemMove, msg::BankMove{.from = 0, .to = 5}, 3), -1);
  EXPECT_EQ(deliver(&CDlgBank::onA2CAbandon, msg::BankAbandon{.slot = 5, .itemId = kSword}, 2), -1);
  EXPECT_EQ(logLines("[GMA2C_BANK_MOVE] bad length 3"), 1);
  EXPECT_EQ(logLines("[GMA2C_BANK_ABANDON] bad length 2"), 1);
  EXPECT_EQ(text(occupied(dialog.records())), text({{0, kArrow, 30}, {5, kSword, 100}}));
  // The lock stays too: a message that cannot be read does not end the wait for its answer.
  EXPECT_EQ(dialog.lockBytes()[0], 1);
  EXPECT_EQ(takeCalls(), "");
}

// The scripts' move functions: the records change whatever the scripts
// hold, and only a raising function writes its error line.
TEST_F(BankTest, TheRecordsChangeWhateverTheScriptsHold) {
  struct Case {
    const char* name;
    const char* script;
    const char* calls;
    // Expected error lines for the deposit and the withdrawal together, so two raising functions
    // give 2. A missing function, or a value that cannot be called, is passed over without a line.
    size_t errors;
  } cases[] = {
      {"good", "", "toBank 2 4 true, toItem 4 6", 0},
      {"missing", "ItemManager.moveItemToBank = nil ItemManager.moveBankToItem = nil", "", 0},
      {"no function", "ItemManager.moveItemToBank = 3 ItemManager.moveBankToItem = 'x'", "", 0},
      {"raising",
       "ItemManager.moveItemToBank = function() error('no bank') end "
       "ItemManager.moveBankToItem = function() error('no bank') end",
       "", 2},
      {"no table", "ItemManager = nil", "", 0},
  };
  for (const Case& c : cases) {
    // Both stubs are run again in each case, because the script of the case before has replaced
    // the move functions.
    runScript(kItemManagerStub);
    runScript(kBankItemManagerStub);
    runScript(c.script);
    CDlgItem& items = stocked({record(kArrow, 2, 30)});
    CDlgBank& dialog = bank();
    // Calls and log are cleared after the setup and before the two moves, so the counts below
    // belong to those moves.
    takeCalls();
    log_.clear();
    EXPECT_TRUE(BankPortDeposit(2, 4, 30)) << c.name;
    EXPECT_EQ(+dialog.records()[4].nID, kArrow) << c.name;
    EXPECT_TRUE(BankPortWithdraw(4, 6)) << c.name;
    EXPECT_EQ(+items.records()[6].nID, kArrow) << c.name;
    EXPECT_EQ(+dialog.records()[4].nID, 0u) << c.name;
    EXPECT_EQ(takeCalls(), c.calls) << c.name;
    EXPECT_EQ(errorLines("[LUA]error occurred"), c.errors) << c.name;
    // The bank's one item was withdrawn again, so the inventory alone needs emptying.
    items.clearItems();
  }
}

}  // namespace
}  // namespace client::dialogs::test
