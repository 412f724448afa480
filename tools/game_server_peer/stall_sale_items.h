#pragma once
// What the stand-in's Stall goods and Sale scripts and the sample share:
// the other role's stall (its title, advertisement, stall byte and the two
// goods it offers, one a stack), the inventory slots the user's purchases
// from it fill, and the two offers the other role puts into its sale
// packet. The item kinds are the sample item table's (inventory_items.h).
#include <cstdint>

#include "inventory_items.h"

namespace orvix::testpeer {

// The other role's stall: the title it opens under (500), the
// advertisement and the stall byte of its contents (504).
inline constexpr const char* kStallScriptTitle = "Road Stall";
inline constexpr const char* kStallScriptAd = "Fresh goods";
inline constexpr uint8_t kStallScriptByte = 7;

// One goods of a stall or a sale packet: its kind, count, price and the
// place it stands in (the stall's position or the packet's place).
struct ScriptGoods {
  InventoryItemType type;
  uint16_t count;
  uint32_t price;
  uint8_t place;
};
// The stall's goods: a stack of 5 potions at position 0 and a helm at
// position 2, both below the sample's money.
inline constexpr ScriptGoods kStallScriptGoods[] = {{kPotionType, 5, 150, 0},
                                                    {kHelmType, 1, 900, 2}};
// The user's purchases go to these inventory slots in turn: the sample
// inventory's empty ones.
inline constexpr uint8_t kStallBoughtSlots[] = {3, 5, 6};

// The other role's sale packet: a sword at place 0 and an old sword at
// place 1 (both weapons: the sale list's first category), from its
// inventory slots 2 and 3.
inline constexpr ScriptGoods kSaleScriptOffers[] = {{kSwordType, 1, 300, 0},
                                                    {kOldSwordType, 1, 90, 1}};
inline constexpr uint8_t kSaleScriptSourceSlots[] = {2, 3};

}  // namespace orvix::testpeer
