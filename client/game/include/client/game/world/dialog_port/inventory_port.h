#pragma once
// The inventory's operations on the dialog port: its slots, locks and counts.
#include <cstdint>

#include "client/game/world/dialog_port/dialog_port_group.h"
#include "zephrin/item.h"

namespace cvgame::world {

// The calls of the inventory (CDlgItem) that carry texts or records.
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
};

}  // namespace cvgame::world
