// The server's endurance messages: the wear of an inventory or equipment
// record of the user or another player (320), with the warning and break
// hints, and a repaired slot (322).
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "inventory_message_steps.h"
#include "inventory_refresh.h"
#include "item_kinds.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using namespace inventory_steps;

namespace {

// The game stage in which the wear counts.
constexpr int32_t kInGameStage = 4;
constexpr uint8_t kLocationEquipment = 0;
// Below this part of its maximum an item warns of its wear.
constexpr double kWarnRatio = 0.2;
constexpr int32_t kBrokenSound = 11;
constexpr int32_t kRepairSound = 1;

double wearRatio(uint16_t endurance, uint16_t maximum) {
  return maximum == 0 ? 0.0 : static_cast<double>(endurance) / maximum;
}

// The break hint when the item broke, else the warning when its wear
// crossed the warning line.
void hintWear(const zephrin::ItemInfoClient& type, uint16_t old, uint16_t now, uint16_t maximum) {
  if (old > 0 && now == 0) {
    hintWith("STRING_EQUIP_BREAK", type.sName);
    return;
  }
  if (wearRatio(old, maximum) >= kWarnRatio && wearRatio(now, maximum) < kWarnRatio)
    hintWith("STRING_EQUIP_WARN", type.sName);
}

bool isUserMpid(const cvgame::msg::Mpid& mpid) {
  const client::characters::CClientCharUser* owner = user();
  return owner != nullptr &&
         owner->getMPID() == orvix::kernel::bxMPID{mpid.words[0], mpid.words[1]};
}

// Another player's equipment record; -1 when it is empty or not there.
int32_t endureOtherPlayer(const cvgame::msg::ItemEndure& endure) {
  client::characters::CClientCharPlayer* other = player(endure.player);
  if (other == nullptr) return 0;
  zephrin::Item* record = other->getEquipSlot(endure.position);
  if (record == nullptr || record->nID == 0) return -1;
  record->wCountOrEndure = endure.endurance;
  return 0;
}

}  // namespace

int32_t CDlgItem::OnA2CItemEndure(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemEndure endure;
  if (!readMessage(message, length, endure)) return -1;
  if (gameStage() != kInGameStage) return 0;
  int32_t result = 0;
  if (!isUserMpid(endure.player))
    result = endureOtherPlayer(endure);
  else if (endure.location == kLocationInventory)
    result = endureInventory(endure.position, endure.endurance);
  else if (endure.location == kLocationEquipment)
    result = endureEquipment(endure.position, endure.endurance);
  if (result == 0) setPromptDirty(true);
  return result;
}

int32_t CDlgItem::endureInventory(uint8_t position, uint16_t endurance) {
  if (position >= kSlotCount || items_[position].nID == 0) {
    orvix::kernel::LogError("[CDlgItem::OnA2CItemEndure]: 位置%d没有物品\n", position);
    return -1;
  }
  zephrin::Item& item = items_[position];
  const uint16_t old = item.wCountOrEndure;
  item.wCountOrEndure = endurance;
  if (endurance == 0) {
    refreshSlotCell(position);
    playSound(kBrokenSound);
  }
  refreshCraftingDialogs(position, kNone);
  hintWear(*typeOf(item), old, endurance, item.wCurrEndureMax);
  return 0;
}

// The user's scripts take the attributes of a broken item off, and back on
// when it works again.
int32_t CDlgItem::endureEquipment(uint8_t position, uint16_t endurance) {
  CDlgEquip* equip = CDlgEquip::existing();
  zephrin::Item* record = equip != nullptr ? equip->getEquipItem(position) : nullptr;
  if (record == nullptr || record->nID == 0) {
    orvix::kernel::LogError("[CDlgItem::OnA2CItemEndure]: 装备%d没有物品\n", position);
    return -1;
  }
  client::characters::CClientCharUser* owner = user();
  const uint16_t old = record->wCountOrEndure;
  if (owner != nullptr && old > 0 && endurance == 0) owner->setAttributeByRemoveEquip(position);
  record->wCountOrEndure = endurance;
  if (owner != nullptr && old == 0 && endurance > 0) owner->setAttributeByAddEquip(position);
  if (endurance == 0) playSound(kBrokenSound);
  Neighbours().refreshEndurance();
  hintWear(*typeOf(*record), old, endurance, record->wCurrEndureMax);
  return 0;
}

int32_t CDlgItem::OnA2CItemFix(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemFix fix;
  if (!readMessage(message, length, fix)) return -1;
  if (refuseSlot("OnA2CItemFix", fix.slot)) return -1;
  zephrin::Item& item = items_[fix.slot];
  item.wCurrEndureMax = fix.maximum;
  item.wCountOrEndure = fix.endurance;
  // Repaired to the type's full endurance, the item is ready for the box.
  DialogNeighbours& neighbours = Neighbours();
  if (fix.endurance == fix.maximum && fix.maximum == typeOf(item)->wCountOrEndureMax &&
      neighbours.compositeBoxShown()) {
    neighbours.compositeBoxResetOperation();
    neighbours.compositeBoxShowSlot(fix.slot);
  }
  refreshShownPrompt();
  refreshSlotCell(fix.slot);
  playSound(kRepairSound);
  return 0;
}

void CDlgItem::refreshShownPrompt() {
  if (grid_ && isPromptShown() && getPromptWidget() == grid_.get()) setPromptDirty(true);
}

}  // namespace client::dialogs
