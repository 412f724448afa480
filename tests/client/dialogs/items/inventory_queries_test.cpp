// What the client asks the inventory, its locks, the money test with
// tokens, lists of items that must fit, fetch items, and the small
// requests it sends by itself, byte for byte.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <string>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "inventory_fixture.h"
#include "orvix/engine/gui/gui_cell.h"

namespace client::dialogs::test {
namespace {

// Fixture for the query tests: a user with a chosen number of tokens can be added, and the script
// global behind that user is dropped again before the base fixture is torn down.
class InventoryQueryTest : public InventoryTest {
 protected:
  // A user whose actor table answers the tokens given.
  void addUser(int32_t tokens) {
    auto* user = new cvgame::world::test::NotedUser(recorder_, "user", cvgame::world::bxMPID{1, 1});
    game_->setUser(user);
    // The token amount is pasted into the script's source as a literal. Keys other than TOKEN
    // answer 0, so a query by a wrong key sees a user with nothing.
    runScript(
        "userTable = { funcGetClassExtValue = function(self, key) "
        "if key == 'TOKEN' then return " +
        std::to_string(tokens) + " end return 0 end }");
    // The actor table must be a Lua object, so it is built by the script and read back from the
    // globals.
    user->_objActor = LuaManager::getInstance()->getGlobals()["userTable"];
  }
  void TearDown() override {
    // Runs for tests without a user too; assigning nil to a global that was never set does nothing
    // in Lua.
    runScript("userTable = nil");
    InventoryTest::TearDown();
  }
};

// The second argument is a set of bits: 1 lets money pay, 2 lets tokens pay, 3 both together, and
// 0 nothing at all.
TEST_F(InventoryQueryTest, TheMoneyTestUsesTokensFirstThenMoney) {
  CDlgItem& items = inventory();
  EXPECT_FALSE(items.checkMoneyEnough(1, 3)) << "no user";
  addUser(40);
  game_->userRecord()->dwGold = 60;
  // With 40 tokens and 60 gold, 100 from both passes as 40 + 60, while 101 is one too many. Either
  // source alone reaches just its own amount. The amount 0xFFFFFFFF must fail: read as a signed
  // -1, or added to something and wrapped, it would look affordable.
  const struct {
    uint32_t amount, sources;
    bool enough;
  } cases[] = {{100, 3, true},  {100, 2, false},        {40, 2, true},
               {100, 1, false}, {60, 1, true},          {101, 3, false},
               {100, 0, false}, {0xFFFFFFFF, 3, false}, {0xFFFFFFFF, 1, false}};
  for (const auto& c : cases)
    EXPECT_EQ(items.checkMoneyEnough(c.amount, c.sources), c.enough)
        << c.amount << " from " << c.sources;
}

// The argument is a page, or 0xFFFFFFFF for the whole room, and 255 is the answer for no empty
// slot.
TEST_F(InventoryQueryTest, TheFirstEmptySlotOfAPageLiesWithinTheRoom) {
  CDlgItem& items = inventory(15);  // room 45
  // Fills 30 to 43, so slot 44, the last one of the room, is the one left on page 1. Slots 0 to 29
  // stay empty and must not be offered for that page.
  for (uint8_t slot = 30; slot < 44; ++slot) *items.GetInvItem(slot) = record(kSword, slot, 1);
  EXPECT_EQ(items.getFirstEmpty(1), 44);
  *items.GetInvItem(44) = record(kSword, 44, 1);
  EXPECT_EQ(items.getFirstEmpty(1), 255) << "slots 45 and on are not in the room";
  EXPECT_EQ(items.getFirstEmpty(0), 0);
  EXPECT_EQ(items.getFirstEmpty(0xFFFFFFFF), 0);
  // Pages past the room answer 255 like a full page, without a separate error value.
  EXPECT_EQ(items.getFirstEmpty(2), 255);
  EXPECT_EQ(items.getFirstEmpty(5), 255);
  // Slots 30 to 44 are taken now, which leaves 0 to 29 of the 45.
  EXPECT_EQ(items.getEmptyCount(), 30);
  // The question is "at least this many": 30 of 30 is enough, 31 is not, and asking for none
  // succeeds.
  EXPECT_TRUE(items.hasEmptySlots(30));
  EXPECT_FALSE(items.hasEmptySlots(31));
  EXPECT_TRUE(items.hasEmptySlots(0));
}

TEST_F(InventoryQueryTest, ContentQueriesAnswerTheFirstUsableMatch) {
  CDlgItem& items = inventory();
  *items.GetInvItem(0) = record(kSword, 0, 1);
  *items.GetInvItem(3) = record(kPotion, 3, 18);
  *items.GetInvItem(5) = record(kPotion, 5, 4);
  // Locking the first of the two potion stacks is what makes the next position queries differ.
  items.setInvItemIsLock(3, true);
  EXPECT_TRUE(items.findItem(kPotion));
  EXPECT_FALSE(items.findItem(kHerb));
  // With false the locked stack in slot 3 is still found; with true locked slots are passed over
  // and slot 5 answers.
  EXPECT_EQ(items.GetItemPosition(kPotion, false), 3);
  EXPECT_EQ(items.GetItemPosition(kPotion, true), 5);
  EXPECT_EQ(items.findSlotByUID(105), 5);
  EXPECT_EQ(items.findSlotByUID(999), -1);
  // Answers the uid itself when it is present, unlike findSlotByUID, which answers the slot; both
  // use -1 for absent.
  EXPECT_EQ(items.hasItemUID(105), 105);
  EXPECT_EQ(items.hasItemUID(999), -1);
  EXPECT_EQ(items.getItemNumber(3, false), 18u);
  EXPECT_EQ(items.getItemNumber(0, false), 1u);
  // An empty slot and a slot number past the records both count 0, so callers get no distinction
  // between them.
  EXPECT_EQ(items.getItemNumber(1, false), 0u);
  EXPECT_EQ(items.getItemNumber(200, false), 0u);
  const zephrin::ItemInfoClient* potion = cvdata::ItemDBClient::instance().getItemInfo(kPotion);
  // Slot 0 holds the sword, so this 0 does not name a free slot; it says that an existing stack
  // takes the items.
  EXPECT_EQ(items.findSlotForItem(potion, 2), 0) << "a stack with room answers 0";
  // 17 more would make 21 in slot 5 and 35 in slot 3. Neither fits, and slot 1 is the first empty
  // one after the sword.
  EXPECT_EQ(items.findSlotForItem(potion, 17), 1) << "else the first empty slot";
  EXPECT_TRUE(CDlgItem::isSplittableType(kPotion));
  EXPECT_FALSE(CDlgItem::isSplittableType(kSword));
  EXPECT_TRUE(items.isInvItemLocked(3));
  EXPECT_FALSE(items.isInvItemLocked(200));
  // The room here is 30 slots, so 30 is the first number outside it. The call still hands the slot
  // number back, so its result does not tell that nothing was locked.
  EXPECT_EQ(items.setInvItemIsLock(30, true), 30) << "beyond the room: nothing";
  EXPECT_FALSE(items.isInvItemLocked(30));
  items.clearAllLocks();
  EXPECT_FALSE(items.isInvItemLocked(3));
}

TEST_F(InventoryQueryTest, ContainersCountWhatTheyKeepAndAFullInventoryHasNoEmptySlot) {
  CDlgItem& items = inventory();
  // A container keeps the id of its content in use[2] and use[3], low byte first, and the amount
  // in use[4].
  zephrin::Item pouch = record(kPouch, 1, 1);
  pouch.use[2] = static_cast<uint8_t>(kHerb & 0xFF);  // the herb kept inside
  pouch.use[3] = static_cast<uint8_t>(kHerb >> 8);
  pouch.use[4] = 9;
  *items.GetInvItem(1) = pouch;
  // The second pouch is a copy, so its own slot number has to be corrected before it is stored.
  pouch.cSlot = 2;
  pouch.use[4] = 4;
  *items.GetInvItem(2) = pouch;
  // With true the query looks into the container and gives the 9 herbs; with false it counts the
  // pouch itself.
  EXPECT_EQ(items.getItemNumber(1, true), 9u);
  EXPECT_EQ(items.getItemNumber(1, false), 1u);
  // Sums over the two pouches: 9 + 4.
  EXPECT_EQ(items.getStoredItemCount(kHerb), 13u);
  EXPECT_EQ(items.getStoredItemCount(kPotion), 0u) << "another first function";
  EXPECT_FALSE(items.isFull());
  // Fills just the free slots, so the two pouches stay in place and all 30 slots end up taken.
  for (uint8_t slot = 0; slot < 30; ++slot)
    if (items.GetInvItem(slot)->nID == 0) *items.GetInvItem(slot) = record(kSword, slot, 1);
  EXPECT_TRUE(items.isFull());
  EXPECT_EQ(items.getFirstEmpty(0xFFFFFFFF), 255);
  // Each slot already holds something and the sword finds no stack to join, so the answer is 255
  // and not the 0 of a stack with room.
  EXPECT_EQ(items.findSlotForItem(cvdata::ItemDBClient::instance().getItemInfo(kSword), 1), 255);
}

// The count of an id over the usable slots: stack counts (with what the
// containers of the type's first function keep), uses of the charged
// kind, one per record of another kind; locked slots count, slots past the
// room do not.
TEST_F(InventoryQueryTest, TheCountOfAnItemSumsStacksUsesAndWhatContainersKeep) {
  CDlgItem& items = inventory(15);  // room 45
  *items.GetInvItem(0) = record(kPotion, 0, 18);
  *items.GetInvItem(4) = record(kPotion, 4, 5);
  // A locked stack must still be part of the sum.
  items.setInvItemIsLock(4, true);
  *items.GetInvItem(44) = record(kPotion, 44, 1);
  *items.GetInvItem(1) = record(kHerb, 1, 3);
  zephrin::Item pouch = record(kPouch, 2, 1);
  pouch.use[2] = static_cast<uint8_t>(kHerb & 0xFF);  // 9 herbs kept inside
  pouch.use[3] = static_cast<uint8_t>(kHerb >> 8);
  pouch.use[4] = 9;
  *items.GetInvItem(2) = pouch;
  // For the charged kind the number of uses is what counts, 7 here, and not the record's count of
  // 1.
  zephrin::Item charges = record(kCharges, 3, 1);
  charges.setNumberOfUses(7);
  *items.GetInvItem(3) = charges;
  *items.GetInvItem(5) = record(kSword, 5, 100);
  *items.GetInvItem(6) = record(kSword, 6, 0);
  // Potions are 18 + 5 + 1 = 24 and herbs 3 loose + 9 in the pouch = 12. The two swords make 2
  // whatever their count field says, 100 or 0. Id 0 must give 0, although empty slots carry that
  // id.
  const struct {
    uint32_t id;
    int32_t count;
  } cases[] = {{kPotion, 24}, {kHerb, 12}, {kCharges, 7}, {kSword, 2},
               {kPouch, 1},   {kWell, 0},  {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(items.getItemCount(c.id), c.count) << c.id;
  // Shrinks the room back to 30 while the record in slot 44 stays where it is, so the potions drop
  // from 24 to 23.
  extraRoom = 0;
  EXPECT_EQ(items.getItemCount(kPotion), 23) << "slot 44 is past the room of 30";
}

TEST_F(InventoryQueryTest, TheListOfItemsToAddIsCheckedEntryByEntry) {
  CDlgItem& items = inventory();
  // Two empty lists agree in length, yet there is nothing to add and the answer is false.
  EXPECT_FALSE(items.checkCanAddItemList({}, {}));
  EXPECT_FALSE(items.checkCanAddItemList({kPotion}, {1, 2}));
  EXPECT_EQ(errorLines("ItemIDs size<1> is't equal to vector: ItemNums size<2>"), 1u);
  EXPECT_TRUE(items.checkCanAddItemList({kPotion}, {3}));
  // The script form takes a table of {id, count} pairs. Its errors give the place counted from 1
  // as in Lua: objItemIDs[2][2] is the count of the second pair. An empty table is refused as in
  // the vector form.
  const struct {
    const char* table;
    bool fits;
    const char* error;
  } cases[] = {
      {"{}", false, nullptr},
      {"{ {1001, 3} }", true, nullptr},
      {"{ 5 }", false, "objItemIDs[1] is't a table!"},
      {"{ {'x', 3} }", false, "objItemIDs[1][1] is't a number!"},
      {"{ {1001, 3}, {1001, 'three'} }", false, "objItemIDs[2][2] is't a number!"},
      {"7", false, "CDlgItem::checkCanAddItem para: objItemIDs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    // Cleared for each case, so a line logged by an earlier table cannot satisfy a later one.
    log_.clear();
    runScript(std::string("entries = ") + c.table);
    EXPECT_EQ(items.checkCanAddItem(LuaManager::getInstance()->getGlobals()["entries"]), c.fits);
    if (c.error != nullptr) {
      // At least one line, since more than one may carry the text.
      EXPECT_GE(logLines(c.error), 1);
    }
  }
  runScript("entries = nil");
}

TEST_F(InventoryQueryTest, FetchItemsCountThoseWithRoomAndTheFirstIsFetchedInto) {
  CDlgItem& items = inventory();
  zephrin::Item full = record(kWell, 2, 1);
  // 100 uses fill this kind of item, so this one, though it comes first, must be skipped by the
  // fetch queries.
  full.setNumberOfUses(100);
  zephrin::Item half = record(kWell, 4, 1);
  half.setNumberOfUses(40);
  *items.GetInvItem(2) = full;
  *items.GetInvItem(4) = half;
  // The 40 is the amount stored in the half-filled item; the full one in slot 2 adds nothing,
  // neither its 100 nor a 1.
  EXPECT_EQ(items.getCanFetchItemCount(kWell), 40u) << "the charged kind adds its stored amount";
  EXPECT_EQ(items.getFirstCanFetchItem(kWell), items.GetInvItem(4));
  EXPECT_EQ(items.getCanFetchItemCount(0), 0u);
  EXPECT_EQ(items.getCanFetchItemCount(kPotion), 0u);
  EXPECT_EQ(errorLines("[CDlgItem::getCanFetchItemCount] Item<1001> is't a container item"), 1u);
  EXPECT_TRUE(items.requestFetchToItem(kWell));
  EXPECT_FALSE(items.requestFetchToItem(kPotion));
  // A single request for slot 4: the refused potion sent no bytes. The message number comes first,
  // low byte first, then the slot.
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{{0x6B, 0x05, 4}}));
}

TEST_F(InventoryQueryTest, TheSmallRequestsAreSentByteForByte) {
  CDlgItem& items = inventory();
  *items.GetInvItem(3) = record(kPotion, 3, 1);
  zephrin::Item mercenary = record(kMercenary, 7, 1);
  *items.GetInvItem(7) = mercenary;
  items.doDropItem(3);
  items.doDropItem(30);  // beyond the room
  // The inventory form sends the same message as requestRemoveFreeze, with 1 as the location in
  // front of the slot; the call with (2, 9) gives its own location.
  items.requestRemoveFreezeInv(5);
  items.requestRemoveFreezeInv(31);
  items.requestRemoveFreeze(2, 9);
  items.tryCallBackMercenary();  // not summoned (unlocked): nothing
  EXPECT_TRUE(hinted("MERCENARY_ITEM_NOT_FOUND"));
  // For this kind of item the lock marks it as summoned, and that is what the call-back looks for.
  items.setInvItemIsLock(7, true);
  items.tryCallBackMercenary();
  // Four entries for seven calls: the drop of slot 30, the freeze request for slot 31 and the
  // first call-back must leave nothing in the list.
  const std::vector<std::vector<uint8_t>> expected = {
      {0x3A, 0x01, 3}, {0xF5, 0x02, 1, 5}, {0xF5, 0x02, 2, 9}, {0x44, 0x05, 7}};
  EXPECT_EQ(requests(), expected);
  // A second summoned item makes it unclear: nothing is sent.
  *items.GetInvItem(8) = record(kMercenary, 8, 1);
  items.setInvItemIsLock(8, true);
  // The same hint was already given above, so it has to be cleared to prove that it comes again.
  hints.clear();
  items.tryCallBackMercenary();
  // The list of requests keeps growing through the test, so an unchanged size means nothing was
  // sent.
  EXPECT_EQ(requests().size(), expected.size());
  EXPECT_TRUE(hinted("MERCENARY_ITEM_NOT_FOUND"));
  // The trade holds the slot: the drop is refused with a hint.
  Neighbours().trade.shown = [] { return true; };
  Neighbours().trade.listsSlot = [](uint8_t slot) { return slot == 3; };
  hints.clear();
  items.doDropItem(3);
  EXPECT_EQ(requests().size(), expected.size());
  EXPECT_TRUE(hinted("STRING_ITEM_USING"));
}

TEST_F(InventoryQueryTest, ScriptsRemoveAndAddRecordsAndTheirData) {
  CDlgItem& items = inventory();
  items.setPage(0);
  *items.GetInvItem(2) = record(kPotion, 2, 6);
  // Throws away the calls made so far, so that the next check sees only those of the removals.
  takeCalls();
  items.luaRemoveItem(2);
  items.luaRemoveItem(30);
  // The unary plus gives EXPECT_EQ a plain value instead of a reference to the record's field.
  EXPECT_EQ(+items.GetInvItem(2)->nID, 0u);
  // Slot 30 lies outside the room, so its removal is not announced.
  EXPECT_EQ(takeCalls(), "del 2");
  runScript("added = { _objItem = {} }");
  items.luaAddItem(LuaManager::getInstance()->getGlobals()["added"], 4);
  EXPECT_EQ(takeCalls(), "add 4");
  // The same call as before, with a number where the extra table was.
  runScript("added = { _objItem = 3 }");
  items.luaAddItem(LuaManager::getInstance()->getGlobals()["added"], 4);
  EXPECT_EQ(takeCalls(), "") << "an extra that is no table is not handed on";
  runScript("added = nil");
  int32_t x = 0, y = 0, w = 0, h = 0;
  // No sword is held, so there is no cell to give.
  EXPECT_FALSE(items.getFirstItemCellRect(kSword, x, y, w, h));
}

TEST_F(InventoryQueryTest, TheFirstCellOfAnItemIsGivenInUnscaledPixels) {
  CDlgItem& items = inventory();
  *items.GetInvItem(1) = record(kPotion, 1, 6);
  // Assigning through GetInvItem changes the record alone. The page is set afterwards so that the
  // grid has a cell for it.
  items.setPage(0);
  int32_t x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(items.getFirstItemCellRect(kPotion, x, y, w, h));
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  // The grid's item gone: the log line names the slot.
  items.getCellGrid()->removeItem(1);
  // The record still holds the potion, so the item is found and its slot known; the missing cell
  // alone makes the call fail.
  EXPECT_FALSE(items.getFirstItemCellRect(kPotion, x, y, w, h));
  EXPECT_EQ(logLines("[CDlgItem::getFirstItemCellRect] get cell data is NULL! slot:<1>"), 1);
}

// The profession dialog's records: profession 3 at the experience given.
class Professions : public client::characters::UserDialogs {
 public:
  // Any type other than 3 answers null, the case of a profession the user does not have.
  const client::characters::ProfessionRecord* profession(int32_t type) override {
    return type == 3 ? &record : nullptr;
  }
  client::characters::ProfessionRecord record;
};

TEST_F(InventoryQueryTest, TheBestUsableToolHasTheHighestGradeWithinTheProfessionsLevel) {
  // Experience is passed through as the level, so each case can set the level directly.
  runScript("PROFESSION = { exp2Level = function(id, exp) return exp end }");
  Professions professions;
  // The registered object is a local of this test, so it has to be unregistered before the test
  // returns.
  client::characters::setUserDialogs(&professions);
  CDlgItem& items = inventory();
  *items.GetInvItem(2) = record(kTool, 2, 1);
  *items.GetInvItem(5) = record(kBetterTool, 5, 1);
  *items.GetInvItem(7) = record(kTool, 7, 1);
  // The better tool in slot 5 serves from level 4 on, the plain one from level 2. Slots 2 and 7
  // hold equal tools, and the lower slot wins. At level 1 neither may be used.
  const struct {
    uint32_t level;
    int32_t best;
  } cases[] = {{5, 5}, {4, 5}, {3, 2}, {2, 2}, {1, -1}};
  for (const auto& c : cases) {
    professions.record.exp = c.level;
    EXPECT_EQ(items.getBestTool(0, 3), c.best) << c.level;
    // This query stops at the first usable tool: at level 5 it answers slot 2, where getBestTool
    // answers 5.
    EXPECT_EQ(items.findProfessionTool(3), c.best < 0 ? -1 : 2) << c.level;
  }
  // Profession 4 has no record, which gives -1 and one error line.
  EXPECT_EQ(items.getBestTool(0, 4), -1);
  EXPECT_EQ(errorLines("[CDlgItem::getBestTool]"), 1u);
  EXPECT_EQ(items.findProfessionTool(4), -1);
  client::characters::setUserDialogs(nullptr);
  runScript("PROFESSION = nil");
}

TEST_F(InventoryQueryTest, KeyedAndFlaggedItemsAreFoundByTheirTypesFlagsAndBytes) {
  CDlgItem& items = inventory();
  zephrin::Item key = record(kHerb, 3, 1);
  // The numbers in these notes are byte offsets into the record: use[0] is byte 17, so the key's
  // parts are read low byte first from 17, 19 and 20.
  key.use[0] = 0x34;  // 16 bits at 17
  key.use[1] = 0x12;
  key.use[2] = 7;     // byte 19
  key.use[3] = 0x78;  // 32 bits at 20
  *items.GetInvItem(3) = key;
  *items.GetInvItem(4) = record(kHerb, 4, 1);
  *items.GetInvItem(6) = key;
  // The copied record still names slot 3.
  items.GetInvItem(6)->cSlot = 6;
  // The arguments are byte 19, the 16 bits at 17, the 32 bits at 20 and the flag of the item's
  // type. All four must match, and the lower of the two equal keys is given.
  EXPECT_EQ(items.findKeyItem(7, 0x1234, 0x78, 0x40), 3);
  EXPECT_EQ(items.findKeyItem(7, 0x1234, 0x78, 0x01), -1) << "the flag word must match";
  EXPECT_EQ(items.findKeyItem(8, 0x1234, 0x78, 0x40), -1);
  // The second argument is the slot after which the search goes on: -1 starts at slot 0, and
  // passing each answer back walks through the matches until -1.
  EXPECT_EQ(items.findNextFlaggedItem(0x40, -1), 3);
  EXPECT_EQ(items.findNextFlaggedItem(0x40, 3), 6) << "slot 4 keeps nothing at 20";
  EXPECT_EQ(items.findNextFlaggedItem(0x40, 6), -1);
}

}  // namespace
}  // namespace client::dialogs::test
