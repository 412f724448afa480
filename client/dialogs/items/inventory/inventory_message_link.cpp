// The inventory's messages from the game's message table: each id of the
// inventory reaches its handler on the inventory, made on first use.
#include <cstdint>

#include "client/dialogs/items/dlg_item.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/inventory_messages.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

using Handler = int32_t (CDlgItem::*)(const uint8_t*, uint32_t);

// Maps a message id to a member function, with nullptr for an id that is not listed. Every handler
// needs the same signature, message bytes and length, to fit the Handler type; a further inventory
// message needs its own case here.
Handler handlerOf(uint16_t id) {
  namespace msg = cvgame::msg;
  switch (id) {
    case msg::kItemInventory: return &CDlgItem::OnA2CInventory;
    case msg::kItemGet: return &CDlgItem::OnA2CItemGet;
    case msg::kItemMove: return &CDlgItem::OnA2CItemMove;
    case msg::kItemSignInfo: return &CDlgItem::OnA2CItemSignInfo;
    case msg::kItemCount: return &CDlgItem::OnA2CItemCount;
    case msg::kItemEndure: return &CDlgItem::OnA2CItemEndure;
    case msg::kItemFix: return &CDlgItem::OnA2CItemFix;
    case msg::kItemGold: return &CDlgItem::OnA2CItemGold;
    case msg::kEnchantItemOk: return &CDlgItem::onA2CEnchantOK;
    case msg::kItemQuality: return &CDlgItem::OnA2CItemQuality;
    case msg::kItemQualityFailed: return &CDlgItem::onA2CUpgradeQualityFailed;
    case msg::kItemHole: return &CDlgItem::OnA2CItemHole;
    case msg::kItemHoleFailed: return &CDlgItem::OnA2CItemHoleFailed;
    case msg::kItemGem: return &CDlgItem::OnA2CItemGem;
    case msg::kItemGemFailed: return &CDlgItem::onA2CRemoveGemFailed;
    case msg::kGemRemove: return &CDlgItem::OnA2CGemRemove;
    case msg::kGemRemoveFailed: return &CDlgItem::OnA2CGemRemoveFailed;
    case msg::kRecordTeleportPoint: return &CDlgItem::OnA2CRecordTeleportPoint;
    case msg::kRemoveFreezeReply: return &CDlgItem::OnA2CRemoveFreezeReply;
    case msg::kHomeUnlockItem: return &CDlgItem::OnA2CHomeUnlockItem;
    case msg::kItemSetHomeTime: return &CDlgItem::OnA2CItemSetHomeTime;
    case msg::kItemTime: return &CDlgItem::OnA2CItemTime;
    case msg::kItemFreeze: return &CDlgItem::OnA2CItemFreeze;
    case msg::kItemLock: return &CDlgItem::OnA2CItemLock;
    case msg::kFetchToItem: return &CDlgItem::OnA2CFetchToItem;
    case msg::kFetchToItemFailed: return &CDlgItem::OnA2CFetchToItemFailed;
    default: return nullptr;
  }
}

int handleInventoryMessage(uint16_t id, const uint8_t* message, uint32_t length) {
  // The id is looked up before the inventory is asked for, so a foreign message is logged and
  // answered with -1 without an inventory being made for it.
  const Handler handler = handlerOf(id);
  if (handler == nullptr) {
    orvix::kernel::LogInfo("[CDlgItem] message %d is not the inventory's, not handled.\r\n", id);
    return -1;
  }
  // Instance() rather than existing(): item messages must be kept even if the player has not
  // opened the window yet.
  CDlgItem* items = CDlgItem::Instance();
  // The handler's own result goes back to the caller; -1 stands for both an unknown id and an
  // inventory that could not be had.
  return items != nullptr ? (items->*handler)(message, length) : -1;
}

}  // namespace

// Call with true to route the messages here and with false to stop. Each call replaces the
// target's one handler, so linking twice does not deliver a message twice.
void LinkInventoryMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    // An empty handler takes the place of the linked one.
    cvgame::handlers::setTargetHandler(Target::CDlgItem, {});
    return;
  }
  // The lambda captures nothing and the inventory is looked up for each message, so the link holds
  // no pointer that could outlive an inventory. The network info is not passed on.
  cvgame::handlers::setTargetHandler(Target::CDlgItem, [](uint16_t id, orvix::netio::NetInfo*,
                                                          const uint8_t* message, uint32_t length) {
    return handleInventoryMessage(id, message, length);
  });
}

}  // namespace client::dialogs
