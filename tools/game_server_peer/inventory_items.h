#pragma once
// The items the stand-in gives the user after its first map-loaded
// request: the equipment list (303) with a sword at the weapon position and
// a helm at the helm position, the inventory (305) with a stack of potions,
// a second sword (an old one, of its own type and colour, so that a swap
// shows), a timed item and a loudspeaker, and the money (357); and the hat
// that the stall script's role wears at the head position. The item types
// are the sample item table's, so that the client finds each one (the
// sample writer shares these values).
#include <cstdint>
#include <vector>

#include "client/game/messages/login_messages.h"
#include "zephrin/item.h"

namespace orvix::testpeer {

// One item type of the sample table: its id, its 32-bit type word (the
// kind the inventory reads from it) and its maximum (stack or endurance).
struct InventoryItemType {
  uint32_t id;
  const char* name;
  uint32_t typeWord;
  uint16_t maximum;
};
inline constexpr InventoryItemType kSwordType{1001, "Sword", 0x200, 100};         // weapon
inline constexpr InventoryItemType kHelmType{1002, "Helm", 0x1, 60};              // helm
inline constexpr InventoryItemType kPotionType{1003, "Potion", 0x1000, 20};       // stackable
inline constexpr InventoryItemType kTimedType{1004, "Hourglass", 0x10000, 1};     // usable
inline constexpr InventoryItemType kOldSwordType{1005, "Old Sword", 0x200, 100};  // weapon
inline constexpr InventoryItemType kHatType{1006, "Hat", 0x1, 60};                // helm
inline constexpr InventoryItemType kBugleType{1007, "Loudspeaker", 0x10000, 1};   // usable
// The loudspeaker's item function, whose use opens the loudspeaker dialog.
inline constexpr uint16_t kBugleFunction = 146;
// The bank's stack (bank_script.cpp) and the sample's container kind: a
// basket that keeps up to kBasketRoom pieces of a kind whose first
// function is kBasketFunction, as the fish's is.
inline constexpr InventoryItemType kFishType{1008, "Fish", 0x1000, 99};             // stackable
inline constexpr InventoryItemType kBasketType{1009, "Fish Basket", 0x2000000, 1};  // container
inline constexpr uint16_t kBasketFunction = 7;
inline constexpr uint16_t kBasketRoom = 50;
// The hat's look, which the sample's figure shows as a cap on its head.
inline constexpr uint16_t kHatLook = 100;

// Where they go: equipment positions, inventory slots (the loudspeaker at
// the first row's end, so that slot 3 stays the first empty one), the
// stack's count.
inline constexpr uint8_t kSwordPosition = 7, kHelmPosition = 0;
inline constexpr uint8_t kPotionSlot = 0, kSecondSwordSlot = 1, kTimedSlot = 2, kBugleSlot = 4;
inline constexpr uint16_t kPotionCount = 5;
// The potion stack's unique id, by which the action bar's list names it.
inline constexpr uint32_t kPotionUid = 3001;
// The timed item's expiry: a day after the server time the role list gives.
inline constexpr uint32_t kRoleListServerTime = 1000000;
inline constexpr int32_t kTimedItemExpiry = kRoleListServerTime + 86400;
inline constexpr int32_t kSampleMoney = 12345;

// The three messages, in the order they are sent; with brokenSword the
// worn sword's endurance is 0 (the Shop script's user, who has it
// repaired).
std::vector<cvgame::msg::Bytes> SampleInventoryMessages(bool brokenSword = false);
// The record the inventory (305) gives a slot; an empty one (id 0) for a
// slot it leaves free.
zephrin::Item SampleInventoryRecord(uint8_t slot);

}  // namespace orvix::testpeer
