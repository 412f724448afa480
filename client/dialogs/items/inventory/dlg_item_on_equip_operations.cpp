// The results of the composite box's and the gem removal's operations
// (489 to 494, 497, 599): the effect on the player they were made for and,
// for the user, the hint, the record's change and the dialogs' reset.
#include <algorithm>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "inventory_message_steps.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using namespace inventory_steps;

namespace {

constexpr uint32_t kHoles = 4;
constexpr uint16_t kEmptyHole = 1;
// The results of a failure: the item is gone, or it should have gone.
constexpr uint8_t kItemLost = 0;
constexpr uint8_t kItemShouldBeLost = 2;

// The effect shown on the operation's player; true when that player is the
// user, for whom the rest of the answer is meant.
bool operationOnUser(const cvgame::msg::Mpid& mpid, int32_t effect) {
  client::characters::CClientCharPlayer* who = player(mpid);
  if (who == nullptr) return false;
  playEffect(*who, effect);
  return isUser(who);
}

void endOperation(const char* key) {
  hint(key);
  Neighbours().compositeBoxResetOperation();
}

// The hints of a failure by its result; true when the item was lost.
struct FailureHints {
  const char* failed;
  const char* lost;
  const char* shouldBeLost;
};
bool hintFailure(uint8_t result, const FailureHints& hints) {
  endOperation(hints.failed);
  if (result == kItemLost) {
    hint(hints.lost);
    return true;
  }
  if (result == kItemShouldBeLost) hint(hints.shouldBeLost);
  return false;
}

bool refuseHole(const char* handler, uint8_t hole) {
  if (hole < kHoles) return false;
  orvix::kernel::LogError("[CDlgItem::%s]: hole %d is out of the item\r\n", handler, hole);
  return true;
}

}  // namespace

// A step's high bits name the added property byte and its low two bits the
// gain; the record refuses a step past the four bytes.
int32_t CDlgItem::OnA2CItemQuality(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemQuality quality;
  if (!readMessage(message, length, quality)) return -1;
  if (!operationOnUser(quality.player, kSuccessEffect)) return 0;
  if (refuseSlot("OnA2CItemQuality", quality.slot)) return -1;
  // Only an item in a usable slot is upgraded: a new id in an empty or
  // unusable record would make an item there.
  if (!occupied(quality.slot)) {
    orvix::kernel::LogError("[CDlgItem::OnA2CItemQuality]: no item in slot %d\r\n", quality.slot);
    return -1;
  }
  zephrin::Item& item = items_[quality.slot];
  item.nID = quality.itemId;
  const uint8_t property = quality.propertyIndex();
  item.setAdditional(property, item.additional(property) + quality.propertyGain());
  refreshSlotCell(quality.slot);
  Neighbours().compositeBoxShowSlot(quality.slot);
  endOperation("SUCCESS_EQUIP_QULITY");
  return 0;
}

int32_t CDlgItem::onA2CUpgradeQualityFailed(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemQualityFailed failed;
  if (!readMessage(message, length, failed)) return -1;
  return equipOperationFailed(failed, "onA2CUpgradeQualityFailed", "FAILED_EQUIP_QULITY",
                              "UPGRADING_EQUIP_LOST", "UPGRADING_EQUIP_SHOULD_LOST");
}

int32_t CDlgItem::onA2CRemoveGemFailed(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemGemFailed failed;
  if (!readMessage(message, length, failed)) return -1;
  return equipOperationFailed(failed, "onA2CRemoveGemFailed", "FAILED_EQUIP_GEM",
                              "EMBEDDING_EQUIP_LOST", "EMBEDDING_EQUIP_SHOULD_LOST");
}

