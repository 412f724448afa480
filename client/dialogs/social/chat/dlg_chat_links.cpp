// The chat input's links of items the player holds, and of items and pets
// other dialogs hand over.
#include <luabind/luabind.hpp>

#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/scripts/cached_functions.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {

// Turns a slot of the worn equipment or of the inventory into a link in the chat input's edit box.
// addItemLink checks the slot kind, fetches the item's record, asks the script for its extra data
// table and hands both to insertItemLink. A failure in any of those first three steps is logged
// and ends with false, before the edit box is touched. insertItemLink and insertPetLink serve
// callers that already hold the data, and both pass it to the link manager.
constexpr int32_t kEquipSlots = 0;
constexpr int32_t kInventorySlots = 1;
constexpr int32_t kMostSlot = 255;

// The record of the slot; null with the record's Error line.
zephrin::Item* slotRecord(int32_t slotType, int32_t slot) {
  // The range is tested before the slot is narrowed to a byte: 256 would otherwise become 0 and
  // fetch another item. A slot out of range asks no dialog and ends as null with the log line.
  const bool inRange = slot >= 0 && slot <= kMostSlot;
  const auto index = static_cast<uint8_t>(inRange ? slot : 0);
  if (slotType == kEquipSlots) {
    zephrin::Item* item = inRange ? CDlgEquip::Instance()->getEquipItem(index) : nullptr;
    if (item == nullptr)
      orvix::kernel::LogError("[CDlgChat::addItemLink] DLG_EQUIP->getEquipItem(%d) return NULL\r\n",
                              slot);
    return item;
  }
  zephrin::Item* item = inRange ? CDlgItem::Instance()->GetInvItem(index) : nullptr;
  if (item == nullptr)
    orvix::kernel::LogError("[CDlgChat::addItemLink] DLG_ITEM->GetInvItem(%d) return NULL\r\n",
                            slot);
  return item;
}

// The script's extra data table of the slot; nil when the function is
// missing, raises or answers no table.
luabind::object extraData(int32_t slotType, int32_t slot) {
  const char* name = slotType == kEquipSlots ? "ItemManager.getEquipExt" : "ItemManager.getItemExt";
  luabind::object& function = client::scripts::cachedFunction(name);
  luabind::object extra;
  // The result lives outside the lambda, so when the function is missing or raises, extra stays an
  // unset object that addItemLink can recognise.
  orvix::script::ScriptCall(name, [&](lua_State*) {
    if (function.is_valid() && luabind::type(function) == LUA_TFUNCTION) extra = function(slot);
  });
  return extra;
}

}  // namespace

bool CDlgChat::addItemLink(int32_t slotType, int32_t slot) {
  // Tested first because slotRecord and extraData take every kind other than kEquipSlots for the
  // inventory.
  if (slotType != kEquipSlots && slotType != kInventorySlots) {
    orvix::kernel::LogError("[CDlgChat::addItemLink] nSlotType<%d> not supported.\r\n", slotType);
    return false;
  }
  zephrin::Item* item = slotRecord(slotType, slot);
  if (item == nullptr) return false;
  const luabind::object extra = extraData(slotType, slot);
  // is_valid comes first, since asking luabind for the type needs an object bound to a Lua state.
  if (!extra.is_valid() || luabind::type(extra) != LUA_TTABLE) {
    if (slotType == kEquipSlots)
      orvix::kernel::LogError("[CDlgChat::addItemLink] g_getEquipExt(%d) return not table.\r\n",
                              slot);
    else
      orvix::kernel::LogError("[CDlgChat::addItemLink] g_getItemExt(%d) return not table.\r\n",
                              slot);
    return false;
  }
  return insertItemLink(*item, extra);
}

bool CDlgChat::insertItemLink(const zephrin::Item& item, const luabind::adl::object& extra) {
  if (m_pEdit == nullptr) return false;
  return ChatLinkManager::instance().addItemLink(m_pEdit, item, extra);
}

bool CDlgChat::insertPetLink(const PetLinkRecord& record) {
  if (m_pEdit == nullptr) return false;
  return ChatLinkManager::instance().addPetLink(m_pEdit, record);
}

}  // namespace client::dialogs
