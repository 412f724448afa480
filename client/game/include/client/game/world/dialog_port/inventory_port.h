#pragma once
// The inventory's operations on the dialog port: its showing, room, slots,
// locks, counts, cells and the enchanting bar.
#include <cstdint>

#include "client/game/world/dialog_port/dialog_port_group.h"
#include "zephrin/item.h"

namespace cvgame::world {

// The calls of the inventory (CDlgItem).
class InventoryPort : public DialogPortGroup {
 public:
  // The slot the player picked (255: none).
  virtual uint8_t getPickedSlot() {
    absent("CDlgItem", "getPickedSlot");
    return 255;
  }
  // The item record of a slot; null for an empty slot (owned by the
  // inventory, valid until it changes).
  virtual const zephrin::Item* getSlotItem(uint8_t slot) {
    (void)slot;
    absent("CDlgItem", "getSlotItem");
    return nullptr;
  }
  // The slot's item takes the map and the position as its stored place;
  // false for an empty slot (and while no inventory answers).
  virtual bool setItemPlace(uint8_t slot, uint16_t mapId, float x, float y, float z) {
    (void)slot, (void)mapId, (void)x, (void)y, (void)z;
    absent("CDlgItem", "setItemPlace");
    return false;
  }
  // Whether the slot's item is locked.
  virtual bool isSlotLocked(uint8_t slot) {
    (void)slot;
    absent("CDlgItem", "isSlotLocked");
    return false;
  }
  // How many items of the id the inventory holds.
  virtual uint32_t getItemCount(uint32_t itemId) {
    (void)itemId;
    absent("CDlgItem", "getItemCount");
    return 0;
  }
  // The slots the player may use now (0 while no inventory answers).
  virtual int32_t inventoryRoom() {
    absent("CDlgItem", "getInvRoomCount");
    return 0;
  }
  // The record of a slot inside the room, empty or not, to be written in
  // place; null outside the room.
  virtual zephrin::Item* slotRecord(uint8_t slot) {
    (void)slot;
    absent("CDlgItem", "GetInvItem");
    return nullptr;
  }
  // The first empty slot; 255 when the inventory is full.
  virtual uint8_t firstFreeSlot() {
    absent("CDlgItem", "findEmptySlot");
    return 255;
  }
  // The first slot after `after` (-1 to start) whose item's function flags
  // share a bit with `functions` and whose lock value (bytes 20-23) is not
  // 0; -1 when there is none.
  virtual int32_t nextSlotByFunctions(uint32_t functions, int32_t after) {
    (void)functions, (void)after;
    absent("CDlgItem", "findNextItemByFuncFlags");
    return -1;
  }
  // Unlocks a slot and redraws its cell when it is on the shown page.
  virtual void unlockSlotCell(uint8_t slot) {
    (void)slot;
    absent("CDlgItem", "updateCell");
  }
  // Whether the inventory is shown (false while no inventory answers).
  virtual bool inventoryShown() {
    absent("CDlgItem", "isShow");
    return false;
  }
  // Shows the inventory.
  virtual void showInventory() { absent("CDlgItem", "show"); }
  // Shows the inventory in front when hidden, hides it when shown.
  virtual void toggleInventory() { absent("CDlgItem", "toggle"); }
  // Runs the inventory's bar of the user's enchanting.
  virtual void startEnchantProgress() { absent("CDlgItem", "startEnchantProgress"); }
};

}  // namespace cvgame::world
