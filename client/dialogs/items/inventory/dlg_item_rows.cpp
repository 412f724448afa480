// The inventory's rows of the game object's dialog point.
#include "client/dialogs/items/dlg_item.h"

namespace client::dialogs {

// False means only that the operation is unknown; a known one answers true even when there is no
// dialog to act on. "update", "reset" and hiding use just an existing dialog, while showing and
// "value" go through Instance().
bool InventoryDialogCall(std::string_view operation, int64_t value, int64_t& answer) {
  answer = 0;
  CDlgItem* items = CDlgItem::existing();
  if (operation == "update") {
    if (items != nullptr) items->update(false);
  } else if (operation == "shown") {
    answer = CDlgItem::isShow() ? 1 : 0;
  } else if (operation == "show") {
    if (value != 0) {
      CDlgItem* shown = CDlgItem::Instance();
      // The current page is set again before the dialog is shown.
      shown->setPage(shown->currentPage());
      shown->Show(true, true);
    } else if (items != nullptr) {
      items->Show(false, true);
    }
  } else if (operation == "value") {
    CDlgItem::Instance()->setMoney(static_cast<int32_t>(value));
  } else if (operation == "reset") {
    if (items != nullptr) items->clearAllLocks();
  } else {
    return false;
  }
  return true;
}

}  // namespace client::dialogs
