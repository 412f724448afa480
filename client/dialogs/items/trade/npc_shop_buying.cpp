// The NPC shop's purchases: the eight checks before request 249, and the
// Shift buy's count box with its bounded reading of the typed count.
#include <algorithm>
#include <cstdint>
#include <string>

#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/data/trade_ui/goods_ui.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_trade_npc.h"
#include "client/dialogs/items/typed_number.h"
#include "client/hud/common/input_box.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_requests.h"
#include "items/inventory/item_kinds.h"
#include "items/trade/npc_shop_steps.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using inventory_steps::hint;
using orvix::kernel::LogInfo;

namespace {

constexpr uint32_t kOnePerOwner = 0x2;
constexpr int32_t kGoodsIndexes = 256;

}  // namespace

uint8_t shopTargetSlot(const CDlgItem& items, uint8_t slot, const zephrin::ItemInfoBase& type,
                       int32_t count) {
  const zephrin::Item* given = items.GetInvItem(slot);
  if (slot < CDlgItem::getInvRoomCount() && given != nullptr && given->nID == 0) return slot;
  const uint8_t found = items.findSlotForItem(&type, count);
  return found < CDlgItem::getInvRoomCount() ? found : CDlgTradeNPC::kNone;
}

void CDlgTradeNPC::BuyItem(uint8_t entry, uint8_t slot, int32_t count) {
  if (entry >= kPageGoods) {
    orvix::kernel::LogError("[CDlgTradeNPC::BuyItem] invalid slot! from<%d>\r\n", entry);
    return;
  }
  cvdata::ClientGoods* goods = const_cast<cvdata::ClientGoods*>(goods_[entry].goods());
  if (goods == nullptr) return;
  // Goods whose data has not come, or whose index is no byte, are not
  // asked for.
  if (goods->goodsId() == 0 || goods->getSlot() < 0 || goods->getSlot() >= kGoodsIndexes) {
    LogInfo("[CDlgTradeNPC::BuyItem] goods of entry %d without data (id %u, index %d).\r\n", entry,
            goods->goodsId(), goods->getSlot());
    return;
  }
  if (count <= 0) {
    orvix::kernel::LogError("[CDlgTradeNPC::BuyItem]: nCount <= 0! \r\n");
    return;
  }
  const zephrin::ItemInfoClient* type =
      cvdata::ItemDBClient::instance().getItemInfo(goods->goodsId());
  if (type == nullptr) return;
  if (isStackableKind(*type)) {
    if (count > type->wCountOrEndureMax) {
      LogInfo("[CDlgTradeNPC::BuyItem]: nCount(%d) over item(id:%d) MaxCount(%d)! \r\n", count,
              type->nID, type->wCountOrEndureMax);
      count = type->wCountOrEndureMax;
    }
  } else if (count != 1) {
    LogInfo("[CDlgTradeNPC::BuyItem]: nCount(%d) !=1! item(id:%d) \r\n", count, type->nID);
    count = 1;
  }
  CDlgItem* items = CDlgItem::Instance();
  if (items == nullptr) return;
  if ((type->flags & kOnePerOwner) != 0 && items->findItem(type->nID)) {
    hint("STRING_ITEM_UNIQUE_FOR_BUY");
    return;
  }
  slot = shopTargetSlot(*items, slot, *type, count);
  if (slot == kNone) {
    hint("STRING_ITEM_FULL");
    return;
  }
  if (!goods->checkCount(count)) {
    hint("TRADE_ITEM_COUNT_FAILED");
    return;
  }
  if (const cvdata::TradeCharacter* user = cvdata::GetTradeUser()) {
    if (!goods->checkCondition(user, true)) return;
    if (!goods->checkBeforePay(user, count, true)) return;
  }
  sendInventoryRequest(
      cvgame::msg::ShopBuyRequest{.goodsIndex = static_cast<uint8_t>(goods->getSlot()),
                                  .slot = slot,
                                  .count = static_cast<uint16_t>(count)});
}

// ---- the Shift buy ----

void CDlgTradeNPC::shiftBuy(uint8_t entry) {
  select(1, entry);
  const cvdata::ClientGoods* goods = entryGoods(entry);
  if (goods == nullptr) return;
  const zephrin::ItemInfoClient* type =
      cvdata::ItemDBClient::instance().getItemInfo(goods->goodsId());
  if (type == nullptr || !isStackableKind(*type)) {
    hint("TRADE_SHIFT_BUY_ERROR");
    return;
  }
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  const std::string prompt = cvdata::FormatText(strings.getString("STRING_TRADE_INPUT"),
                                                {static_cast<int32_t>(type->wCountOrEndureMax)});
  hud::CInputBox* box = hud::CInputBox::Instance();
  if (box == nullptr) return;
  box->show(prompt.c_str(), "1", orvix::engine::kEditModeNumber, type->wCountOrEndureMax, false,
            nullptr, nullptr, nullptr);
  if (auto* edit = dynamic_cast<orvix::engine::GUI_edit*>(box->findCtrl("inputbox.edit.input")))
    edit->setMaxLength(kShiftBuyDigits);
  box->setOkCallback([] {
    if (CDlgTradeNPC* shop = existing()) shop->onShiftBuyInput();
  });
  box->bringToFront();
}

int32_t CDlgTradeNPC::readCount(std::string_view text) {
  return static_cast<int32_t>(ReadDigits(text, INT32_MAX).value_or(0));
}

void CDlgTradeNPC::onShiftBuyInput() {
  hud::CInputBox* box = hud::CInputBox::existing();
  if (box == nullptr) return;
  const std::string typed = box->getText();
  const int32_t count = readCount(typed);
  if (count == 0 && typed != "0")
    LogInfo("[CDlgTradeNPC::onShiftBuyInput] \"%s\" is no count: it counts as 0.\r\n",
            typed.c_str());
  BuyItem(selectedGoods_, kNone, count);
}

}  // namespace client::dialogs
