// The player trade's requests: an inventory item offered and taken back,
// a pet taken back, the typed money, the goods confirmation and the final
// one. A request changes nothing here: the server's echo does.
#include <cstdint>
#include <string>

#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_trade_player.h"
#include "client/dialogs/items/typed_number.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_requests.h"
#include "items/inventory/item_use_scripts.h"

namespace client::dialogs {

using inventory_steps::hint;

namespace {

// The item type's tradable flag, and the bind state that forbids trading.
constexpr uint32_t kTradableFlag = 0x4;
constexpr uint8_t kBoundUntradable = 4;

}  // namespace

void CDlgTradePlayer::addItem(uint8_t inventorySlot, uint8_t tradeSlot) {
  const CDlgItem* items = CDlgItem::existing();
  const zephrin::Item* record = items != nullptr ? items->GetInvItem(inventorySlot) : nullptr;
  client::characters::CClientCharUser* user = inventory_steps::user();
  if (record == nullptr || record->nID == 0 || user == nullptr) return;
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(record->nID);
  if ((type->flags & kTradableFlag) == 0 || !user->canItemTrade(inventorySlot)) {
    hint("STRING_CANNOT_TRADE");
    return;
  }
  if (use_scripts::itemExtraBind(inventorySlot) == kBoundUntradable) {
    hint("ITEM_BIND_UNTRADE");
    return;
  }
  // A slot that holds an item is asked for as it is; any other takes the
  // first free one.
  if (!usableSelfSlot(tradeSlot)) tradeSlot = firstFreeTradeSlot();
  if (tradeSlot == kNone) {
    hint("TRADE_TRADE_FULL");
    return;
  }
  if (isInventorySlotInTrade(inventorySlot)) {
    hint("TRADEPLAYER_ITEM_IN_SLOT");
    return;
  }
  sendInventoryRequest(cvgame::msg::TradePlayerAddItemRequest{.inventorySlot = inventorySlot,
                                                              .tradeSlot = tradeSlot});
}

void CDlgTradePlayer::removeItem(uint8_t tradeSlot) {
  if (!usableSelfSlot(tradeSlot)) return;
  sendInventoryRequest(cvgame::msg::TradePlayerRemoveItemRequest{.tradeSlot = tradeSlot});
}

void CDlgTradePlayer::removePet(uint8_t petSlot) {
  sendInventoryRequest(cvgame::msg::TradePlayerRemovePetRequest{.petSlot = petSlot});
}

uint32_t CDlgTradePlayer::readMoney(std::string_view text) {
  return static_cast<uint32_t>(ReadDigits(text, UINT32_MAX).value_or(0));
}

void CDlgTradePlayer::sendGold() {
  if (!selfGoldEdit_) return;
  const std::string typed = selfGoldEdit_->getCaption();
  const uint32_t money = readMoney(typed);
  if (money != lastSentGold_) {
    lastSentGold_ = money;
    sendInventoryRequest(cvgame::msg::TradePlayerGoldRequest{.money = money});
  }
  // A text that is no amount (too large, or not digits) counted as 0: the
  // box shows the amount kept.
  if (money == 0 && !typed.empty() && typed != "0") selfGoldEdit_->setCaptionF("%u", lastSentGold_);
}

void CDlgTradePlayer::sendGoodsConfirm(bool checked) {
  if (!checked) {
    sendInventoryRequest(cvgame::msg::TradePlayerConfirmGoodsRequest{.confirmed = 0});
    return;
  }
  cvgame::msg::TradePlayerConfirmGoodsRequest request;
  request.confirmed = 1;
  for (uint8_t slot = 0; slot < kItemSlots; ++slot) request.itemSlots[slot] = selfItemSlots_[slot];
  for (uint8_t slot = 0; slot < kPetSlots; ++slot) request.petSlots[slot] = selfPetSlots_[slot];
  request.money = selfGoldEdit_ ? readMoney(selfGoldEdit_->getCaption()) : 0;
  sendInventoryRequest(request);
  // Checked only by the server's echo.
  if (selfGoodsCheckbox_) selfGoodsCheckbox_->setChecked(false);
}

void CDlgTradePlayer::sendConfirm() {
  sendInventoryRequest(cvgame::msg::TradePlayerConfirmRequest{});
}

}  // namespace client::dialogs
