// Enchanting: the debounce of the start by the game's tick, the targets'
// checks, request 403 with the user casting and the wait shown, the
// server's start installing the three-second wait, and the wait's end
// sending the enchant item's use on the stored target.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/hud/common/wait_dialog.h"
#include "item_use_fixture.h"
#include "support/state_rule_scope.h"

namespace client::dialogs::test {
namespace {

using client::hud::DlgWait;

// The whole request: 403 is 0x0193, low byte first, with no target in it. The target stays with
// the inventory dialog until the wait ends.
const std::vector<uint8_t> kEnchantStart{0x93, 0x01};

// Prepares an inventory with the enchant item and a sword as target. Tests move two separate
// clocks: tickMs for the debounce and hudMs for the wait.
class EnchantTest : public ItemUseTest {
 protected:
  // The stone's use follows the start while the user casts: every state
  // may use an item.
  void SetUp() override {
    ItemUseTest::SetUp();
    // Built here and not with the fixture, because the rule needs the Lua state that the base
    // set-up provides. TearDown drops it first for the same reason.
    useRule_.emplace(lua_, kUseItemAction);
  }
  void TearDown() override {
    useRule_.reset();
    ItemUseTest::TearDown();
  }
  // The enchant item in slot 0 as the use slot, a sword in slot 5.
  CDlgItem& enchanting() {
    CDlgItem& items = holding(kEnchanter, 0);
    *items.GetInvItem(5) = record(kSword, 5, 1);
    // startEnchant is given just the target; it finds the enchant item through this use slot.
    items.setUseSlot(0);
    return items;
  }

  static constexpr int kUseItemAction = 28;
  std::optional<orvix::test::StateRuleScope> useRule_;
};

TEST_F(EnchantTest, TwoStartsNeedHalfASecondBetweenThem) {
  // The two gaps sit on either side of the limit: 499 ms is refused with the cold-time hint, 500
  // ms is accepted.
  for (const uint32_t gap : {499u, 500u}) {
    SCOPED_TRACE(gap);
    UseUser& user = addUser();
    CDlgItem& items = enchanting();
    connection_.requests.clear();
    hints.clear();
    items.startEnchant(CDlgItem::kTargetInventoryItem, 5);
    EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{kEnchantStart}));
    EXPECT_EQ(user._eState, kCastingState);
    tickMs += gap;
    items.startEnchant(CDlgItem::kTargetInventoryItem, 5);
    const bool accepted = gap >= CDlgItem::kEnchantDebounceMs;
    EXPECT_EQ(requests().size(), accepted ? 2u : 1u);
    EXPECT_EQ(hinted("STRING_ERROR_COLD_TIME"), !accepted);
    // Steps past the debounce, so that the next round's first start is not held back by this
    // round's last one.
    tickMs += 1000;
  }
}

TEST_F(EnchantTest, TheStartResetsTheMouseAndShowsTheWait) {
  addUser();
  CDlgItem& items = enchanting();
  // Sets the enchant cursor first, so that the 0 expected below shows a real reset.
  game_->SetMouseOperation(CDlgItem::kEnchantMouseOperation, true);
  items.startEnchant(CDlgItem::kTargetInventoryItem, 5);
  EXPECT_EQ(game_->getMouseOperation(), 0);
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(requests()[0].size(), 2u);
  EXPECT_TRUE(DlgWait::isShow());
}

TEST_F(EnchantTest, TheServersStartWaitsThreeSecondsThenSendsTheUse) {
  addUser();
  CDlgItem& items = enchanting();
  items.startEnchant(CDlgItem::kTargetInventoryItem, 5);
  // Removes request 403, so that the later checks see just what the wait sends.
  connection_.requests.clear();
  items.onEnchantStart();
  DlgWait* wait = DlgWait::existing();
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(wait->mode(), DlgWait::kModeEnchant);
  EXPECT_TRUE(wait->running());
  // One millisecond before the end nothing may be sent; the next millisecond brings the use on
  // slot 5, the target kept since startEnchant.
  hudMs += CDlgItem::kEnchantWaitMs - 1;
  wait->update();
  EXPECT_TRUE(requests().empty());
  hudMs += 1;
  wait->update();
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{useBytes(315, 0, 3, 1, 1, 5)}));
  // A second start replaces the completion: one use per end.
  connection_.requests.clear();
  items.onEnchantStart();
  items.onEnchantStart();
  // No new startEnchant came before these two starts, so the stored target outlives the first use.
  hudMs += CDlgItem::kEnchantWaitMs;
  wait->update();
  EXPECT_EQ(requests().size(), 1u);
}

