// The inventory window's right and double click: a locked item's answer,
// then the first open dialog that takes the item, in their fixed order;
// with none open the NPC shop sells it or it is used.
#include "client/data/string_res.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "inventory_input_steps.h"
#include "inventory_message_steps.h"
#include "inventory_requests.h"
#include "item_kinds.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_event.h"
#include "zephrin/ver_flag.h"

namespace client::dialogs {

namespace {

// The version flag of items in mails.
constexpr uint32_t kMailItemFlag = 2;
// The gem removal's kind of an item taken by a right click.
constexpr uint8_t kGemRemovalItem = 3;
// The script container the last step asks about.
constexpr int32_t kScriptContainer = 0;

using inventory_steps::hint;

}  // namespace

int32_t CDlgItem::onRightClick(const orvix::engine::GUIEvent& event) {
  if (!grid_ || event.widget.get() != grid_.get()) return 0;
  if (input_steps::mouseOperation() != 0) return 0;
  const uint8_t slot = getSlotByCellPos(static_cast<int32_t>(event.data1));
  const zephrin::Item* record = slot != kNone ? GetInvItem(slot) : nullptr;
  if (record == nullptr || record->nID == 0) return 0;
  if (locks_[slot] == 0) {
    giveToReceiver(slot);
    return 2;
  }
  // A summoned mercenary's item is locked while the mercenary is out: its
  // right click calls the mercenary back.
  if (!record->bFreeze && functionIndex(*typeOf(*record), kMercenaryFunction) >= 0)
    sendInventoryRequest(cvgame::msg::CallBackMercenary{.slot = slot});
  else
    hint("STRING_ITEM_LOCKED");
  return 2;
}

void CDlgItem::giveToReceiver(uint8_t slot) {
  DialogNeighbours& neighbours = Neighbours();
  if (neighbours.disenchantShown()) return neighbours.disenchantSetSlot(slot);
  if (neighbours.bankShown()) return neighbours.bankDeposit(slot, kNone, 1);
  if (neighbours.stallShown()) return input_steps::offerToStall(*this, slot, -1, 1);
  if (neighbours.tradeShown()) return neighbours.tradeAddItem(slot, neighbours.tradeFreeSlot());
  if (neighbours.compositeBoxShown()) return neighbours.compositeBoxAdd(slot, kNone);
  if (neighbours.gemRemovalShown()) return neighbours.gemRemovalAdd(slot, kGemRemovalItem);
  if (neighbours.mailWritingShown()) {
    if (!zephrin::CVerFlag::instance().IsFlagOn(kMailItemFlag))
      return hint("MAIL_DISABLE_SEND_ITEM");
    return neighbours.mailWritingAddAttachment(slot, -1, 1);
  }
  if (neighbours.homeShown()) return neighbours.homeDeposit(slot, kNone);
  if (getLuaFmtExpExtractDlgVisible())
    return input_steps::setScriptItemCell("[CDlgItem::ProcessMsg] FmtExpExtract.setItemCell",
                                          "FmtExpExtract", slot);
  if (getLuaFmtExpInjectDlgVisible())
    return input_steps::setScriptItemCell("[CDlgItem::ProcessMsg] FmtExpInject.setItemCell",
                                          "FmtExpInject", slot);
  if (isComposeDlgVisible()) return addItemToComposeDlg(slot);
  if (isUpgradeQualityDlgVisible()) return additemToUpgradeQualityDlg(slot);
  if (isLuaContainerVisible(kScriptContainer)) return;
  if (neighbours.npcShopShown()) return neighbours.npcShopSell(slot);
  tryUseItem(slot);
}

}  // namespace client::dialogs