// A failed upgrade or embedding: the hints by its result first, then the
// user's item loses endurance.
int32_t CDlgItem::equipOperationFailed(const cvgame::msg::EquipOperationFailed& failed,
                                       const char* handler, const char* failedKey,
                                       const char* lostKey, const char* shouldBeLostKey) {
  if (!operationOnUser(failed.player, kFailureEffect)) return 0;
  if (hintFailure(failed.result, {failedKey, lostKey, shouldBeLostKey})) return 1;
  if (refuseSlot(handler, failed.slot)) return -1;
  if (items_[failed.slot].nID == 0) {
    orvix::kernel::LogError("[CDlgItem::%s]: 位置%d没有物品\n", handler, failed.slot);
    return -1;
  }
  loseEndurance(failed.slot, failed.enduranceLoss);
  return 0;
}

// The maximum shrinks by the loss, to 0 at the least (a loss past it
// would wrap the 16-bit field to a maximum near 65535), and the endurance
// stays within it.
void CDlgItem::loseEndurance(uint8_t slot, uint16_t loss) {
  zephrin::Item& item = items_[slot];
  const uint16_t before = item.wCurrEndureMax;
  const auto maximum = static_cast<uint16_t>(loss < before ? before - loss : 0);
  const uint16_t endurance = item.wCountOrEndure;
  item.wCurrEndureMax = maximum;
  item.wCountOrEndure = std::min(endurance, maximum);
}

int32_t CDlgItem::OnA2CItemHole(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemHole made;
  if (!readMessage(message, length, made)) return -1;
  if (!operationOnUser(made.player, kSuccessEffect)) return 0;
  if (refuseSlot("OnA2CItemHole", made.slot)) return -1;
  zephrin::Item& item = items_[made.slot];
  for (uint32_t hole = 0; hole < kHoles; ++hole) {
    if (item.hole(hole) != 0) continue;
    item.setHole(hole, kEmptyHole);
    break;
  }
  Neighbours().compositeBoxShowSlot(made.slot);
  endOperation("SUCCESS_EQUIP_HOLE");
  return 0;
}

int32_t CDlgItem::OnA2CItemHoleFailed(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemHoleFailed failed;
  if (!readMessage(message, length, failed)) return -1;
  if (!operationOnUser(failed.player, kFailureEffect)) return 0;
  const bool lost = hintFailure(failed.result, {"FAILED_EQUIP_HOLE", "MAKING_HOLE_EQUIP_LOST",
                                                "MAKING_HOLE_EQUIP_SHOULD_LOST"});
  return lost ? 1 : 0;
}

int32_t CDlgItem::OnA2CItemGem(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemGem gem;
  if (!readMessage(message, length, gem)) return -1;
  if (!operationOnUser(gem.player, kSuccessEffect)) return 0;
  if (refuseSlot("OnA2CItemGem", gem.slot) || refuseHole("OnA2CItemGem", gem.hole)) return -1;
  items_[gem.slot].setHole(gem.hole, gem.gem);
  Neighbours().compositeBoxShowSlot(gem.slot);
  endOperation("SUCCESS_EQUIP_GEM");
  return 0;
}

int32_t CDlgItem::OnA2CGemRemove(const uint8_t* message, uint32_t length) {
  cvgame::msg::GemRemove removed;
  if (!readMessage(message, length, removed)) return -1;
  if (!operationOnUser(removed.player, kSuccessEffect)) return 0;
  if (refuseSlot("OnA2CGemRemove", removed.slot) || refuseHole("OnA2CGemRemove", removed.hole))
    return -1;
  items_[removed.slot].setHole(removed.hole, kEmptyHole);
  Neighbours().gemRemovalResetAndShowSlot(removed.slot);
  endOperation("SUCCESS_EQUIP_GEM_REMOVE");
  return 0;
}

int32_t CDlgItem::OnA2CGemRemoveFailed(const uint8_t* message, uint32_t length) {
  cvgame::msg::GemRemoveFailed failed;
  if (!readMessage(message, length, failed)) return -1;
  if (!operationOnUser(failed.player, kFailureEffect)) return 0;
  endOperation("FAILED_EQUIP_GEM_REMOVE");
  return 0;
}

}  // namespace client::dialogs
