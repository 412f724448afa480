// After items moved, the item entries follow them between the inventory
// and the equipment: an item equipped turns its entry into an equipped-item
// entry, one taken off back into an inventory-item entry. Each change is
// told to the server at once.
#include "client/hud/actionbar/action_bar_world.h"
#include "client/hud/actionbar/speed_bar.h"

namespace client::hud {

namespace {

// The type bits that make an item equipment.
constexpr uint32_t kEquipmentTypeBits = 0x20000FFF;

bool isEquipment(ActionBarWorld& world, uint32_t itemId) {
  ActionBarItem item;
  return world.itemRecord(itemId, item) && (item.typeBits & kEquipmentTypeBits) != 0;
}

// The entry's new kind, or its own when it stays.
uint8_t reconciledKind(ActionBarWorld& world, const ActionBarInfo& entry) {
  const uint32_t itemId = entry.itemId();
  if (entry._cType == kBarItem && entry._nItemUID != 0) {
    if (world.slotOfUid(entry._nItemUID) < 0 && isEquipment(world, itemId) &&
        world.equipSlotOfItem(itemId) >= 0)
      return kBarEquipped;
  } else if (entry._cType == kBarEquipped && world.equipSlotOfUid(entry._nItemUID) < 0) {
    if (world.slotOfUid(entry._nItemUID) >= 0) return kBarItem;
    if (world.equipSlotEmptyFor(itemId) && world.findItemSlot(itemId, true) >= 0) return kBarItem;
  }
  return entry._cType;
}

}  // namespace

void CDlgSpeedBar::reconcileItems() {
  ActionBarWorld& world = actionBarWorld();
  ActionBarTable& table = ActionBarTable::instance();
  for (int32_t position = 0; position < ActionBarTable::kEntries; ++position) {
    ActionBarInfo& entry = table.at(position);
    const uint8_t kind = reconciledKind(world, entry);
    if (kind == entry._cType) continue;
    entry._cType = kind;
    entry._cPos = static_cast<uint8_t>(position);
    sendEntry(entry);
  }
}

}  // namespace client::hud
