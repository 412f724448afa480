// The small requests the inventory sends by itself (drop, unfreeze,
// mercenary call-back, fetch) and the methods the scripts call on it.
#include <luabind/luabind.hpp>

#include <cmath>

#include "client/data/string_res.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "inventory_message_steps.h"
#include "inventory_requests.h"
#include "item_kinds.h"
#include "item_manager_calls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "zephrin/item_script.h"

namespace client::dialogs {
namespace {

using inventory_steps::hint;

}  // namespace

// ---- requests ----

void CDlgItem::doDropItem(uint8_t slot) {
  // Forgotten before the checks, so a refused drop leaves no old pointer behind either. Nothing is
  // destroyed here; tryCloseEnsureGUI explains who destroys the box.
  pendingConfirmation_ = nullptr;
  if (!isValidInvSlot(slot)) return;
  // An item that is part of a trade must stay in its cell, so the user gets a hint and no request
  // goes out.
  if (tradeHolds(slot)) {
    hint("STRING_ITEM_USING");
    return;
  }
  // Only the request is sent. The cell keeps its item here.
  sendInventoryRequest(cvgame::msg::ItemDrop{.slot = slot});
}

// Location and slot go out as given, because the valid slots depend on the location.
// requestRemoveFreezeInv checks the slot for the inventory.
void CDlgItem::requestRemoveFreeze(uint8_t location, uint8_t slot) {
  sendInventoryRequest(cvgame::msg::RemoveFreeze{.location = location, .slot = slot});
}

void CDlgItem::requestRemoveFreezeInv(uint8_t slot) {
  if (isValidInvSlot(slot)) requestRemoveFreeze(kLocationInventory, slot);
}

// Looks for the one summoned mercenary item and asks for its call-back. No match and more than one
// match end with the same hint and send nothing.
void CDlgItem::tryCallBackMercenary() {
  int32_t found = -1;
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot) {
    const zephrin::Item& item = items_[slot];
    // A summoned item is recognised by its locked cell, so an unlocked mercenary item is not a
    // candidate. A frozen item is left out as well.
    if (item.nID == 0 || locks_[slot] == 0 || item.bFreeze) continue;
    if (functionIndex(*typeOf(item), kMercenaryFunction) < 0) continue;
    // A second summoned item leaves it unclear which to call back.
    if (found >= 0) {
      hint("MERCENARY_ITEM_NOT_FOUND");
      return;
    }
    found = slot;
  }
  if (found < 0) {
    hint("MERCENARY_ITEM_NOT_FOUND");
    return;
  }
  sendInventoryRequest(cvgame::msg::CallBackMercenary{.slot = static_cast<uint8_t>(found)});
}

// True means only that the request was sent. False means that no item of this type has room left,
// or that the type cannot fetch at all.
bool CDlgItem::requestFetchToItem(uint32_t itemId) {
  const zephrin::Item* item = getFirstCanFetchItem(itemId);
  if (item == nullptr) return false;
  // The slot comes from the item's own cSlot, since getFirstCanFetchItem hands back the record and
  // not its index.
  sendInventoryRequest(cvgame::msg::FetchToItemRequest{.slot = item->cSlot});
  return true;
}

// ---- script methods ----

void CDlgItem::luaRemoveItem(int32_t slot) {
  if (slot < 0 || slot >= getInvRoomCount()) return;
  // Only the count and the nID are cleared. An nID of 0 is enough for the queries to treat the
  // cell as empty, and the other fields keep their old values.
  items_[slot].wCountOrEndure = 0;
  items_[slot].nID = 0;
  // The scripts keep extra data per slot, which has to go with the item. The cell is redrawn last,
  // when both sides are up to date.
  callItemManager("delItemExtra", "Player::reduceItemCount", slot);
  refreshSlotCell(slot);
}

// The script item is a table with the native record in _pItem and the scripts' own data in
// _objItem. A value that is not a table leaves the cell as it is and only redraws it.
void CDlgItem::luaAddItem(const luabind::object& item, int32_t slot) {
  if (slot < 0 || slot >= getInvRoomCount()) return;
  if (luabind::type(item) == LUA_TTABLE) {
    const luabind::object record = item["_pItem"];
    // The cast gives nothing when _pItem is not an Item pointer, and the cell then keeps its
    // content. Otherwise the record is copied, so the cell does not depend on the script's object
    // afterwards.
    if (const zephrin::Item* source =
            luabind::object_cast_nothrow<zephrin::Item*>(record).get_value_or(nullptr))
      items_[slot] = *source;
    const luabind::object extra = item["_objItem"];
    if (!LuaManager::getInstance()->checkObjType(extra, LUA_TTABLE, true, "objItem._objItem"))
      return;
    callItemManager("addItemExt", "ItemManager.addItemExt", extra, slot);
  }
  refreshSlotCell(slot);
}

// Searches only the page on display, because cells of other pages have no place on the screen. The
// four outputs are written only when the answer is true.
bool CDlgItem::getFirstItemCellRect(uint32_t itemId, int32_t& x, int32_t& y, int32_t& width,
                                    int32_t& height) const {
  const int32_t first = static_cast<int32_t>(page_) * kPageCells;
  int32_t slot = first;
  while (slot < first + kPageCells && isValidInvSlot(slot) && items_[slot].nID != itemId) ++slot;
  // The loop also stops at the end of the page or of the room, and both mean that the item was not
  // found.
  if (slot >= first + kPageCells || !isValidInvSlot(slot)) return false;
  const orvix::engine::GUI_cell_data* item = grid_ ? grid_->getItemAt(slot - first) : nullptr;
  if (item == nullptr) {
    orvix::kernel::LogError("[CDlgItem::getFirstItemCellRect] get cell data is NULL! slot:<%d>\r\n",
                            slot);
    return false;
  }
  if (getWindow() == nullptr) return false;
  int32_t cell[4];
  int32_t window[4];
  item->getScreenRect(cell);
  getWindow()->getScreenRect(window);
  const float scale = orvix::engine::GetGUIScale();
  // Screen pixels become units relative to the window, without the GUI scale and rounded up. A
  // cell at 250 in a window at 100 with scale 1.5 gives x = 100, and a width of 50 gives 34.
  x = static_cast<int32_t>(std::ceil((cell[0] - window[0]) / scale));
  y = static_cast<int32_t>(std::ceil((cell[1] - window[1]) / scale));
  width = static_cast<int32_t>(std::ceil(cell[2] / scale));
  height = static_cast<int32_t>(std::ceil(cell[3] / scale));
  return true;
}

}  // namespace client::dialogs
