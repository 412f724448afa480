// An inventory item dropped on the ground: the type's refusal, the
// scripts' own confirmation, or the message box whose OK sends the drop.
#include <luabind/luabind.hpp>

#include <string>

#include "client/data/string_res.h"
#include "client/dialogs/items/dlg_item.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/item_info.h"

namespace client::dialogs {

namespace {

// The trade flag of an item that may not be dropped.
constexpr uint32_t kCannotDropFlag = 0x80;
// The message box's confirm-and-cancel buttons.
constexpr uint32_t kConfirmStyle = 2;

// Ensure.showDropItemEnsure(true, item id, slot): the scripts' own box.
void showScriptEnsure(uint32_t itemId, int32_t slot) {
  orvix::script::ScriptCall("[CDlgItem::DropItem] Ensure.showDropItemEnsure", [&](lua_State*) {
    LuaManager* manager = LuaManager::getInstance();
    const luabind::object ensure = manager->getGlobals()["Ensure"];
    if (!manager->checkObjType(ensure, LUA_TTABLE, true, "Ensure")) return;
    const luabind::object function = ensure["showDropItemEnsure"];
    if (!manager->checkObjType(function, LUA_TFUNCTION, true, "Ensure.showDropItemEnsure")) return;
    luabind::call_function<void>(function, true, static_cast<double>(itemId), slot);
  });
}

}  // namespace

void CDlgItem::DropItem(int32_t slot) {
  const zephrin::Item* record = isValidInvSlot(slot) ? &items_[slot] : nullptr;
  if (record == nullptr || record->nID == 0) {
    orvix::kernel::LogError("[CDlgItem::DropItem] slot<%d> holds no item.\r\n", slot);
    return;
  }
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  if ((typeOf(*record)->flags & kCannotDropFlag) != 0) {
    const std::string refusal = strings.getString("ITEM_CAN_NOT_DROP");
    strings.showHintText(refusal.c_str(), cvdata::StringRes::kMessageBox, 0, nullptr, nullptr, 0, 0,
                         0);
    return;
  }
  if (checkNeedShowEnsure(record->nID, slot)) {
    showScriptEnsure(record->nID, slot);
    return;
  }
  const std::string question = strings.getString("STRING_ITEM_DROP");
  dropSlot_ = static_cast<uint8_t>(slot);
  pendingConfirmation_ =
      orvix::engine::CMsgBox::Show(question.c_str(), nullptr, kConfirmStyle, &onDropConfirmed,
                                   nullptr, &onDropBoxCancelled, nullptr, false, 0);
}

// The box's buttons reach the inventory that exists when they are pressed.
void CDlgItem::onDropConfirmed(void*) {
  CDlgItem* items = existing();
  if (items == nullptr) return;
  const uint8_t slot = items->dropSlot_;
  items->dropSlot_ = kNone;
  items->doDropItem(slot);
}

void CDlgItem::onDropBoxCancelled(void*) {
  CDlgItem* items = existing();
  if (items == nullptr) return;
  items->dropSlot_ = kNone;
  items->onDropCancel();
}

}  // namespace client::dialogs
