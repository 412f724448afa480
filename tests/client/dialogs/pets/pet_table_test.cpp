// The pet table: groups, capacity, list order with appends and cuts,
// scrolling, the shown and battle indexes, locks, the queries and the
// derived values.
#include "client/dialogs/character/pet_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/capture_appender.h"

namespace client::dialogs::test {
namespace {

// Stores an occupied record at the index.
void Occupy(PetTable& table, int32_t index, int32_t mobId = 1001, uint16_t faith = 500) {
  // slot() is used because it returns the record of an empty index too; pet() would give null
  // until the mob id below is set.
  ClientPetData* record = table.slot(index);
  ASSERT_NE(record, nullptr);
  record->petData._cPos = static_cast<uint8_t>(index);
  record->petData._nMobID = mobId;
  record->petData._wFaith = faith;
}

// Reads the list through atPosition, so a position without an entry comes back as kPetNone and the
// expected lists can show where a group ends.
std::vector<int32_t> Positions(const PetTable& table, int32_t first, int32_t count) {
  std::vector<int32_t> indexes;
  for (int32_t position = first; position < first + count; ++position)
    indexes.push_back(table.atPosition(position));
  return indexes;
}

TEST(PetTableTest, StartsEmptyWithEveryIndexNone) {
  PetTable table;
  // Runs one step past both ends: position -1 and position kPetRecords must answer kPetNone like
  // an empty one.
  for (int32_t position = -1; position <= kPetRecords; ++position)
    EXPECT_EQ(table.atPosition(position), kPetNone) << position;
  for (const int32_t index :
       {table.selected(), table.battle(), table.shown(), table.battleLansquenet(),
        table.shownLansquenet(), table.pendingRelease()})
    EXPECT_EQ(index, kPetNone);
  EXPECT_EQ(table.scroll(), 0);
  EXPECT_FALSE(table.busy());
  EXPECT_EQ(table.petCount(), 0);
  // pet() is null here because record 0 is empty, slot() because 41 and -1 lie outside the valid
  // indexes 0 to 40.
  EXPECT_EQ(table.pet(0), nullptr);
  EXPECT_EQ(table.slot(41), nullptr);
  EXPECT_EQ(table.slot(-1), nullptr);
}

// Indexes 0 to 19 form group 1, 20 to 39 group 2 and 40 alone group 3; others belong to group 0.
// The capacity is 5 plus the vip level, held within 5 and 20: level 6 gives 11, level 15 gives 20.
// The largest int checks that the addition does not overflow before the limit applies.
TEST(PetTableTest, GroupsAndCapacity) {
  const struct {
    int32_t index, group;
  } groups[] = {{-1, 0}, {0, 1}, {19, 1}, {20, 2}, {39, 2}, {40, 3}, {41, 0}, {127, 0}};
  for (const auto& c : groups) EXPECT_EQ(PetGroup(c.index), c.group) << c.index;
  const struct {
    int32_t vip, capacity;
  } capacities[] = {{0, 5}, {-3, 5}, {6, 11}, {15, 20}, {16, 20}, {0x7FFFFFFF, 20}};
  for (const auto& c : capacities) EXPECT_EQ(PetCapacity(c.vip), c.capacity) << c.vip;
}

// The mob id alone decides whether a record is a pet. Level, faith and name are filled in here and
// still the queries treat index 3 as empty; asking for its faith gives 0 and a log line.
TEST(PetTableTest, ARecordWithoutMonsterIsEmptyWhateverItHolds) {
  PetTable table;
  ClientPetData* record = table.slot(3);
  record->petData._cLevel = 9;
  record->petData._wFaith = 800;
  std::strcpy(record->petData.name, "Ghost");
  EXPECT_EQ(table.pet(3), nullptr);
  EXPECT_EQ(table.petCount(), 0);
  EXPECT_EQ(table.petName(3), "");
  orvix::test::CaptureAppender log;
  EXPECT_EQ(table.petFaith(3), 0);
  EXPECT_TRUE(log.contains("[CDlgPet::getPetFaith]"));
}

// The record must be stored before appendToOrder, as the new position follows from the number of
// occupied records in the index's group. Index 25 is the first of its group and lands on the
// group's start, 20. Index 41 has no group and gives -1.
TEST(PetTableTest, AppendsAfterTheGroupsOccupiedEntries) {
  PetTable table;
  Occupy(table, 4);
  EXPECT_EQ(table.appendToOrder(4), 0);
  Occupy(table, 2);
  EXPECT_EQ(table.appendToOrder(2), 1);
  Occupy(table, 25);
  EXPECT_EQ(table.appendToOrder(25), 20);
  Occupy(table, 40);
  EXPECT_EQ(table.appendToOrder(40), 40);
  EXPECT_EQ(table.appendToOrder(41), -1);
  // The list keeps the order of arrival, 4 before 2, until a rebuild.
  EXPECT_EQ(Positions(table, 0, 3), (std::vector<int32_t>{4, 2, kPetNone}));
  EXPECT_EQ(table.positionOf(25), 20);
  EXPECT_EQ(table.positionOf(7), kPetNone);
  // A refresh lists the pets in index order.
  table.rebuildPetOrder();
  EXPECT_EQ(Positions(table, 0, 3), (std::vector<int32_t>{2, 4, kPetNone}));
}

// The position is the group's occupied count less one. Storing over index 7 leaves the count at
// 20, so the entry goes to 20 - 1 = 19 and takes the place index 19 had after the rebuild. It must
// not run on into position 20, where the next group begins.
TEST(PetTableTest, APetAddedWithTwentyPetsWritesPosition19) {
  PetTable table;
  for (int32_t index = 0; index < kPetGroupSize; ++index) Occupy(table, index);
  table.rebuildPetOrder();
  Occupy(table, 7, 2002);  // a pet stored over an occupied record
  EXPECT_EQ(table.appendToOrder(7), 19);
  EXPECT_EQ(table.atPosition(19), 7);
}

// A cut closes the gap within the group and returns the old position along with the one to select
// next. That is the same position when a later entry moved up into it, the one before when the
// last entry went, and the group's start when none is left. An index that was not listed gives -1
// for both.
TEST(PetTableTest, CutsARemovedEntryOutOfItsGroup) {
  const struct {
    std::vector<int32_t> occupied;
    int32_t removed;
    int32_t position, select;
    std::vector<int32_t> pets;         // positions 0..3 after the cut
    std::vector<int32_t> lansquenets;  // positions 20..22 after the cut
  } cases[] = {
      {{0, 1, 2}, 1, 1, 1, {0, 2, kPetNone, kPetNone}, {kPetNone, kPetNone, kPetNone}},
      {{0, 1, 2}, 2, 2, 1, {0, 1, kPetNone, kPetNone}, {kPetNone, kPetNone, kPetNone}},
      {{0}, 0, 0, 0, {kPetNone, kPetNone, kPetNone, kPetNone}, {kPetNone, kPetNone, kPetNone}},
      {{0, 20, 21}, 20, 20, 20, {0, kPetNone, kPetNone, kPetNone}, {21, kPetNone, kPetNone}},
      {{0, 20, 21}, 21, 21, 20, {0, kPetNone, kPetNone, kPetNone}, {20, kPetNone, kPetNone}},
      {{0, 1}, 5, -1, -1, {0, 1, kPetNone, kPetNone}, {kPetNone, kPetNone, kPetNone}},
  };
  for (const auto& c : cases) {
    PetTable table;
    for (const int32_t index : c.occupied) {
      Occupy(table, index);
      table.appendToOrder(index);
    }
    // The record is emptied before the cut, so cutFromOrder has to find the entry by its index and
    // cannot count on the record still being a pet.
    table.clearRecord(c.removed);
    const PetListCut cut = table.cutFromOrder(c.removed);
    EXPECT_EQ(cut.position, c.position) << c.removed;
    EXPECT_EQ(cut.select, c.select) << c.removed;
    EXPECT_EQ(Positions(table, 0, 4), c.pets) << c.removed;
    EXPECT_EQ(Positions(table, 20, 3), c.lansquenets) << c.removed;
    // No case fills a group, so the last position of each must read as empty after the entries
    // have moved up.
    EXPECT_EQ(table.atPosition(19), kPetNone);
    EXPECT_EQ(table.atPosition(39), kPetNone);
  }
}

// An entry stays only if its record is occupied and its index belongs to the group it is listed
// in. From 21, 22, 23, 2, 21 the empty 22 and the foreign 2 go, and the rest close up in order.
// The second 21 stays, as duplicates are not looked for.
TEST(PetTableTest, DroppingEmptyEntriesKeepsEachGroupsOrder) {
  PetTable table;
  Occupy(table, 21);
  Occupy(table, 23);
  Occupy(table, 2);
  const int32_t listed[] = {21, 22, 23, 2, 21};  // 22 empty, 2 of the pets
  for (int32_t i = 0; i < 5; ++i) table.setAtPosition(20 + i, listed[i]);
  table.setAtPosition(0, 2);
  table.setAtPosition(1, 25);
  // Index 40 stands in its right place but has no pet stored, so it is dropped as well.
  table.setAtPosition(40, 40);
  table.dropEmptyFromOrder();
  EXPECT_EQ(Positions(table, 20, 5), (std::vector<int32_t>{21, 23, 21, kPetNone, kPetNone}));
  EXPECT_EQ(Positions(table, 0, 2), (std::vector<int32_t>{2, kPetNone}));
  EXPECT_EQ(table.atPosition(40), kPetNone);
}

// The offset is counted in sixes from the start of the group: position 26 gives 20 + 6 = 26,
// position 39 gives 20 + 18 = 38. Position 40 is counted from 20 too and also gives 38.
TEST(PetTableTest, ScrollsInBlocksOfSixRows) {
  const struct {
    int32_t position, scroll;
  } cases[] = {{0, 0}, {5, 0}, {6, 6}, {19, 18}, {20, 20}, {26, 26}, {39, 38}, {40, 38}};
  for (const auto& c : cases) {
    PetTable table;
    EXPECT_EQ(table.scrollTo(c.position), c.scroll) << c.position;
  }
  PetTable table;
  table.scrollTo(6);
  // Position 41 does not exist, so the offset 6 from the call before remains.
  EXPECT_EQ(table.scrollTo(41), 6);
  for (int32_t index = 0; index < 8; ++index) Occupy(table, index);
  table.rebuildPetOrder();
  // Rows count from the scroll offset: row 0 is position 6 and row 1 position 7. Row 2 has no pet,
  // and row 6 is past the six visible rows.
  EXPECT_EQ(table.atRow(0), 6);
  EXPECT_EQ(table.atRow(1), 7);
  EXPECT_EQ(table.atRow(2), kPetNone);
  EXPECT_EQ(table.atRow(6), kPetNone);
}

// Pet and lansquenet have separate shown indexes but share one battle index, which takes whichever
// was set last. Showing 22 leaves the shown pet at 3, and clearing the shown pet clears the battle
// index although 22 was the last to set it.
TEST(PetTableTest, TheBattleIndexFollowsTheShownIndex) {
  PetTable table;
  table.setShownIndex(3, false);
  EXPECT_EQ(table.shown(), 3);
  EXPECT_EQ(table.battle(), 3);
  table.setShownIndex(22, true);
  EXPECT_EQ(table.shownLansquenet(), 22);
  EXPECT_EQ(table.shown(), 3);
  EXPECT_EQ(table.battle(), 22);
  table.setShownIndex(kPetNone, false);
  EXPECT_EQ(table.battle(), kPetNone);
}

// A lock belongs to an index and needs no pet there: index 5 is empty and can be locked, while 41
// and -1 are refused. The row queries go through the list, where index 2 is row 0 after the
// rebuild. Stall and mail locks are cleared independently of each other.
TEST(PetTableTest, LocksByIndexAndByRow) {
  PetTable table;
  Occupy(table, 2);
  table.rebuildPetOrder();
  EXPECT_TRUE(table.setStallLock(2, true));
  EXPECT_TRUE(table.setStallLock(5, true));
  EXPECT_FALSE(table.setStallLock(41, true));
  EXPECT_FALSE(table.setMailLock(-1, true));
  EXPECT_TRUE(table.setMailLock(2, true));
  EXPECT_TRUE(table.stallLocked(2));
  EXPECT_TRUE(table.rowStallLocked(0));
  EXPECT_FALSE(table.rowStallLocked(1));  // an empty row
  EXPECT_TRUE(table.mailLocked(2));
  table.clearStallLocks();
  EXPECT_FALSE(table.stallLocked(2));
  EXPECT_TRUE(table.mailLocked(2));
  table.clearMailLocks();
  EXPECT_FALSE(table.mailLocked(2));
}

// Mob 7 is stored at 0, 1 and 21, but only pets are counted, so the answer is 2. Under a capacity
// of 5 the indexes 2 and 4 are free. Under a capacity of 2 both places are taken and there is no
// free row.
TEST(PetTableTest, CountsAndFreeRows) {
  PetTable table;
  Occupy(table, 0, 7);
  Occupy(table, 1, 7);
  Occupy(table, 3, 8);
  Occupy(table, 21, 7);
  EXPECT_EQ(table.petCount(), 3);
  EXPECT_EQ(table.lansquenetCount(), 1);
  EXPECT_EQ(table.countOfMob(7), 2);
  EXPECT_EQ(table.firstFreeRow(5), 2);
  EXPECT_EQ(table.emptyRowCount(5), 2);
  EXPECT_EQ(table.firstFreeRow(2), kPetNone);
  // This sets the battle index to 0 along with the shown one, which leaves index 1 as the spare.
  table.setShownIndex(0, false);
  EXPECT_EQ(table.spareOfMob(7), 1);
  // Moves only the shown index. Pet 0 is still the battle pet and pet 1 is now shown, so neither
  // is spare.
  table.setShown(1);
  EXPECT_EQ(table.spareOfMob(7), -1);
  EXPECT_EQ(table.spareOfMob(9), -1);
}

TEST(PetTableTest, BattleAndShownFaithRanges) {
  PetTable table;
  EXPECT_FALSE(table.hasBattlePet());
  // Without a battle pet the style is 2. With a faith of 700 it becomes 4, the range from 600 to
  // 749.
  EXPECT_EQ(table.battleFaithStyle(), 2);
  Occupy(table, 4, 1001, 700);
  table.setBattle(4);
  table.setShown(4);
  EXPECT_TRUE(table.hasBattlePet());
  EXPECT_EQ(table.battleFaithStyle(), 4);
  orvix::test::CaptureAppender log;
  // Both bounds belong to the range: 700 lies within 700 to 700. A battle pet outside the range is
  // logged, while the shown pet's check further down fails without a line.
  EXPECT_TRUE(table.battlePetFaithOk(700, 700));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(table.battlePetFaithOk(701, 900));
  EXPECT_TRUE(log.contains("hasBattlePet() is true ,but return false"));
  log.clear();
  EXPECT_FALSE(table.shownPetFaithOk(0, 699));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(table.shownPetFaithOk(0, 1000));
  table.setBattle(24);
  Occupy(table, 24);
  EXPECT_FALSE(table.hasBattlePet());  // only pets 0..19 fight
}

// The answers differ by cause: -1 when no pet is selected or the slot is not open, 0 when the slot
// is open but empty. Slot 2 holds skill 33, but only slots 0 and 1 are open, so it answers -1.
TEST(PetTableTest, SelectedSkillsBelowTheOpenSlots) {
  PetTable table;
  EXPECT_EQ(table.selectedSkillId(0), -1);
  Occupy(table, 2);
  ClientPetData* record = table.pet(2);
  record->petData.openSkillSlots = 2;  // open skill slots
  record->petData.learnedSkillId[0] = 11;
  record->petData.learnedSkillLevel[0] = 3;
  record->petData.learnedSkillId[2] = 33;
  table.setSelected(2);
  EXPECT_EQ(table.selectedSkillId(0), 11);
  EXPECT_EQ(table.selectedSkillLevel(0), 3);
  EXPECT_EQ(table.selectedSkillId(1), 0);
  EXPECT_EQ(table.selectedSkillId(2), -1);
  EXPECT_EQ(table.selectedSkillId(-1), -1);
}

// The skill is stored in slot 4 with nothing before it, so the search must not stop at an empty
// slot. A learned level of 3 covers questions for level 1 and 3 but not 4.
TEST(PetTableTest, SkillLearnedAtOrAboveTheLevel) {
  ClientPetData pet;
  pet.petData.learnedSkillId[4] = 50;
  pet.petData.learnedSkillLevel[4] = 3;
  const struct {
    int32_t id, level;
    bool learned;
  } cases[] = {{50, 1, true}, {50, 3, true}, {50, 4, false}, {51, 1, false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsPetSkillLearned(&pet, c.id, c.level), c.learned) << c.id << " " << c.level;
  orvix::test::CaptureAppender log;
  EXPECT_FALSE(IsPetSkillLearned(nullptr, 50, 1));
  EXPECT_TRUE(log.contains("[CDlgPet::IsSkillLearned]: Pet is NULL!"));
}

// The later skills move up by one and the last slot is emptied. In the row with the gap, slot 0
// takes the empty id of slot 1 and the moving ends there: 7 keeps its place, while the 9 in the
// last slot is still cleared. Slot 10 does not exist and changes nothing.
TEST(PetTableTest, ForgettingASlotMovesTheLaterOnesUp) {
  const struct {
    std::vector<uint16_t> before;
    int32_t slot;
    std::vector<uint16_t> after;
  } cases[] = {
      {{1, 2, 3, 4, 0, 0, 0, 0, 0, 0}, 0, {2, 3, 4, 0, 0, 0, 0, 0, 0, 0}},
      {{1, 2, 3, 4, 0, 0, 0, 0, 0, 0}, 3, {1, 2, 3, 0, 0, 0, 0, 0, 0, 0}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, {2, 3, 4, 5, 6, 7, 8, 9, 10, 0}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
      // Moving stops after an empty id; what lies behind it stays.
      {{1, 0, 7, 0, 0, 0, 0, 0, 0, 9}, 0, {0, 0, 7, 0, 0, 0, 0, 0, 0, 0}},
      {{1, 2, 3, 0, 0, 0, 0, 0, 0, 0}, 10, {1, 2, 3, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    zephrin::PetData record{};
    for (size_t slot = 0; slot < 10; ++slot) {
      record.learnedSkillId[slot] = c.before[slot];
      // The level equals the id, so the check at the end shows that both arrays moved together.
      record.learnedSkillLevel[slot] = static_cast<uint8_t>(c.before[slot]);
    }
    ForgetPetSkill(record, c.slot);
    std::vector<uint16_t> ids(record.learnedSkillId, record.learnedSkillId + 10);
    EXPECT_EQ(ids, c.after) << c.slot;
    for (size_t slot = 0; slot < 10; ++slot)
      EXPECT_EQ(record.learnedSkillLevel[slot], static_cast<uint8_t>(c.after[slot]));
  }
}

// With the whole field filled, no zero byte ends the name. petName has to stop by length and must
// not read on into the level, which is set to a letter so that it would show up in the result.
TEST(PetTableTest, ANameWithoutZeroEndsAtItsField) {
  PetTable table;
  Occupy(table, 1);
  std::memset(table.pet(1)->petData.name, 'a', sizeof table.pet(1)->petData.name);
  table.pet(1)->petData._cLevel = 'b';  // the byte behind the field
  EXPECT_EQ(table.petName(1), std::string(31, 'a'));
}

// Each part is first moved away from its starting value, so every check proves a reset. Scrolling
// to 8 gives the offset 6, for example, and showing pet 1 sets the battle index too.
TEST(PetTableTest, ResetEmptiesEverything) {
  PetTable table;
  Occupy(table, 1);
  table.rebuildPetOrder();
  table.setShownIndex(1, false);
  table.setSelected(1);
  table.setBusy(true);
  table.setStallLock(1, true);
  table.scrollTo(8);
  table.reset();
  EXPECT_EQ(table.pet(1), nullptr);
  EXPECT_EQ(table.atPosition(0), kPetNone);
  EXPECT_EQ(table.selected(), kPetNone);
  EXPECT_EQ(table.battle(), kPetNone);
  EXPECT_EQ(table.scroll(), 0);
  EXPECT_FALSE(table.busy());
  EXPECT_FALSE(table.stallLocked(1));
}

// Faith is kept in tenths: 950 reads "95.0" and 5 reads "0.5". The style cases stand on both sides
// of each border, so 950 is still style 1 and 949 already style 2. The lowest style, 8, is also
// the number in the key.
TEST(PetValuesTest, FaithTextAndStyles) {
  const struct {
    uint16_t faith;
    const char* text;
  } texts[] = {{1000, "100.0"}, {950, "95.0"}, {5, "0.5"}, {0, "0.0"}};
  for (const auto& c : texts) EXPECT_EQ(PetFaithText(c.faith), c.text) << c.faith;
  const struct {
    int32_t faith, style;
  } styles[] = {{1000, 1}, {999, 1}, {950, 1}, {949, 2}, {850, 2}, {849, 3},
                {750, 3},  {749, 4}, {600, 4}, {599, 5}, {500, 5}, {499, 6},
                {300, 6},  {299, 7}, {100, 7}, {99, 8},  {0, 8}};
  for (const auto& c : styles) EXPECT_EQ(PetFaithStyle(c.faith), c.style) << c.faith;
  EXPECT_EQ(PetFaithStyleKey(8), "PET_FRIFIX8_STYLE");
}

// The rate counts in hundredths per level and the gain is rounded up before it is added: a rate of
// 100 at level 3 gives 10 + 3 = 13. The colour compares the first value with the second: red when
// it is higher, green when lower, white when equal.
TEST(PetValuesTest, ComputedAttributesAndTheirColours) {
  EXPECT_EQ(PetComputedAttribute(10, 150, 3), 15.0);  // 10 + ceil(4.5)
  EXPECT_EQ(PetComputedAttribute(10, 100, 3), 13.0);
  EXPECT_EQ(PetComputedAttribute(0, 0, 50), 0.0);
  // Vitality shows 0: white at a computed 0, red above.
  EXPECT_EQ(PetAttributeColour(0.0, 0.0), 0xFFFFFFFFu);
  EXPECT_EQ(PetAttributeColour(1.0, 0.0), 0xFFFF0000u);
  EXPECT_EQ(PetAttributeColour(4.0, 6.0), 0xFF00FF00u);
  zephrin::PetData record{};
  record._wStrRate = 1;
  // The vitality rate is not part of the total. The other four give 1 + 2 + 3 + 4 = 10, and a 100
  // that slipped in would stand out.
  record._wVitRate = 100;
  record._wAgiRate = 2;
  record._wIntRate = 3;
  record._wStaRate = 4;
  EXPECT_EQ(PetTotalRate(record), 10);
}

// A time of 0 gives 0 whatever the clock says. A negative time counts by its amount, so -500 at
// 100 leaves 400. A time reached exactly gives -1 and not 0, which keeps 0 for the first case; a
// passed one gives the negative difference.
TEST(PetValuesTest, TimeLeft) {
  const struct {
    int32_t time;
    int64_t now, left;
  } cases[] = {{0, 100, 0}, {500, 100, 400}, {-500, 100, 400}, {100, 100, -1}, {50, 100, -50}};
  for (const auto& c : cases) EXPECT_EQ(PetTimeLeft(c.time, c.now), c.left) << c.time;
}

}  // namespace
}  // namespace client::dialogs::test
