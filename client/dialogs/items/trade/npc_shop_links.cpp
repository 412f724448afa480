// The NPC shop's ways in: the shop group of the game's dialog port, the
// game's dialog-point rows, the neighbour part the inventory and the
// equipment dialog call, and the item texts' buy-back price colour.
#include <cstdint>

#include "client/data/item_texts.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_trade_npc.h"
#include "client/hud/common/timed_dialogs.h"

namespace client::dialogs {

namespace {

// A goods entry's item cell and the buy-back cell, as the inventory's
// drop router reads their drags.
bool locateShopWidget(orvix::engine::Widget* widget, int32_t, uint8_t& code, int32_t& position) {
  const CDlgTradeNPC* shop = CDlgTradeNPC::existing();
  // A null widget is turned away first, so it can't match a buy-back cell that was not bound and
  // is null as well.
  if (shop == nullptr || widget == nullptr) return false;
  if (widget == shop->restoreCell()) {
    code = CDlgTradeNPC::kLocationBuyBack;
    position = 0;
    return true;
  }
  const int32_t entry = shop->entryOfCell(widget);
  if (entry < 0) return false;
  code = CDlgTradeNPC::kLocationGoods;
  position = entry;
  return true;
}

// This looks the shop up without making one, so it can be null and callers test it. The port
// functions that must have a shop use Instance() instead.
CDlgTradeNPC* shop() { return CDlgTradeNPC::existing(); }

// The functions set here hold no pointer to the shop. They look it up on each call, so they stay
// usable when the window is made later or goes away, and do nothing or answer false without it.
void fillShop(DialogNeighbours::NpcShop& part) {
  part.shown = [] { return CDlgTradeNPC::isShow(); };
  part.onItemSold = [](uint8_t slot) {
    CDlgItem* items = CDlgItem::existing();
    // The slot must still hold the sold item, unchanged, when this is called: the shop compares
    // this record with its pending sale and ignores one that differs.
    const zephrin::Item* record = items != nullptr ? items->GetInvItem(slot) : nullptr;
    if (shop() != nullptr && record != nullptr) shop()->onItemSold(*record);
  };
  part.refreshPrompt = [] {
    if (shop() != nullptr) shop()->setPromptDirty(true);
  };
  part.fixPrice = [](const zephrin::Item& item) { return CDlgTradeNPCFix::getFixPrice(&item); };
  // The equipment dialog's position of its shown set.
  part.fixEquip = [](uint32_t position) {
    CDlgEquip* equip = CDlgEquip::existing();
    if (equip == nullptr || position >= static_cast<uint32_t>(kEquipPositions)) return;
    // The position counts within one equipment set, while fixEquip wants the slot over all sets.
    // Position 3 with shown set 1 gives kEquipPositions + 3; the test above keeps a position from
    // running into the next set.
    CDlgTradeNPCFix::fixEquip(static_cast<uint8_t>(position + equip->shownSet() * kEquipPositions));
  };
  part.locate = &locateShopWidget;
  part.closeSellConfirm = [] {
    if (shop() != nullptr) shop()->closeSellConfirm();
  };
  part.sellItem = [](uint8_t slot) {
    if (shop() != nullptr) shop()->sellItem(slot);
  };
  part.buyBack = [](uint8_t, uint8_t slot) {
    if (shop() != nullptr) shop()->restoreItem(slot);
  };
  part.buy = [](uint8_t entry, uint8_t slot, uint32_t count) {
    // The mask drops the top bit so that the count can't turn negative in the signed parameter:
    // 0xFFFFFFFF becomes 2147483647.
    if (shop() != nullptr) shop()->BuyItem(entry, slot, static_cast<int32_t>(count & 0x7FFFFFFF));
  };
  part.fixItem = &CDlgTradeNPCFix::fixItem;
}

}  // namespace

// The return value says whether the name and operation are known, and the result itself goes into
// answer. Since answer is zeroed first, operations without a result and unknown ones leave 0
// there.
bool NpcShopDialogCall(std::string_view name, std::string_view operation, int64_t /*value*/,
                       int64_t& answer) {
  answer = 0;
  CDlgTradeNPC* dialog = shop();
  if (name == "CDlgTradeNPC") {
    if (operation == "created") {
      answer = dialog != nullptr ? 1 : 0;
    } else if (operation == "shown") {
      answer = CDlgTradeNPC::isShow() ? 1 : 0;
    } else if (operation == "update") {
      // This drives the shop's two timed checks, the expiry of the buy-back item and the end of an
      // unanswered page wait. Neither runs while the window is hidden.
      if (dialog != nullptr && CDlgTradeNPC::isShow()) {
        dialog->checkLastSellItem();
        dialog->checkPageWait(client::hud::HudClockMs());
      }
    } else {
      return false;
    }
    return true;
  }
  if (name == "CDlgNPCShop") {
    if (operation == "reset") {
      // A reset also forgets the sold item and the pending sale, whereas "hide" only closes the
      // window and keeps both.
      if (dialog != nullptr) dialog->reset();
    } else if (operation == "shown") {
      answer = CDlgTradeNPC::isShow() ? 1 : 0;
    } else if (operation == "hide") {
      CDlgTradeNPC::close();
    } else {
      return false;
    }
    return true;
  }
  return false;
}

// ---- the dialog port's shop group ----

void NpcShopPortSetTitle(const std::string& title) { CDlgTradeNPC::Instance()->setTitle(title); }
bool NpcShopPortShown() { return CDlgTradeNPC::isShow(); }
uint32_t NpcShopPortListId() { return shop() != nullptr ? shop()->getGoodsListId() : 0; }
bool NpcShopPortWaitingPage() { return shop() != nullptr && shop()->waitingForPage(); }
void NpcShopPortCreate() { CDlgTradeNPC::Instance(); }
// The flag is the repair rate that getFixPrice hands to the price formula. It has to be set before
// a repair shop opens, because the opening already works out the repair-all button from those
// prices.
void NpcShopPortSetFlag(uint8_t flag) { CDlgTradeNPC::Instance()->setRepairRate(flag); }
// This comes before the opening as well: Show counts the pages and asks for page 1 of whichever
// list is set at that moment.
void NpcShopPortSetListId(uint32_t listId) { CDlgTradeNPC::Instance()->setGoodsListId(listId); }
void NpcShopPortShowToFront(uint8_t openMode) {
  if (openMode == kShopOpenWithRepair)
    CDlgTradeNPC::Instance()->openAsRepairShop();
  else
    CDlgTradeNPC::Instance()->openAsShop();
}
void NpcShopPortOpen(bool withRepair) {
  if (withRepair)
    CDlgTradeNPC::Instance()->openAsRepairShop();
  else
    CDlgTradeNPC::Instance()->openAsShop();
}
// The equipment's changes reach the shop this way too: the repair-all
// button follows them.
void NpcShopPortRefreshPage() {
  if (shop() == nullptr) return;
  // Besides redrawing the entries, this ends a running page wait and hides the loading window.
  shop()->refreshPage();
  // This is the repair namespace's Show, which updates the repair-all button and does nothing
  // while the shop is hidden. It doesn't open the window.
  CDlgTradeNPCFix::Show();
}

void NpcShopServiceClose() {
  if (CDlgTradeNPC::isShow()) CDlgTradeNPC::close();
}

void FillNpcShopNeighbours(bool fill) {
  // Both hooks are emptied first, so a call with false leaves none of the shop's functions behind,
  // and a call with true starts from a blank part.
  Neighbours().npcShop = {};
  cvdata::GetItemTextWorld().shopPriceColourKey = nullptr;
  if (!fill) return;
  fillShop(Neighbours().npcShop);
  cvdata::GetItemTextWorld().shopPriceColourKey = [](uint32_t key) {
    // The colour is replaced only while the shop is shown; otherwise the caller's key passes
    // through unchanged.
    return CDlgTradeNPC::isShow() ? shop()->restorePriceColour() : key;
  };
}

}  // namespace client::dialogs
