// Enchanting: a click on the target (an inventory item or a worn record)
// while the mouse enchants starts it after a short debounce and the
// checks; the server's answer starts a three-second wait whose end sends
// the use request of the enchant item on the stored target.
#include <iterator>

#include "client/characters/client_char_user.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "client/hud/common/wait_dialog.h"
#include "inventory_message_steps.h"
#include "inventory_requests.h"
#include "item_kinds.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"
#include "zephrin/game_records.h"
#include "zephrin/item_info.h"

namespace client::dialogs {
namespace {

// The state of a user that casts.
constexpr int32_t kStateCasting = 5;
// The positions of one equipment set.
constexpr int32_t kSetPositions = 14;

// Uses the game's clock while a game exists and the system tick otherwise.
uint32_t nowMs() {
  const cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->nowMs() : orvix::kernel::GetTickMs();
}

}  // namespace

// Sets target only on the two paths that return true. It then points at the live record in the
// inventory or the equipment, not at a copy, so it should not be kept beyond the call.
bool CDlgItem::enchantTargetAllowed(uint8_t targetKind, int32_t targetSlot, UseTarget& target) {
  if (targetKind == kTargetInventoryItem) {
    if (targetSlot < 0 || targetSlot >= getInvRoomCount()) {
      orvix::kernel::LogError("[CDlgItem::startEnchant]目标物品越界 \r\n");
      return false;
    }
    // The slot of the enchanting item is checked as well, because startEnchant goes on to look up
    // its type.
    if (useSlot_ >= getInvRoomCount()) {
      orvix::kernel::LogError("[CDlgItem::startEnchant]付魔物品越界 \r\n");
      return false;
    }
    zephrin::Item& record = items_[targetSlot];
    const zephrin::ItemInfoClient* type = typeOf(record);
    if (record.nID == 0 || type == nullptr || !isEquipmentKind(*type)) return false;
    target = &record;
    return true;
  }
  if (targetKind != kTargetEquipment) return false;
  CDlgEquip* equip = CDlgEquip::existing();
  const int32_t set = equip != nullptr ? equip->getUserProperty()->cEqp : 0;
  // Worn records lie one set after another: position 3 of set 1 is record 3 + 1 * 14 = 17. Without
  // the dialog the set is 0, and the null record below ends the check.
  const int32_t index = targetSlot + set * kSetPositions;
  // The range is tested before the index is cast to a byte, as the cast would turn 260 into 4.
  if (targetSlot < 0 || index >= static_cast<int32_t>(kEquipRecords)) {
    orvix::kernel::LogError("[CDlgItem::startEnchant]目标物品越界");
    return false;
  }
  if (useSlot_ >= getInvRoomCount()) {
    orvix::kernel::LogError("[CDlgItem::startEnchant]付魔物品越界");
    return false;
  }
  zephrin::Item* record =
      equip != nullptr ? equip->getEquipItem(static_cast<uint8_t>(index)) : nullptr;
  if (record == nullptr) {
    orvix::kernel::LogError("[CDlgItem::startEnchant]: target equip is NULL! \r\n");
    return false;
  }
  const zephrin::ItemInfoClient* type = typeOf(*record);
  if (record->nID == 0 || type == nullptr || !isEquipmentKind(*type)) return false;
  target = record;
  return true;
}

void CDlgItem::startEnchant(uint8_t targetKind, int32_t targetSlot) {
  const uint32_t now = nowMs();
  // Unsigned subtraction stays right when the tick wraps: from 4294967290 to 5 gives 11 ms.
  if (now - enchantTime_ < kEnchantDebounceMs) {
    inventory_steps::hint("STRING_ERROR_COLD_TIME");
    return;
  }
  // Stamped before the checks, so a refused click also starts the debounce.
  enchantTime_ = now;
  UseTarget target;
  if (!enchantTargetAllowed(targetKind, targetSlot, target)) return;
  const zephrin::ItemInfoClient* enchanter = usableType(useSlot_);
  if (enchanter == nullptr) return;
  // Every condition must hold. The first that fails ends the start before the mouse, the user's
  // state or the stored target change and before a request goes out.
  for (size_t i = 0; i < std::size(enchanter->useCondition); ++i)
    if (!testCondition(enchanter->useCondition[i], enchanter->useConditionValue[i], 1, 0,
                       kUserPlayer, kTargetSelf, target, nullptr))
      return;
  if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->SetMouseOperation(0, true);
  if (client::characters::CClientCharUser* user = inventory_steps::user())
    user->setState(kStateCasting);
  // Only the kind and the slot outlive this call, so the later use request applies to whatever
  // lies there by then. For worn items this is the position within the set, 3 and not 17 in set 1.
  enchantTargetKind_ = targetKind;
  enchantTarget_ = static_cast<uint8_t>(targetSlot);
  // The answer arrives in onEnchantStart, which turns the plain wait shown below into the timed
  // one.
  sendInventoryRequest(cvgame::msg::EnchantStartRequest{});
  if (client::hud::DlgWait* wait = client::hud::DlgWait::Instance()) wait->Show(true, true);
}

void CDlgItem::onEnchantStart() {
  client::hud::DlgWait* wait = client::hud::DlgWait::Instance();
  if (wait == nullptr) return;
  // Mode, text and completion are set before start, so the timed wait never runs without its end
  // action.
  wait->setMode(client::hud::DlgWait::kModeEnchant);
  wait->setKind(0);
  wait->setText(nullptr);
  // The wait may outlive the inventory: its end asks for the dialog.
  wait->setCompletion([] {
    if (CDlgItem* items = existing()) items->finishEnchant();
  });
  wait->start(kEnchantWaitMs);
}

bool CDlgItem::finishEnchant() {
  // useSlot_ is read again when the wait ends, not saved at the start, so its range must be
  // checked anew.
  if (useSlot_ >= getInvRoomCount()) return false;
  return sendUseItemPacket(enchantTargetKind_, inventory_steps::user(), enchantTarget_, 1);
}

// Returns false even when the packet was sent, so a caller cannot read success from the result.
bool CDlgItem::applyEnchantToTarget(uint8_t targetKind, int32_t slot) {
  if (slot >= 0 && slot < getInvRoomCount())
    sendUseItemPacket(targetKind, inventory_steps::user(), slot, 1);
  else
    orvix::kernel::LogError("[CDlgItem::startEnchant]目标物品越界 \r\n");
  return false;
}

}  // namespace client::dialogs
