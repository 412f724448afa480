// The NPC shop's sales and buy-back: the scripts' confirmation, the
// checks before request 250, the server's count message that turns the
// pending sale into the buy-back item, request 251, the once-a-second
// expiry of a timed buy-back item and the buy-back price's colour.
#include <cstring>
#include <string>

#include <luabind/luabind.hpp>

#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_trade_npc.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_requests.h"
#include "items/inventory/item_kinds.h"
#include "items/inventory/item_manager_calls.h"
#include "items/trade/npc_shop_steps.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/server_clock.h"

namespace client::dialogs {

using inventory_steps::hint;

namespace {

constexpr uint32_t kTradeable = 0x4;
constexpr uint32_t kConfirmStyle = 2;

const zephrin::ItemInfoClient* typeOf(const zephrin::Item& item) {
  return cvdata::ItemDBClient::instance().getItemInfo(item.nID);
}

// The user's money as the equipment dialog's user record holds it, read
// unsigned as every money test reads it.
uint64_t userMoney() {
  // Without the equipment dialog the money counts as 0, so a price above 0 is refused as too high.
  CDlgEquip* equip = CDlgEquip::Instance();
  if (equip == nullptr) return 0;
  return static_cast<uint32_t>(equip->getUserProperty()->dwGold);
}

}  // namespace

// The function is called without arguments and its result is dropped. When ItemManager is no table
// or lacks the function, the call quietly does nothing, so the shop doesn't depend on the script
// having it.
void callShopItemManager(const char* function, const char* label) {
  orvix::script::ScriptCall(label, [&](lua_State*) {
    const luabind::object table = LuaManager::getInstance()->getGlobals()["ItemManager"];
    if (luabind::type(table) != LUA_TTABLE) return;
    const luabind::object callee = table[function];
    if (luabind::type(callee) != LUA_TFUNCTION) return;
    luabind::call_function<void>(callee);
  });
}

// ---- selling ----

bool CDlgTradeNPC::sellItem(uint8_t slot) {
  // There is one box and one remembered slot, so an open question is closed before a new one.
  // Otherwise the old box's button would sell the newly stored slot.
  closeSellConfirm();
  CDlgItem* items = CDlgItem::Instance();
  const zephrin::Item* record = items != nullptr ? items->GetInvItem(slot) : nullptr;
  if (record == nullptr) return false;
  if (!items->checkNeedShowEnsure(record->nID, slot)) {
    // The true that follows means the slot had a record and was dealt with, not that it was sold:
    // SellItem may still refuse with a hint.
    SellItem(slot);
    return true;
  }
  const zephrin::ItemInfoClient* type = typeOf(*record);
  const std::string text =
      cvdata::FormatText(cvdata::StringRes::instance().getString("STRING_ITEM_SELL"),
                         {type != nullptr ? type->sName.c_str() : ""});
  // Only the slot is kept, not the item. SellItem reads the slot again and repeats its checks once
  // the player confirms.
  sellConfirmSlot_ = slot;
  sellConfirmBox_ =
      orvix::engine::CMsgBox::Show(text.c_str(), nullptr, kConfirmStyle, &onSellConfirmed, nullptr,
                                   &onSellCancelled, nullptr, false, 0);
  return true;
}

// The box's buttons reach the shop that exists when they are pressed; the
// box goes by itself after its button.
void CDlgTradeNPC::onSellConfirmed(void*) {
  CDlgTradeNPC* shop = existing();
  if (shop == nullptr) return;
  // The box removes itself after its button, so the pointer is dropped here. Left in place, the
  // next closeSellConfirm would destroy a box that is already gone.
  shop->sellConfirmBox_ = nullptr;
  shop->SellItem(shop->sellConfirmSlot_);
}

void CDlgTradeNPC::onSellCancelled(void*) {
  if (CDlgTradeNPC* shop = existing()) shop->sellConfirmBox_ = nullptr;
}

void CDlgTradeNPC::closeSellConfirm() {
  if (sellConfirmBox_ == nullptr) return;
  orvix::engine::CDlgBase* box = sellConfirmBox_;
  // The field is emptied before the box is destroyed, so code that runs during the destruction
  // finds no box to close a second time.
  sellConfirmBox_ = nullptr;
  orvix::engine::CDlgMgr::instance().destroyDialog(box);
}

// This runs either directly from sellItem or after the confirmation. The slot may have changed
// while the box was open, so the item, its lock and its type are all tested here.
void CDlgTradeNPC::SellItem(uint8_t slot) {
  sellConfirmBox_ = nullptr;
  CDlgItem* items = CDlgItem::Instance();
  const zephrin::Item* record = items != nullptr ? items->GetInvItem(slot) : nullptr;
  if (record == nullptr || record->nID == 0) return;
  if (items->isInvItemLocked(slot)) {
    hint("STRING_ITEM_LOCKED");
    return;
  }
  const zephrin::ItemInfoClient* type = typeOf(*record);
  // The null test has to stay first, as the remaining conditions read the type.
  if (type == nullptr || cvdata::getItemSellValue(record, type) <= 0 ||
      (type->flags & kTradeable) == 0 || type->priceSoldToNpc == 0) {
    hint("STRING_CANNOT_SOLD");
    return;
  }
  // The lock goes on before the request, so another try on the same slot stops at the lock test
  // above instead of sending a second sale.
  items->setInvItemIsLock(slot, true);
  // The copy waits for the server's confirmation. Only when onItemSold gets a matching record does
  // it become the buy-back item.
  pendingSale_ = *record;
  callItemManager("setLastSellItem", "CDlgTradeNPC::SellItem", slot);
  // A stack is sold whole, so 30 pieces send 30. For other kinds the same field holds endurance
  // rather than a number of pieces, so the count is 1.
  const uint16_t count = isStackableKind(*type) ? record->wCountOrEndure : uint16_t{1};
  sendInventoryRequest(cvgame::msg::ShopSellRequest{.slot = slot, .count = count});
}

// ---- the buy-back ----

void CDlgTradeNPC::onItemSold(const zephrin::Item& record) {
  // The whole record has to match byte for byte, so a stack that went from 30 to 29 in the
  // meantime is not taken for the sale. The test for an id of 0 comes first so that two blank
  // records can't match.
  if (pendingSale_.nID == 0 || std::memcmp(&record, &pendingSale_, sizeof record) != 0) return;
  pendingSale_.clear();
  lastSoldItem_ = record;
  drawBuyBackCell();
}

// The cell is drawn from lastSoldItem_, which must be set beforehand. With no item or an unknown
// type the cell is emptied.
void CDlgTradeNPC::drawBuyBackCell() {
  if (!restoreCell_) return;
  const zephrin::ItemInfoClient* type = typeOf(lastSoldItem_);
  if (lastSoldItem_.nID == 0 || type == nullptr) {
    clearBuyBackCell();
    return;
  }
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(type->wIcon);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  int32_t number = 0;
  bool shown = false;
  // A number is drawn for stackable types that hold at least 2 and for charged items whose maximum
  // is not 1. A stack of 30 shows 30, while a type limited to one piece shows no number.
  if (isStackableKind(*type) && type->wCountOrEndureMax >= 2) {
    number = lastSoldItem_.wCountOrEndure;
    shown = true;
  } else if (isChargedKind(*type) && lastSoldItem_.wCurrEndureMax != 1) {
    number = static_cast<int32_t>(lastSoldItem_.numberOfUses());
    shown = true;
  }
  restoreCell_->setItem(icon.file.c_str(), iconRect, number, shown, 0, noImage, 0);
  restoreCell_->setItemTextRT(
      0, isEquipmentKind(*type) ? cvdata::StringRes::instance().getString("STRING_STAR0") : "");
}

void CDlgTradeNPC::clearBuyBackCell() {
  if (restoreCell_) restoreCell_->removeItem(0);
}

// For a stack the price is per piece: 15 pieces at 200 cost 3000, while an item that doesn't stack
// costs 200 whatever its endurance. The product is taken in 64 bits so that a large stack can't
// wrap it. An unknown type gives 0.
uint64_t CDlgTradeNPC::buyBackPrice(const zephrin::Item& record) {
  const zephrin::ItemInfoClient* type = typeOf(record);
  if (type == nullptr) return 0;
  const uint64_t price = type->priceSoldToNpc;
  return isStackableKind(*type) ? price * record.wCountOrEndure : price;
}

void CDlgTradeNPC::restoreItem(uint8_t slot) {
  if (lastSoldItem_.nID == 0) return;
  CDlgItem* items = CDlgItem::Instance();
  const zephrin::ItemInfoClient* type = typeOf(lastSoldItem_);
  if (items == nullptr || type == nullptr) return;
  // The requested slot may be kNone, as the button and the cell pass it. shopTargetSlot settles
  // the final one, and kNone coming back is handled as a full inventory.
  slot = shopTargetSlot(*items, slot, *type, lastSoldItem_.wCountOrEndure);
  if (slot == kNone) {
    hint("STRING_ITEM_FULL");
    return;
  }
  // Having exactly the price is enough.
  if (userMoney() < buyBackPrice(lastSoldItem_)) {
    hint("STRING_NEED_MONEY");
    return;
  }
  callShopItemManager("clearLastSellItem", "CDlgEquip::onA2CEquip");
  // The item is forgotten before the request goes out, so a further click ends at the first test
  // and doesn't ask for it twice.
  lastSoldItem_.clear();
  pendingSale_.clear();
  clearBuyBackCell();
  sendInventoryRequest(cvgame::msg::ShopRestoreRequest{.slot = slot});
}

// The pointer leads into the dialog's own record, so its content changes with the next sale,
// buy-back or expiry. It is null when there is nothing to buy back.
zephrin::Item* CDlgTradeNPC::getLastSellGood() {
  return lastSoldItem_.nID != 0 ? &lastSoldItem_ : nullptr;
}

void CDlgTradeNPC::checkLastSellItem() {
  checkLastSellItem(orvix::kernel::GetTickMs(), zephrin::getServerTime());
}

void CDlgTradeNPC::checkLastSellItem(uint32_t tickMs, uint32_t serverSeconds) {
  // The timer starts at the first call, so the first check falls one period after that and not at
  // once.
  if (!buyBackTimerStarted_) {
    buyBackTimer_.start(kBuyBackPeriodMs, tickMs);
    buyBackTimerStarted_ = true;
  }
  if (!buyBackTimer_.check(tickMs)) return;
  // A frozen item and one without a time limit are left alone here.
  if (lastSoldItem_.nID == 0 || lastSoldItem_.bFreeze || lastSoldItem_.nTime == 0) return;
  const bool hovered = restoreCell_ && isPromptShown() && getPromptWidget() == restoreCell_.get();
  // True means the item is still valid; an open tooltip on it is then marked to be rebuilt.
  if (lastSoldItem_.updateExpiry(serverSeconds)) {
    if (hovered) setPromptDirty(true);
    return;
  }
  // The tooltip goes first, since it describes the item that is about to be removed.
  if (hovered) orvix::engine::CDlgPrompt::hidePrompt();
  callShopItemManager("clearLastSellItem", "CDlgEquip::onA2CEquip");
  // Clearing the id is enough, because the shop's other methods take an id of 0 as no buy-back
  // item.
  lastSoldItem_.nID = 0;
  clearBuyBackCell();
}

// The item texts ask for this colour while the shop is shown. The colour for too little money
// applies only to the tooltip on the buy-back cell; other tooltips keep the normal one.
uint32_t CDlgTradeNPC::restorePriceColour() const {
  const bool onBuyBack = restoreCell_ && isPromptShown() && getPromptWidget() == restoreCell_.get();
  if (!onBuyBack || lastSoldItem_.nID == 0) return kPriceColour;
  const zephrin::ItemInfoClient* type = typeOf(lastSoldItem_);
  if (type == nullptr) return kPriceColour;
  const int32_t value = cvdata::getItemSellValue(&lastSoldItem_, type);
  // A value below 0 is raised to 0 first, as the cast to unsigned would make it a huge price. For
  // a stack costing 3000, a player with 2500 gets the short colour and one with 3000 the normal
  // one.
  const uint64_t price = isStackableKind(*type) ? buyBackPrice(lastSoldItem_)
                                                : static_cast<uint64_t>(value > 0 ? value : 0);
  return userMoney() < price ? kPriceColourShort : kPriceColour;
}

}  // namespace client::dialogs
