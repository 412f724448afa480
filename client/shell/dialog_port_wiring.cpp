// The client's dialog port: the equipment dialog's and the inventory's
// operations.
#include "client/shell/dialog_port_wiring.h"

#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "orvix/kernel/points.h"

namespace client::shell {

namespace {

using client::dialogs::CDlgItem;

class ClientPort : public cvgame::world::GameDialogPort {
 public:
  void enableEquip() override {
    if (client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::Instance())
      equip->enableEquip();
  }

  // ---- the inventory: its answers once it is made, its showing always ----
  uint8_t getPickedSlot() override {
    const CDlgItem* items = CDlgItem::existing();
    return items != nullptr ? items->getSelectedSlot() : CDlgItem::kNone;
  }
  const zephrin::Item* getSlotItem(uint8_t slot) override {
    const CDlgItem* items = CDlgItem::existing();
    const zephrin::Item* item = items != nullptr ? items->GetInvItem(slot) : nullptr;
    return item != nullptr && item->nID != 0 ? item : nullptr;
  }
  bool isSlotLocked(uint8_t slot) override {
    const CDlgItem* items = CDlgItem::existing();
    return items != nullptr && items->isInvItemLocked(slot);
  }
  uint32_t getItemCount(uint32_t itemId) override {
    const CDlgItem* items = CDlgItem::existing();
    return items != nullptr ? static_cast<uint32_t>(items->getItemCount(itemId)) : 0;
  }
  bool inventoryShown() override { return CDlgItem::isShow(); }
  void showInventory() override {
    CDlgItem* items = CDlgItem::Instance();
    items->setPage(items->currentPage());
    items->Show(true, true);
  }
  // The server's start of the user's enchanting: the inventory's wait.
  void startEnchantProgress() override {
    if (CDlgItem* items = CDlgItem::existing()) items->onEnchantStart();
  }
};

}  // namespace

cvgame::world::GameDialogPort& ClientDialogPort() {
  static ClientPort port;
  // The inventory's group is this port's.
  static const bool marked = (orvix::kernel::MarkPointFilled("GameDialogPort.CDlgItem"), true);
  (void)marked;
  return port;
}

}  // namespace client::shell
