// The server's messages about one record's state: its signature (318),
// time (1181), freeze (1346, 758), lock (1347, 937), home key time (940),
// a teleport card's point (747) and an enchantment (405).
#include <string>

#include "client/characters/client_char_user.h"
#include "client/data/maps/level_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "inventory_message_steps.h"
#include "item_kinds.h"
#include "orvix/kernel/logger.h"
#include "zephrin/string_copy.h"

namespace client::dialogs {

using namespace inventory_steps;

namespace {

// The sign message is taken at exactly this length; 33 or 35 bytes are refused before any field is
// read.
constexpr uint32_t kSignInfoBytes = 34;
constexpr uint8_t kLocationEquipment = 0;
// Where a home key keeps its time.
constexpr size_t kHomeTimeAt = 20;

}  // namespace

// A wrong length or a failed read gives -1 and a slot past the array gives -2, so a caller can
// tell the two apart.
int32_t CDlgItem::OnA2CItemSignInfo(const uint8_t* message, uint32_t length) {
  if (length != kSignInfoBytes) {
    orvix::kernel::LogError("[CDlgItem::OnA2CItemCount] the size of lpPack is invalid!");
    return -1;
  }
  cvgame::msg::ItemSignInfo sign;
  if (!readMessage(message, length, sign)) return -1;
  if (sign.slot >= kSlotCount) {
    orvix::kernel::LogError("[CDlgItem::OnA2CItemCount] slot from msg is invalid!");
    return -2;
  }
  // The bound comes from the record's own name field and follows its size; this holds only while
  // name is an array, since sizeof on a pointer would give the pointer's size.
  zephrin::Strcpy_s(items_[sign.slot].name, sizeof items_[sign.slot].name, sign.signature);
  return 0;
}

int32_t CDlgItem::OnA2CItemTime(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemTime time;
  if (!readMessage(message, length, time)) return -1;
  // refuseSlot returns true for a slot that must not be used, so it has to run before the slot
  // indexes items_.
  if (refuseSlot("OnA2CItemTime", time.slot)) return -1;
  // Item times are 32-bit words on both sides; a time past the signed
  // range wraps as the server's does.
  items_[time.slot].nTime = static_cast<int32_t>(time.time);
  refreshSlotCell(time.slot);
  return 0;
}

int32_t CDlgItem::OnA2CItemFreeze(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemFreeze freeze;
  if (!readMessage(message, length, freeze)) return -1;
  if (refuseSlot("OnA2CItemFreeze", freeze.slot)) return -1;
  // Any nonzero value freezes the item, so 2 counts the same as 1.
  items_[freeze.slot].setFreeze(freeze.frozen != 0);
  // Set whatever the prompt is showing, without the grid check that refreshShownPrompt makes.
  setPromptDirty(true);
  refreshSlotCell(freeze.slot);
  return 0;
}

int32_t CDlgItem::OnA2CItemLock(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemLock lock;
  if (!readMessage(message, length, lock)) return -1;
  if (refuseSlot("OnA2CItemLock", lock.slot)) return -1;
  setInvItemIsLock(lock.slot, lock.locked != 0);
  refreshSlotCell(lock.slot);
  return 0;
}

// One reply serves three places, and its slot number means a different record in each. Only the
// inventory branch indexes items_, so the slot is checked there; the others hand the number on. A
// location that matches none changes no record, yet the hint still appears and the result is 0.
int32_t CDlgItem::OnA2CRemoveFreezeReply(const uint8_t* message, uint32_t length) {
  cvgame::msg::RemoveFreezeReply reply;
  if (!readMessage(message, length, reply)) return -1;
  const auto time = static_cast<int32_t>(reply.time);
  if (reply.location == kLocationInventory) {
    if (refuseSlot("OnA2CRemoveFreezeReply", reply.slot)) return -1;
    items_[reply.slot].bFreeze = false;
    items_[reply.slot].nTime = time;
    setPromptDirty(true);
  } else if (reply.location == kLocationBank) {
    Neighbours().setBankItemTime(reply.slot, time);
  } else if (reply.location == kLocationEquipment) {
    // Without an existing equipment dialog the time is not stored anywhere here.
    if (CDlgEquip* equip = CDlgEquip::existing()) equip->setEquipTime(reply.slot, time);
  }
  hint("ITEM_FREEZE_REMOVED");
  return 0;
}

// A slot inside the array that isValidInvSlot rejects is ignored rather than treated as an error:
// it returns 1, as a completed unlock does.
int32_t CDlgItem::OnA2CHomeUnlockItem(const uint8_t* message, uint32_t length) {
  cvgame::msg::HomeUnlockItem unlock;
  if (!readMessage(message, length, unlock) || unlock.slot >= kSlotCount) return -1;
  if (!isValidInvSlot(unlock.slot)) return 1;
  setInvItemIsLock(unlock.slot, false);
  return 1;
}

int32_t CDlgItem::OnA2CItemSetHomeTime(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemSetHomeTime home;
  if (!readMessage(message, length, home) || home.slot >= kSlotCount) return -1;
  // The time goes to its own place inside the record, not to nTime as in OnA2CItemTime.
  setFieldAt(items_[home.slot], kHomeTimeAt, home.time);
  return 1;
}

// The card keeps the point only while the slot still holds that card.
int32_t CDlgItem::OnA2CRecordTeleportPoint(const uint8_t* message, uint32_t length) {
  cvgame::msg::RecordTeleportPoint point;
  if (!readMessage(message, length, point)) return -1;
  // The validity test must come first, as it guards the index. If the message names item 500 and
  // the slot now holds 501, nothing is stored or hinted and the result is 0; a stored point
  // returns 1.
  if (!isValidInvSlot(point.slot) || items_[point.slot].nID != point.itemId) return 0;
  zephrin::Item& card = items_[point.slot];
  card.setMapId(point.mapId);
  card.setX(point.position[0]);
  card.setY(point.position[1]);
  card.setZ(point.position[2]);
  refreshSlotCell(point.slot);
  cvdata::CLevelRes& levels = cvdata::CLevelRes::instance();
  const std::string map = levels.GetLevelName(point.mapId);
  std::string area;
  // These are the coordinates just stored in the card, so the hint names the recorded point and
  // not where the user stands now.
  levels.GetRegionName(point.mapId, area, point.position[0], point.position[1], point.position[2]);
  hintWith("TELPORT_CARD_HINT", map, area);
  return 1;
}

// The answer only plays the effect; no field of the record changes here.
int32_t CDlgItem::onA2CEnchantOK(const uint8_t* message, uint32_t length) {
  cvgame::msg::EnchantItemOk enchant;
  if (!readMessage(message, length, enchant)) return -1;
  // The limit is the current room count, not kSlotCount; with a count of 40, slot 39 passes and 40
  // is refused.
  if (enchant.slot >= getInvRoomCount()) {
    orvix::kernel::LogError("[CDlgItem::onA2CEnchantOK] 付魔的位置越界");
    return -1;
  }
  if (!isEquipmentKind(*typeOf(items_[enchant.slot]))) {
    orvix::kernel::LogError("[CDlgItem::onA2CEnchantOK] 付魔的物品不是装备");
    return -1;
  }
  if (client::characters::CClientCharUser* owner = user()) playEffect(*owner, kSuccessEffect);
  return 0;
}

}  // namespace client::dialogs
