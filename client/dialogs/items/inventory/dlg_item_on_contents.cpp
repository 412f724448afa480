// The server's messages that change what the inventory holds: the whole
// list (305), a new item (310) and a slot's new count (319), each followed
// by the refresh of the dialogs that count or show inventory items.
#include <optional>

#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "client/hud/actionbar/speed_bar.h"
#include "inventory_message_steps.h"
#include "inventory_refresh.h"
#include "item_kinds.h"
#include "item_manager_calls.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using namespace inventory_steps;

namespace {

// A new item of this mode comes without a hint or a guide event.
constexpr uint8_t kQuietGetMode = 3;
// Reasons of a count above this one name the content of a container,
// by the reason less this value.
constexpr uint8_t kContentReasons = 67;
// The reason whose gain shows no hint.
constexpr uint8_t kSilentGainReason = 3;
// The reasons whose losses sound, and their sounds.
constexpr uint8_t kSoldReason = 9, kSoldSound = 13;
constexpr uint8_t kBrokenReason = 10, kBrokenSound = 5;

void playReasonSound(uint8_t reason) {
  if (reason == kSoldReason) playSound(kSoldSound);
  if (reason == kBrokenReason) playSound(kBrokenSound);
}

// The user character shows the equipment set of the user record.
void showUserEquipmentSet() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game == nullptr) return;
  const uint8_t set = game->userRecord()->cEqp;
  if (client::characters::CClientCharUser* owner = game->getUser()) owner->_cShowEquipSet = set;
  if (CDlgEquip* equip = CDlgEquip::existing()) equip->switchEquipSet(set);
}

// What a count message writes, once its checks and hints are done.
struct CountChange {
  enum class Field : uint8_t { Uses, Count, Content } field = Field::Count;
  int32_t task = -1;
  uint16_t storedKey = 0;
};

const zephrin::ItemInfoClient& typeOfId(uint32_t id) {
  return *cvdata::ItemDBClient::instance().getItemInfo(id);
}

CountChange countCharges(const zephrin::Item& item, const zephrin::ItemInfoClient& type,
                         uint16_t count) {
  int64_t diff = int64_t{item.numberOfUses()} - count;
  if (diff > 0) hintWith("STRING_ITEM_LOSE", type.sName, diff);
  if (diff < 0) {
    hintWith("STRING_ITEM_USE_NUMBER_CHANGE", type.sName, count);
    diff = -diff;
  }
  CountChange change{CountChange::Field::Uses};
  change.task = Neighbours().countQuestItem(item.nID, static_cast<int32_t>(diff));
  return change;
}

// An item that does not stack can only go.
std::optional<CountChange> countSingle(const zephrin::ItemInfoClient& type, uint8_t reason,
                                       uint16_t count) {
  if (count != 0) {
    orvix::kernel::LogError(
        "[CDlgItem::OnA2CItemCount]: 对不可叠加的物品(itemid:%d)进行数量修改!\r\n", type.nID);
    return std::nullopt;
  }
  hintWith("STRING_ITEM_LOSE", type.sName, 1);
  playReasonSound(reason);
  return CountChange{CountChange::Field::Count};
}

// A stack, or the content of a container: the key of a message that
// names one is written only with the count, after the checks.
std::optional<CountChange> countStack(const zephrin::Item& item, const cvgame::msg::ItemCount& at) {
  const bool content = at.reason > kContentReasons;
  CountChange change{content ? CountChange::Field::Content : CountChange::Field::Count};
  uint8_t reason = at.reason;
  uint32_t countedId = item.nID;
  int32_t old = item.wCountOrEndure;
  if (content) {
    change.storedKey = at.hasKey ? at.storedKey : storedKey(item);
    reason = static_cast<uint8_t>(reason - kContentReasons);
    countedId = change.storedKey;
    old = storedCount(item);
  }
  const zephrin::ItemInfoClient& type = typeOfId(countedId);
  const int32_t diff = int32_t{at.count} - old;
  if (diff == 0) {
    orvix::kernel::LogError("[CDlgItem::OnA2CItemCount]: 要扣去的物品的数量为0! \r\n");
    return std::nullopt;
  }
  if (diff < 0) {
    hintWith("STRING_ITEM_LOSE", type.sName, -diff);
    playReasonSound(reason);
    return change;
  }
  if (reason != kSilentGainReason) {
    hintWith("STRING_ITEM_GET", type.sName, diff);
    playSound(type.wSoundPick);
  }
  guideEvent("ON_STACK_ITEM", countedId, at.count);
  change.task = Neighbours().countQuestItem(countedId, diff);
  return change;
}

void writeCount(zephrin::Item& item, const CountChange& change, uint16_t count) {
  switch (change.field) {
    case CountChange::Field::Uses: item.setNumberOfUses(count); break;
    case CountChange::Field::Count: item.wCountOrEndure = count; break;
    case CountChange::Field::Content:
      setStoredCount(item, count);
      setStoredKey(item, count == 0 ? 0 : change.storedKey);
      break;
  }
}

}  // namespace

