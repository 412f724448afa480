// Equipping and taking off from the client's side: the positions by type
// word, the checks before request 338, the two hands and the holy kinds,
// the binding question, request 339 in both forms with its destination
// and locks, and request 337.
#include <gtest/gtest.h>

#include "equip_actions_fixture.h"
#include "orvix/engine/gui/msgbox.h"
#include "zephrin/item_info.h"

namespace client::dialogs::test {
namespace {

// One bit of the type word and the position it leads to without a target; -1 means that the bit
// belongs to no position.
struct NaturalCase {
  uint32_t typeBits;
  int32_t position;
};

TEST_F(EquipActionsTest, TypeBitsGiveTheirNaturalPosition) {
  // The positions do not simply follow the bit order: 0x10 gives 6 while 0x20 gives 4, and 0x80
  // gives 9 before 0x100 gives 10. Position 13 is no bit's natural place.
  const NaturalCase cases[] = {
      {0x1, 0},   {0x2, 1},   {0x4, 2},    {0x8, 3},    {0x10, 6}, {0x20, 4},        {0x40, 5},
      {0x200, 7}, {0x400, 8}, {0x800, 11}, {0x100, 10}, {0x80, 9}, {0x20000000, 12}, {0x1000, -1},
  };
  for (const NaturalCase& c : cases) {
    zephrin::ItemInfoBase type;
    type.nType = c.typeBits;
    // 255 stands for no target, so the type word alone decides.
    EXPECT_EQ(equip().equipPositionFor(type, 255), c.position) << std::hex << c.typeBits;
  }
  // A target takes the item only when its bit is in the type word.
  zephrin::ItemInfoBase ring;
  // Two bits fit positions 10 and 0. Target 10 is honoured; target 3 would need bit 0x8, so the
  // choice falls back to the natural position, where 0 comes before 10.
  ring.nType = 0x100 | 0x1;
  EXPECT_EQ(equip().equipPositionFor(ring, 10), 10);
  EXPECT_EQ(equip().equipPositionFor(ring, 3), 0);
}

TEST_F(EquipActionsTest, AnItemGoesOnWithRequest338OfSlotAndPosition) {
  carry(kHelm, 4);
  carry(kRing, 5);
  equip().sendEquipMsg(4, 255);
  equip().sendEquipMsg(5, 0);  // the helm's cell does not take a ring
  // Each request carries the inventory slot and then the position. The ring was aimed at 0 and
  // still goes to 10.
  EXPECT_EQ(takeRequests(),
            (std::vector<Bytes>{Request(kEquip, {4, 0}), Request(kEquip, {5, 10})}));
  EXPECT_TRUE(hints.empty());
}

struct RefusalCase {
  const char* name;
  uint32_t itemId;
  const char* script;
  const char* hint;  // null: silent
};

TEST_F(EquipActionsTest, RefusalsSendNothing) {
  // A failing identification script counts as unidentified: the error gives the same hint as the
  // second case and no request.
  const RefusalCase cases[] = {
      {"not equipment", kPotion, "", "STRING_CANNOT_EQUIP"},
      {"unidentified", kHelm, "unidentified[2] = true", "ITEM_UNIDENTIFY_NOUSE"},
      {"identification fails", kHelm,
       "ItemManager.getItemExtraIdentify = function() error('broken') end",
       "ITEM_UNIDENTIFY_NOUSE"},
      {"disabled", kHelm, "", nullptr},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The base script runs again before the case's own, so that a change such as the replaced
    // getItemExtraIdentify does not reach the next case.
    runScript(kEquipItemManager);
    runScript(c.script);
    hints.clear();
    carry(c.itemId, 2);
    // The null hint doubles as the mark of the disabled case, the one refusal that must stay
    // silent.
    if (c.hint == nullptr) equip().disableEquip();
    equip().sendEquipMsg(2, 255);
    equip().enableEquip();
    EXPECT_TRUE(takeRequests().empty());
    if (c.hint != nullptr)
      EXPECT_TRUE(hinted(c.hint));
    else
      EXPECT_TRUE(hints.empty());
  }
  // A slot number outside the inventory and an empty slot must both end without a request.
  equip().sendEquipMsg(40, 255);  // beyond the room
  equip().sendEquipMsg(9, 255);   // empty
  EXPECT_TRUE(takeRequests().empty());
}

TEST_F(EquipActionsTest, ATradedSlotIsNotEquipped) {
  Neighbours().trade.shown = [] { return true; };
  Neighbours().trade.listsSlot = [](uint8_t slot) { return slot == 2; };
  carry(kHelm, 2);
  carry(kRing, 3);
  equip().sendEquipMsg(2, 255);
  EXPECT_TRUE(hinted("EQUIP_ERROR_IN_TRADE"));
  // The trade is still open, but slot 3 is not listed in it, so the block holds for the slot and
  // not for equipping as a whole.
  equip().sendEquipMsg(3, 255);
  EXPECT_EQ(takeRequests(), std::vector<Bytes>{Request(kEquip, {3, 10})});
}

TEST_F(EquipActionsTest, AnItemThatBindsAsksFirst) {
  // The table entry has the number of the slot that the helm is carried in.
  runScript("binds[6] = true");
  carry(kHelm, 6);
  equip().sendEquipMsg(6, 255);
  // The cast gives null both for no question and for a window of another type, and the assertion
  // stops the test before the box is used.
  auto* box = dynamic_cast<orvix::engine::CMsgBox*>(equip().bindConfirmation());
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(takeRequests().empty());
  box->onOk();
  // After the answer the dialog no longer holds the question, which is why the second round below
  // fetches its box anew.
  EXPECT_EQ(equip().bindConfirmation(), nullptr);
  EXPECT_EQ(takeRequests(), std::vector<Bytes>{Request(kEquip, {6, 0})});

  // A cancelled question sends nothing and keeps nothing.
  equip().sendEquipMsg(6, 255);
  box = dynamic_cast<orvix::engine::CMsgBox*>(equip().bindConfirmation());
  ASSERT_NE(box, nullptr);
  box->onCancel();
  EXPECT_EQ(equip().bindConfirmation(), nullptr);
  EXPECT_TRUE(takeRequests().empty());
}

TEST_F(EquipActionsTest, ATwoHandedWeaponTakesTheOffhandOffFirst) {
  wear(kShield, 8);
  carry(kGreatAxe, 0);
  equip().sendEquipMsg(0, 255);
  // The order counts: position 8 is emptied before the axe goes to 7. The shield is sent to slot
  // 1, the first free one, because the axe itself still occupies slot 0.
  EXPECT_EQ(takeRequests(),
            (std::vector<Bytes>{Request(kUnequip, {8, 1}), Request(kEquip, {0, 7})}));

  // An offhand takes a two-handed weapon off first.
  wear(kGreatAxe, 7);
  carry(kShield, 2);
  equip().sendEquipMsg(2, 255);
  EXPECT_EQ(takeRequests(),
            (std::vector<Bytes>{Request(kUnequip, {7, 1}), Request(kEquip, {2, 8})}));
  // Not a one-handed one.
  wear(kBlade, 7);
  // The blade leaves the other hand free, so a single request is enough.
  equip().sendEquipMsg(2, 255);
  EXPECT_EQ(takeRequests(), std::vector<Bytes>{Request(kEquip, {2, 8})});
}

TEST_F(EquipActionsTest, AFullInventoryEndsBothRequests) {
  wear(kShield, 8);
  fillInventory();
  // The axe takes slot 0 of the full inventory, which leaves no room for the shield.
  put(record(kGreatAxe, 0, 100));
  equip().sendEquipMsg(0, 255);
  // The equip request is held back together with the take-off; sent alone, it would ask for a
  // two-handed weapon beside a shield still worn.
  EXPECT_TRUE(takeRequests().empty());
  EXPECT_TRUE(hinted("STRING_ITEM_FULL"));
}

struct HolyCase {
  const char* name;
  uint32_t atFirst, atSecond;  // ids worn at 12 and 13 (0: none)
  uint32_t item;
  uint8_t target;
  int32_t position;  // -1: refused as the same holy kind
};

TEST_F(EquipActionsTest, HolyItemsChooseBetweenTheirTwoPositions) {
  // Without a target, the same kind at 13 draws the item there only while 12 is empty; with
  // another kind at 12 the item is refused. With a target, the other position decides: the same
  // kind there refuses the item.
  const HolyCase cases[] = {
      {"both empty", 0, 0, kHolyA, 255, 12},
      {"the same kind at 13", 0, kHolyA, kHolyA2, 255, 13},
      {"the same kind at 12 is replaced", kHolyA, 0, kHolyA2, 255, 12},
      {"another kind at 12, 13 free", kHolyB, 0, kHolyA, 255, 13},
      {"another kind at 12, the same at 13", kHolyB, kHolyA, kHolyA2, 255, -1},
      {"both of another kind", kHolyB, kHolyB, kHolyA, 255, 12},
      {"onto 13 beside the same kind", kHolyA, 0, kHolyA2, 13, -1},
      {"onto 13 beside another kind", kHolyB, 0, kHolyA, 13, 13},
      {"onto 12 beside the same kind", 0, kHolyA, kHolyA2, 12, -1},
  };
  for (const HolyCase& c : cases) {
    SCOPED_TRACE(c.name);
    hints.clear();
    *equip().getEquipItem(12) = zephrin::Item{};
    *equip().getEquipItem(13) = zephrin::Item{};
    // Both records have just been emptied, so an id of 0 really means nothing worn and no case
    // sees the items of the one before.
    if (c.atFirst != 0) wear(c.atFirst, 12);
    if (c.atSecond != 0) wear(c.atSecond, 13);
    carry(c.item, 3);
    equip().sendEquipMsg(3, c.target);
    if (c.position < 0) {
      EXPECT_TRUE(takeRequests().empty());
      EXPECT_TRUE(hinted("CANT_EQUIP_SAMETYPE_HOLY"));
    } else {
      EXPECT_EQ(takeRequests(),
                std::vector<Bytes>{Request(kEquip, {3, static_cast<uint8_t>(c.position)})});
    }
  }
}

TEST_F(EquipActionsTest, ALockedCellTakesNothing) {
  carry(kHelm, 1);
  // A lock on a position works in both directions: the helm cannot go on at 0, and below the ring
  // cannot come off at 10.
  equip().setEquipLock(0, 1);
  equip().sendEquipMsg(1, 255);
  wear(kRing, 10);
  equip().setEquipLock(10, 1);
  EXPECT_FALSE(equip().Unequip(10, 255, false));
  EXPECT_TRUE(takeRequests().empty());
}

TEST_F(EquipActionsTest, TakingOffSendsRequest339ToAFittingSlot) {
  wear(kHelm, 0);
  carry(kPotion, 0);
  carry(kPotion, 2);
  EXPECT_TRUE(equip().Unequip(0, 2, false));    // occupied: the first free
  EXPECT_TRUE(equip().Unequip(0, 3, false));    // free: taken
  EXPECT_TRUE(equip().Unequip(0, 255, false));  // any
  EXPECT_TRUE(equip().Unequip(0, 200, true));   // absolute, beyond the room
  // Slots 0 and 2 are taken, so the first free slot is 1. The relative form has two bytes,
  // position and slot; the absolute form adds a third byte of 1.
  EXPECT_EQ(takeRequests(),
            (std::vector<Bytes>{Request(kUnequip, {0, 1}), Request(kUnequip, {0, 3}),
                                Request(kUnequip, {0, 1}), Request(kUnequip, {0, 1, 1})}));

  // The shown set's position, or a record index when absolute.
  wear(kRing, 14 + 10);
  // The ring is in record 24, which is set 1, position 10. Set 0 is shown and has nothing at 10,
  // so only the absolute call with 24 reaches it.
  EXPECT_FALSE(equip().Unequip(10, 255, false));
  EXPECT_TRUE(equip().Unequip(24, 255, true));
  // 28 is one past the last record, and 14 on the next line is one past the last position of a
  // set.
  EXPECT_FALSE(equip().Unequip(28, 255, true));
  EXPECT_FALSE(equip().Unequip(14, 255, false));
  EXPECT_EQ(takeRequests(), std::vector<Bytes>{Request(kUnequip, {24, 1, 1})});
  EXPECT_EQ(logLines("[CDlgItem::Unequip]from = 10 is invalid."), 1);
  EXPECT_EQ(logLines("[CDlgItem::Unequip]from = 28 is invalid."), 1);

  fillInventory();
  EXPECT_FALSE(equip().Unequip(0, 255, false));
  EXPECT_TRUE(hinted("STRING_ITEM_FULL"));
  EXPECT_TRUE(takeRequests().empty());
}

TEST_F(EquipActionsTest, NoTakingOffInBattleOrWhileDisabled) {
  wear(kHelm, 0);
  user_->_bBattling = 1;
  EXPECT_FALSE(equip().Unequip(0, 255, false));
  EXPECT_TRUE(hinted("SITUATION_NO_BATTLE"));
  // Cleared again, so that the second refusal can come only from the disabled dialog.
  user_->_bBattling = 0;
  equip().disableEquip();
  EXPECT_FALSE(equip().Unequip(0, 255, false));
  EXPECT_TRUE(takeRequests().empty());
}

TEST_F(EquipActionsTest, TheAbsoluteTakeOffMeetsOnlyTheShownSetsLocks) {
  wear(kBlade, 7);
  wear(kBlade, 14 + 7);
  equip().setEquipLock(7, 1);
  // Locks belong to the cells of the shown set. Record 7 is cell 7 while set 0 is shown, so the
  // lock holds even in the absolute form.
  EXPECT_FALSE(equip().Unequip(7, 255, true));      // shown set 0: its cell's lock
  EXPECT_TRUE(equip().Unequip(14 + 7, 255, true));  // the hidden set has no cell
  // Record 14 + 7 = 21, slot 0 because nothing is carried, and the 1 of the absolute form.
  EXPECT_EQ(takeRequests(), std::vector<Bytes>{Request(kUnequip, {21, 0, 1})});
}

TEST_F(EquipActionsTest, TheSetSwitchIsRequest337WhileEnabled) {
  equip().requestSwitchEquipSet(1);
  equip().disableEquip();
  // Dropped while disabled, which leaves the switch to set 1 as the single request.
  equip().requestSwitchEquipSet(0);
  EXPECT_EQ(takeRequests(), std::vector<Bytes>{Request(kSwitch, {1})});
}

}  // namespace
}  // namespace client::dialogs::test
