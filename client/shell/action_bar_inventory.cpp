// The action bars' world: its inventory part, the inventory dialog's
// searches and counts once the dialog is made.
#include "client/shell/action_bar_wiring.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "client/data/item_db.h"
#include "client/dialogs/items/dlg_item.h"

namespace client::shell {

using client::dialogs::CDlgItem;

namespace {

// The type's need-occasion byte of an item usable only while dead.
constexpr uint8_t kOccasionDead = 4;

int32_t slotOrNone(uint8_t slot) { return slot == CDlgItem::kNone ? -1 : slot; }

bool hasFunction(const zephrin::ItemInfoBase& type, uint16_t function) {
  return std::find(std::begin(type.functionId), std::end(type.functionId), function) !=
         std::end(type.functionId);
}

}  // namespace

int32_t GameActionBarWorld::findItemSlot(uint32_t itemId, bool lockedToo) {
  const CDlgItem* items = CDlgItem::existing();
  if (items == nullptr) return ActionBarWorld::findItemSlot(itemId, lockedToo);
  // The inventory's search by id would take an empty slot for id 0.
  if (itemId == 0) return -1;
  return slotOrNone(items->GetItemPosition(itemId, !lockedToo));
}

int32_t GameActionBarWorld::slotOfUid(uint32_t uid) {
  const CDlgItem* items = CDlgItem::existing();
  if (items == nullptr) return ActionBarWorld::slotOfUid(uid);
  // A fresh split stack has unique id 0: it names no instance.
  return uid != 0 ? items->findSlotByUID(uid) : -1;
}

bool GameActionBarWorld::slotLocked(int32_t slot) {
  const CDlgItem* items = CDlgItem::existing();
  return items != nullptr ? items->isInvItemLocked(slot) : ActionBarWorld::slotLocked(slot);
}

bool GameActionBarWorld::hasFreeSlot() {
  const CDlgItem* items = CDlgItem::existing();
  return items != nullptr ? !items->isFull() : ActionBarWorld::hasFreeSlot();
}

int32_t GameActionBarWorld::findItemByFunc(int32_t function) {
  const CDlgItem* items = CDlgItem::existing();
  if (items == nullptr) return ActionBarWorld::findItemByFunc(function);
  // Function 0 fills a type's unused function places: it is no function.
  if (function <= 0 || function > UINT16_MAX) return CDlgItem::kNone;
  return items->findItemByFunc(static_cast<uint16_t>(function), true);
}

bool GameActionBarWorld::itemRecord(uint32_t id, client::hud::ActionBarItem& out) {
  const CDlgItem* items = CDlgItem::existing();
  if (items == nullptr) return ActionBarWorld::itemRecord(id, out);
  const zephrin::ItemInfoClient& type = *cvdata::ItemDBClient::instance().getItemInfo(id);
  // The table answers its default record for an id it lacks.
  if (id == 0 || type.nID != id) return false;
  out = client::hud::ActionBarItem{};
  out.id = id;
  out.typeBits = type.nType;
  out.cooldownId = static_cast<int32_t>(type.cooldownId);
  out.usesLockedSlot = hasFunction(type, CDlgItem::kMercenaryFunction);
  out.onlyWhileDead = type.needOccasion == kOccasionDead;
  out.name = type.sName;
  const zephrin::Item* first = items->GetInvItem(items->GetItemPosition(id, false));
  out.frozen = first != nullptr && first->bFreeze;
  return true;
}

int32_t GameActionBarWorld::itemCount(uint32_t id) {
  const CDlgItem* items = CDlgItem::existing();
  return items != nullptr ? items->getItemCount(id) : ActionBarWorld::itemCount(id);
}

void GameActionBarWorld::createSlotItemPrompt(int32_t slot, orvix::engine::SuPrompt& content) {
  const CDlgItem* items = CDlgItem::existing();
  if (items == nullptr) return ActionBarWorld::createSlotItemPrompt(slot, content);
  items->getItemPrompt(slot, content);
}

namespace {

// The inventory, for a slot that fits a byte; null for another slot.
CDlgItem* usingInventory(int32_t slot) {
  CDlgItem* items = CDlgItem::existing();
  return items != nullptr && slot >= 0 && slot <= 255 ? items : nullptr;
}

}  // namespace

void GameActionBarWorld::tryUseItem(int32_t slot) {
  if (CDlgItem::existing() == nullptr) return ActionBarWorld::tryUseItem(slot);
  if (CDlgItem* items = usingInventory(slot)) items->tryUseItem(static_cast<uint8_t>(slot));
}

void GameActionBarWorld::useItem(int32_t slot) {
  if (CDlgItem::existing() == nullptr) return ActionBarWorld::useItem(slot);
  if (CDlgItem* items = usingInventory(slot)) items->useItem(static_cast<uint8_t>(slot));
}

int32_t GameActionBarWorld::pendingItemSlot() {
  const CDlgItem* items = CDlgItem::existing();
  if (items == nullptr || mouseOperation() != CDlgItem::kPickTargetMouseOperation) return -1;
  return slotOrNone(items->useSlot());
}

void GameActionBarWorld::useItemOnTarget(int32_t targetKind, int32_t target) {
  CDlgItem* items = CDlgItem::existing();
  if (items == nullptr) return ActionBarWorld::useItemOnTarget(targetKind, target);
  if (targetKind < 0 || targetKind > 255) return;
  items->useOnTarget(static_cast<uint8_t>(targetKind), target);
}

void GameActionBarWorld::applyEnchantToTarget(int32_t targetKind, int32_t target) {
  CDlgItem* items = CDlgItem::existing();
  if (items == nullptr) return ActionBarWorld::applyEnchantToTarget(targetKind, target);
  if (targetKind < 0 || targetKind > 255) return;
  items->applyEnchantToTarget(static_cast<uint8_t>(targetKind), target);
}

}  // namespace client::shell
