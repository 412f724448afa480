// The equipment's three requests with the checks before them: the shown
// set (337), an inventory item onto a position (338) and an item taken
// off into the inventory (339). Every refusal before a request is a hint
// or silent; none changes a record.
#include <lua.h>

#include <luabind/luabind.hpp>

#include <memory>

#include "../../items/inventory/inventory_message_steps.h"
#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/data/text_outputs.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/messages/inventory_messages.h"
#include "equip_rules.h"
#include "equip_services.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/item_info.h"

namespace client::dialogs {

namespace {

using equip_rules::typeOf;

// The action that equipping and taking off ask the state rule about.
constexpr int32_t kEquipAction = 0;
// The message box's buttons: OK and Cancel.
constexpr uint32_t kOkCancelButtons = 2;
// An occupied holy position whose item has no holy kind.
constexpr uint32_t kUnknownHolyKind = UINT32_MAX;
constexpr const char* kScriptLabel = "DlgEquip::sendEquipMsg";

// What the binding question keeps until it is answered.
struct BindPayload {
  // Slot numbers are kept rather than a record pointer, because the inventory may change while the
  // question is open; equipToSlot looks the slot up again.
  uint8_t target = 0;
  uint8_t slot = 0;
};

// The user, when the state rule lets it equip or take off.
client::characters::CClientCharUser* readyUser() {
  // An answer of 1 from the state rule means refused. Callers get null both then and when there is
  // no user, so they need only one test.
  client::characters::CClientCharUser* user = inventory_steps::user();
  if (user == nullptr || user->canDoActionInState(kEquipAction) == 1) return nullptr;
  return user;
}

void chatSystemText(const char* key) {
  cvdata::OutputChatSystemLine(cvdata::StringRes::instance().getString(key));
}

// ItemManager.<function>(slot) as a script value; nil when the function is
// missing or the call fails (logged with the label).
luabind::object askItemManager(const char* function, uint8_t slot) {
  // Stays invalid unless the call below fills it, so callers must test is_valid before they look
  // at its type.
  luabind::object answer;
  orvix::script::ScriptCall(kScriptLabel, [&](lua_State*) {
    luabind::object callee;
    if (!LuaManager::getInstance()->getLuaObj(callee, function, LUA_TFUNCTION)) return;
    answer = luabind::call_function<luabind::object>(callee, static_cast<int32_t>(slot));
  });
  return answer;
}

// Only a Lua true counts as identified. A missing function, nil or a number counts as
// unidentified, and the item is then refused.
bool isIdentified(uint8_t slot) {
  const luabind::object answer = askItemManager("ItemManager.getItemExtraIdentify", slot);
  // The order matters: the type is asked only of a valid value, and the cast, which throws on a
  // mismatch, runs only on a boolean.
  return answer.is_valid() && luabind::type(answer) == LUA_TBOOLEAN &&
         luabind::object_cast<bool>(answer);
}

// Only the number 1 leads to the binding question; any other answer, or none, equips without
// asking.
bool bindsOnEquip(uint8_t slot) {
  const luabind::object answer = askItemManager("ItemManager.getItemExtraBind", slot);
  return answer.is_valid() && luabind::type(answer) == LUA_TNUMBER &&
         luabind::object_cast<double>(answer) == 1.0;
}

template <class Request>
void sendRequest(const Request& request) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  equip_services::Send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace

// First stage of equipping: it tests the item, the user, the trade and the identification, then
// either asks about binding or goes straight to equipToSlot. The target may be kNoEquipIndex,
// which leaves the position to the item's type.
void CDlgEquip::sendEquipMsg(uint8_t slot, uint8_t target) {
  CDlgItem* items = CDlgItem::existing();
  const zephrin::Item* record = items != nullptr ? items->GetInvItem(slot) : nullptr;
  if (record == nullptr || record->nID == 0) return;
  if (readyUser() == nullptr || !isEquipEnabled()) return;
  DialogNeighbours& neighbours = Neighbours();
  // An item listed in an open trade must stay in its slot, so it cannot be put on meanwhile.
  if (neighbours.tradeShown() && neighbours.tradeListsSlot(slot)) {
    equip_services::ShowHint("EQUIP_ERROR_IN_TRADE");
    return;
  }
  if (!equip_rules::isEquipment(typeOf(record->nID).nType)) {
    equip_services::ShowHint("STRING_CANNOT_EQUIP");
    return;
  }
  if (!isIdentified(slot)) {
    chatSystemText("ITEM_UNIDENTIFY_NOUSE");
    return;
  }
  if (bindsOnEquip(slot)) {
    askBeforeBinding(slot, target);
    return;
  }
  equipToSlot(slot, target);
}

// Equipping pauses here: the two slot numbers wait in the payload, and only a confirmation carries
// on to equipToSlot.
void CDlgEquip::askBeforeBinding(uint8_t slot, uint8_t target) {
  // Both answers free the payload: a cancelled question keeps nothing.
  auto* payload = new BindPayload{target, slot};
  m_pBindBox = orvix::engine::CMsgBox::Show(
      cvdata::StringRes::instance().getString("ITEM_BIND_EQUIPED"), nullptr, kOkCancelButtons,
      &CDlgEquip::onBindConfirmed, payload, &CDlgEquip::onBindCancelled, payload, false, 0);
  // Without a box no answer will come to free the payload, so it is freed here.
  if (m_pBindBox == nullptr) delete payload;
}

// Runs when the player answers, perhaps after the dialog has gone, so the dialog is looked up
// again and not created. The unique_ptr frees the payload on either path.
void CDlgEquip::onBindConfirmed(void* data) {
  const std::unique_ptr<BindPayload> payload(static_cast<BindPayload*>(data));
  CDlgEquip* equip = CDlgEquip::existing();
  if (equip == nullptr) return;
  equip->m_pBindBox = nullptr;
  equip->equipToSlot(payload->slot, payload->target);
}

void CDlgEquip::onBindCancelled(void* data) {
  const std::unique_ptr<BindPayload> payload(static_cast<BindPayload*>(data));
  if (CDlgEquip* equip = CDlgEquip::existing()) equip->m_pBindBox = nullptr;
}

// Chooses the position in three steps: the target if the type fits it, else the type's natural
// position, and for an item with a holy kind that is neither weapon nor off-hand, one of the two
// holy positions by what they hold.
int32_t CDlgEquip::equipPositionFor(const zephrin::ItemInfoBase& type, uint8_t target) const {
  // The range test comes first, so a target such as kNoEquipIndex never reaches positionBit.
  if (target < kEquipPositions && (equip_rules::positionBit(target) & type.nType) != 0)
    return target;
  const uint32_t kind = equip_rules::holyKind(type);
  if (kind == 0 || (type.nType & (equip_rules::kWeaponBit | equip_rules::kOffhandBit)) != 0)
    return equip_rules::naturalPosition(type.nType);
  // Gives 0 only for an empty position. A worn item without a holy kind gives kUnknownHolyKind
  // instead, so its position is not mistaken for a free one.
  auto kindAt = [this](uint32_t position) {
    const zephrin::Item& held = m_aEquip[shownSet() * kEquipPositions + position];
    if (held.nID == 0) return uint32_t{0};
    const uint32_t heldKind = equip_rules::holyKind(typeOf(held.nID));
    return heldKind != 0 ? heldKind : kUnknownHolyKind;
  };
  return equip_rules::holyPosition(kind, kindAt(equip_rules::kFirstHolyPosition),
                                   kindAt(equip_rules::kSecondHolyPosition));
}

// Second stage: makes room for the hands, tests the use conditions, settles the position and sends
// the request. The slot is read anew because the binding question may have been open in between.
void CDlgEquip::equipToSlot(uint8_t slot, uint8_t target) {
  CDlgItem* items = CDlgItem::existing();
  const zephrin::Item* record = items != nullptr ? items->GetInvItem(slot) : nullptr;
  if (record == nullptr || record->nID == 0) return;
  const zephrin::ItemInfoClient& type = typeOf(record->nID);
  // A two-handed weapon needs the off-hand free, so that item's take-off is requested first; if it
  // is refused, equipping ends here.
  if (equip_rules::isTwoHanded(type) && shownRecord(equip_rules::kOffhandPosition).nID != 0 &&
      !Unequip(equip_rules::kOffhandPosition, kNoEquipIndex, false))
    return;
  // The opposite case: an off-hand item pushes out a two-handed weapon. The comparison is exact,
  // so a type with further position bits does not enter this branch.
  if (type.nType == equip_rules::kOffhandBit) {
    const zephrin::Item& weapon = shownRecord(equip_rules::kWeaponPosition);
    if (weapon.nID != 0 && equip_rules::isTwoHanded(typeOf(weapon.nID)) &&
        !Unequip(equip_rules::kWeaponPosition, kNoEquipIndex, false))
      return;
  }
  const CDlgItem::UseTarget self{
      static_cast<client::characters::CClientCharBase*>(inventory_steps::user())};
  // All three conditions must hold with the player as both user and target; the first that fails
  // ends the attempt.
  for (uint32_t condition = 0; condition < 3; ++condition)
    if (!items->testCondition(type.useCondition[condition], type.useConditionValue[condition], 1,
                              CDlgItem::kPhaseUser, CDlgItem::kUserPlayer, CDlgItem::kTargetSelf,
                              self, &type))
      return;
  // A negative or too large position means that no place fits, and it must be sorted out before it
  // indexes the cell locks.
  const int32_t position = equipPositionFor(type, target);
  if (position < 0 || position >= static_cast<int32_t>(kEquipPositions)) return;
  if (m_aCellLocks[static_cast<size_t>(position)] != 0) return;
  // Two items of the same holy kind may not be worn together. Only the other holy position is
  // compared, so replacing an item with one of its own kind in the same position is allowed.
  if (position == equip_rules::kFirstHolyPosition || position == equip_rules::kSecondHolyPosition) {
    const uint32_t other = position == equip_rules::kFirstHolyPosition
                               ? equip_rules::kSecondHolyPosition
                               : equip_rules::kFirstHolyPosition;
    const zephrin::Item& held = shownRecord(other);
    if (held.nID != 0 && equip_rules::holyKind(typeOf(held.nID)) == equip_rules::holyKind(type)) {
      chatSystemText("CANT_EQUIP_SAMETYPE_HOLY");
      return;
    }
  }
  sendEquipRequest(slot, static_cast<uint8_t>(position));
}

void CDlgEquip::sendEquipRequest(uint8_t slot, uint8_t position) {
  sendRequest(cvgame::msg::ItemEquipRequest{.inventorySlot = slot, .position = position});
}

// Returns true once the request is sent; the record itself is not changed here. Without absolute,
// from counts within the shown set: position 3 of the second set is record 14 + 3 = 17, the same
// as from 17 with absolute.
bool CDlgEquip::Unequip(uint8_t from, uint8_t to, bool absolute) {
  client::characters::CClientCharUser* user = readyUser();
  if (user == nullptr) return false;
  if (user->_bBattling != 0) {
    equip_services::ShowHint("SITUATION_NO_BATTLE");
    return false;
  }
  if (!isEquipEnabled()) return false;
  const uint32_t limit = absolute ? kEquipRecords : kEquipPositions;
  const uint32_t index = absolute ? from : shownSet() * kEquipPositions + from;
  // The range test stands before the record access, so an index worked out from a bad position is
  // never used.
  if (from >= limit || m_aEquip[index].nID == 0) {
    orvix::kernel::LogInfo("[CDlgItem::Unequip]from = %d is invalid. \n", from);
    return false;
  }
  // Only the shown set's records lie under the 14 cells and their locks.
  if (index / kEquipPositions == shownSet() && m_aCellLocks[index % kEquipPositions] != 0)
    return false;
  CDlgItem* items = CDlgItem::Instance();
  if (items == nullptr) return false;
  const int32_t room = CDlgItem::getInvRoomCount();
  uint8_t destination = to;
  const zephrin::Item* there = items->GetInvItem(to);
  // The wanted slot is used only if it lies within the room and is empty. Otherwise, as with
  // kNoEquipIndex, a slot is searched for one piece of the item.
  if (to >= room || there == nullptr || there->nID != 0)
    destination = items->findSlotForItem(&typeOf(m_aEquip[index].nID), 1);
  // A search result outside the room means there is no free slot, so nothing is sent.
  if (destination >= room) {
    equip_services::ShowHint("STRING_ITEM_FULL");
    return false;
  }
  sendRequest(
      cvgame::msg::ItemUnequipRequest{.from = from, .to = destination, .absolute = absolute});
  return true;
}

// Only asks for the switch; the shown set is not changed here.
void CDlgEquip::requestSwitchEquipSet(uint8_t set) {
  if (!isEquipEnabled()) return;
  sendRequest(cvgame::msg::EquipChangeRequest{.set = set});
}

}  // namespace client::dialogs
