// The server's confirmations that move records: an equip into an empty
// record, a swap, a take-off into a slot and one without a slot, and the
// refusals of an index or slot the records do not have.
#include <gtest/gtest.h>

#include "equip_actions_fixture.h"

namespace client::dialogs::test {
namespace {

// The count of occupied records is the same before and after, which shows that the item was moved
// and neither copied nor lost.
TEST_F(EquipActionsTest, AnEquipMovesTheCarriedItemIntoTheRecord) {
  carry(kHelm, 4);
  const int before = occupied();
  EXPECT_TRUE(equip().OnA2CEquip(0, 4));
  EXPECT_EQ(wornId(0), kHelm);
  EXPECT_EQ(int{equip().getEquipItem(0)->cSlot}, 0);
  EXPECT_EQ(carriedId(4), 0u);
  EXPECT_EQ(uint32_t{at(4).nUID}, 0u);
  EXPECT_EQ(occupied(), before);
  // The script hears the slot first and then the index, while the event below carries the index
  // first: "toEquip 4 0" against "40 0 4".
  EXPECT_EQ(takeCalls(), "toEquip 4 0");
  EXPECT_EQ(takeEquipEvents(), std::vector<std::string>{"40 0 4"});
}

// Both items change place in one confirmation, and each record's cSlot must be rewritten to its
// new place, 7 for the axe and 9 for the blade.
TEST_F(EquipActionsTest, AnEquipOverAWornItemSwapsThem) {
  wear(kBlade, 7);
  carry(kGreatAxe, 9);
  const int before = occupied();
  EXPECT_TRUE(equip().OnA2CEquip(7, 9));
  EXPECT_EQ(wornId(7), kGreatAxe);
  EXPECT_EQ(int{equip().getEquipItem(7)->cSlot}, 7);
  EXPECT_EQ(carriedId(9), kBlade);
  EXPECT_EQ(int{at(9).cSlot}, 9);
  EXPECT_EQ(occupied(), before);
}

TEST_F(EquipActionsTest, ATakeOffPutsTheRecordIntoTheSlot) {
  wear(kRing, 10);
  const int before = occupied();
  EXPECT_TRUE(equip().OnA2CUnequip(10, 6));
  EXPECT_EQ(wornId(10), 0u);
  EXPECT_EQ(carriedId(6), kRing);
  EXPECT_EQ(int{at(6).cSlot}, 6);
  EXPECT_EQ(occupied(), before);
  // The script is told of the move before the equipment's entry is deleted.
  EXPECT_EQ(takeCalls(), "toItem 10 6, delEquip 10");
  EXPECT_EQ(takeEquipEvents(), std::vector<std::string>{"41 10 6"});
}

// Slot 255 stands for no slot: the record is cleared, the occupied count falls by one and the
// inventory's bytes stay as they were. Record 24 is position 10 of set 1, 14 + 10.
TEST_F(EquipActionsTest, ATakeOffWithoutASlotDeletesTheRecord) {
  wear(kRing, 24);
  const std::string carried = snapshot();
  const int before = occupied();
  EXPECT_TRUE(equip().OnA2CUnequip(24, 255));
  EXPECT_EQ(wornId(24), 0u);
  EXPECT_EQ(occupied(), before - 1);
  EXPECT_EQ(snapshot(), carried);
  EXPECT_EQ(takeCalls(), "delEquip 24");
}

struct BadConfirmation {
  const char* name;
  bool equipping;
  uint8_t index, slot;
  const char* line;
};

// Index 28 is the first past two sets of 14 records. Each refusal must return false, log its one
// line and change nothing.
TEST_F(EquipActionsTest, AnIndexOrSlotTheRecordsLackIsRefused) {
  const BadConfirmation cases[] = {
      {"equip index 28", true, 28, 1, "[CDlgEquip::OnA2CEquip] record index 28 is no record"},
      {"equip index 255", true, 255, 1, "[CDlgEquip::OnA2CEquip] record index 255 is no record"},
      {"equip from beyond the room", true, 3, 40,
       "[CDlgEquip::OnA2CEquip] inventory slot 40 is not usable"},
      {"equip from slot 255", true, 3, 255,
       "[CDlgEquip::OnA2CEquip] inventory slot 255 is not usable"},
      {"take-off index 28", false, 28, 2, "[CDlgEquip::OnA2CUnequip] record index 28 is no record"},
      {"take-off into beyond the room", false, 0, 40,
       "[CDlgEquip::OnA2CUnequip] inventory slot 40 is not usable"},
      {"take-off onto a carried item", false, 0, 1, "[CDlgEquip::OnA2CUnequip]1已经有物品了."},
  };
  // The worn helm and the carried ring give the last row its conflict: record 0 has something to
  // take off, but slot 1 is already occupied.
  wear(kHelm, 0);
  carry(kRing, 1);
  for (const BadConfirmation& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    // Comparing the raw bytes of equipment and inventory also catches a half-done move or a
    // rewritten cSlot, which a comparison of ids would miss.
    const std::string before = equipSnapshot();
    const bool done =
        c.equipping ? equip().OnA2CEquip(c.index, c.slot) : equip().OnA2CUnequip(c.index, c.slot);
    EXPECT_FALSE(done);
    EXPECT_EQ(equipSnapshot(), before);
    EXPECT_EQ(errorLines(c.line), 1u);
  }
  // Calls and events are gathered over all the rows, so a single refused confirmation that reached
  // the scripts would show here.
  EXPECT_EQ(takeCalls(), "");
  EXPECT_TRUE(takeEquipEvents().empty());
}

}  // namespace
}  // namespace client::dialogs::test