int32_t CDlgItem::OnA2CInventory(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemInventory list;
  if (!readMessage(message, length, list)) return -1;
  for (zephrin::Item& item : items_) item.nID = 0;
  if (grid_) grid_->clearItems();
  // The list's records are read only as far as both its length and the
  // message go.
  for (const zephrin::Item& item : list.items()) {
    if (!isValidInvSlot(item.cSlot)) {
      orvix::kernel::LogError("[CDlgItem::OnA2CInventory]item._cSlot = %d. \n", item.cSlot);
      continue;
    }
    items_[item.cSlot] = item;
  }
  setPage(0);
  showUserEquipmentSet();
  Neighbours().refreshEndurance();
  if (hud::CDlgSpeedBar::hasInstance()) hud::CDlgSpeedBar::updateAll();
  // The character's bar layout, kept by the scripts, comes back with it.
  hud::CDlgSpeedBar::initConfig();
  return 0;
}

int32_t CDlgItem::OnA2CItemGet(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemGet get;
  if (!readMessage(message, length, get)) return -1;
  zephrin::Item item;
  if (get.record.empty() ||
      item.decode(get.record.data(), static_cast<int32_t>(get.record.size()), false) <= 0) {
    orvix::kernel::LogError("[CDlgItem::OnA2CItemGet] the item record does not read\r\n");
    return -1;
  }
  const uint8_t slot = item.cSlot;
  if (!isValidInvSlot(slot)) {
    orvix::kernel::LogError("[CDlgItem::OnA2CItemGet]item._cSlot = %d. \n", slot);
    return -1;
  }
  const zephrin::ItemInfoClient& type = *typeOf(item);
  const bool wasEmpty = items_[slot].nID == 0;
  if (!wasEmpty)
    orvix::kernel::LogInfo("[CDlgItem::OnA2CItemGet]%d格已经有物品了。可叠加：%d \n", slot,
                           isStackableKind(type) ? 1 : 0);
  const uint32_t number = pieceCount(item, type);
  if (get.mode != kQuietGetMode && wasEmpty) {
    hintWith("STRING_ITEM_GET", type.sName, number);
    guideEvent("ON_GET_ITEM", item.nID, number);
  }
  DialogNeighbours& neighbours = Neighbours();
  const int32_t task = neighbours.countQuestItem(item.nID, static_cast<int32_t>(number));
  items_[slot] = item;
  if (task >= 0) neighbours.checkQuestTask(task);
  refreshSlotCell(slot);
  refreshCraftingDialogs(slot, kNone);
  refreshNpcQuestMarks();
  playSound(type.wSoundPick);
  refreshNpcShop();
  refreshCountingDialogs();
  refreshFetchDialog();
  queueItemChanged(item.nID, slot);
  return 0;
}

int32_t CDlgItem::OnA2CItemCount(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemCount at;
  if (!readMessage(message, length, at)) return -1;
  if (refuseSlot("OnA2CItemCount", at.slot)) return -1;
  zephrin::Item& item = items_[at.slot];
  const uint32_t itemId = item.nID;
  if (itemId == 0) {
    orvix::kernel::LogError("[CDlgItem::OnA2CItemCount]: itemid == 0(pos:%d) \r\n", at.slot);
    return -1;
  }
  DialogNeighbours& neighbours = Neighbours();
  neighbours.stallForgetSlot(at.slot);
  const zephrin::ItemInfoClient& type = *typeOf(item);
  std::optional<CountChange> change;
  if (isChargedKind(type))
    change = countCharges(item, type, at.count);
  else if (!isStackableKind(type) && !isContainerKind(type))
    change = countSingle(type, at.reason, at.count);
  else
    change = countStack(item, at);
  if (!change) return 0;
  if (at.count == 0) neighbours.npcShopItemSold(at.slot);
  writeCount(item, *change, at.count);
  if (at.count == 0 && change->field != CountChange::Field::Content) {
    if (locks_[at.slot] != 0) setInvItemIsLock(at.slot, false);
    callItemManager("delItemExtra", "CDlgItem::OnA2CItemCount", at.slot);
    item.nID = 0;
  }
  afterCount(at.slot, itemId, change->task);
  return 0;
}

void CDlgItem::afterCount(uint8_t slot, uint32_t itemId, int32_t task) {
  if (task >= 0) Neighbours().checkQuestTask(task);
  refreshSlotCell(slot);
  refreshCraftingDialogs(slot, kNone);
  refreshCountingDialogs();
  refreshNpcQuestMarks();
  if (hud::CDlgSpeedBar::hasInstance()) hud::CDlgSpeedBar::updateAll();
  refreshNpcShop();
  refreshFetchDialog();
  queueItemChanged(itemId, slot);
  setPromptDirty(true);
}

}  // namespace client::dialogs