TEST_F(EnchantTest, AWaitThatOutlivesTheInventorySendsNothing) {
  addUser();
  CDlgItem& items = enchanting();
  items.startEnchant(CDlgItem::kTargetInventoryItem, 5);
  items.onEnchantStart();
  connection_.requests.clear();
  // The wait dialog goes on running without the inventory, so its completion must cope with the
  // dialog being gone when it fires.
  CDlgItem::destroy();
  hudMs += CDlgItem::kEnchantWaitMs;
  DlgWait::existing()->update();
  EXPECT_TRUE(requests().empty());
}

TEST_F(EnchantTest, TheTargetsAreCheckedBeforeTheStart) {
  addUser();
  CDlgItem& items = enchanting();
  *items.GetInvItem(6) = record(kPotion, 6, 1);
  // Slots 6 and 7 hold a potion and nothing, and both are refused silently. Kind 4 is refused with
  // a line because this test never creates the equipment dialog.
  const struct {
    const char* label;
    uint8_t kind;
    int32_t slot;
    uint8_t useSlot;
    const char* error;  // null: refused without a line
  } cases[] = {
      {"a slot past the room", 3, 30, 0, "[CDlgItem::startEnchant]目标物品越界 \r\n"},
      {"a negative slot", 3, -1, 0, "[CDlgItem::startEnchant]目标物品越界 \r\n"},
      {"the enchant item past the room", 3, 5, 30, "[CDlgItem::startEnchant]付魔物品越界 \r\n"},
      {"no equipment", 3, 6, 0, nullptr},
      {"an empty slot", 3, 7, 0, nullptr},
      {"no equipment dialog", 4, 1, 0, "[CDlgItem::startEnchant]: target equip is NULL!"},
      {"another kind", 5, 1, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    log_.clear();
    connection_.requests.clear();
    items.setUseSlot(c.useSlot);
    // Without this step the debounce could refuse the start, and the case would pass without
    // reaching its own check.
    tickMs += 1000;
    items.startEnchant(c.kind, c.slot);
    EXPECT_TRUE(requests().empty());
    if (c.error != nullptr) {
      EXPECT_EQ(errorLines(c.error), 1u);
    } else {
      EXPECT_EQ(errorLines("[CDlgItem::startEnchant]"), 0u);
    }
  }
}

TEST_F(EnchantTest, AWornRecordOfTheShownSetIsATarget) {
  addUser();
  CDlgItem& items = enchanting();
  CDlgEquip& equip = *CDlgEquip::Instance();
  equip.getUserProperty()->cEqp = 1;
  // With set 1 shown, position 2 is record 14 + 2 = 16, as each set has 14 positions. Position 14
  // is therefore out of range below, and position 3 reads record 17, which is empty.
  equip.getEquipItem(16)->nID = kSword;
  items.startEnchant(CDlgItem::kTargetEquipment, 2);
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{kEnchantStart}));
  connection_.requests.clear();
  tickMs += 1000;
  items.startEnchant(CDlgItem::kTargetEquipment, 14);
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(errorLines("[CDlgItem::startEnchant]目标物品越界"), 1u);
  tickMs += 1000;
  items.startEnchant(CDlgItem::kTargetEquipment, 3);
  EXPECT_TRUE(requests().empty()) << "an empty record is no equipment";
}

TEST_F(EnchantTest, TheActionBarsEnchantChecksTheSlot) {
  addUser();
  CDlgItem& items = enchanting();
  EXPECT_FALSE(items.applyEnchantToTarget(CDlgItem::kTargetInventoryItem, 30));
  EXPECT_EQ(errorLines("[CDlgItem::startEnchant]目标物品越界"), 1u);
  EXPECT_TRUE(requests().empty());
  // With the user already casting, the call skips request 403 and the wait and sends the use at
  // once, with the same bytes as at the wait's end. It returns false here too, so the result does
  // not tell whether something was sent.
  user_->_eState = kCastingState;
  EXPECT_FALSE(items.applyEnchantToTarget(CDlgItem::kTargetInventoryItem, 5));
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{useBytes(315, 0, 3, 1, 1, 5)}));
}

}  // namespace
}  // namespace client::dialogs::test
