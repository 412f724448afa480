#pragma once
// The messages of equipment and items: the shown equipment set, equipping
// and unequipping, a player's whole equipment, the bank's list and moves,
// another player's pet offer with its answer, a used item's effect, and
// the gem removal's request.
// Shared by the client and the game-server stand-in, like the login road's
// (login_messages.h). Item records stay in their compact bytes here; the
// game object decodes them.
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum ItemMessageId : uint16_t {
  kItemBank = 308,
  kEquipChange = 340,
  kItemEquip = 341,
  kItemUnequip = 342,
  kItemDeposit = 349,
  kItemWithdraw = 350,
  kItemGivePet = 355,
  kGivePetAnswer = 356,
  kEquipData = 1264,
  kUseItemEffect = 1266,
};

// The gem removal's request.
enum GemRemoveMessageId : uint16_t {
  kGemRemoveRequest = 496,
};

// A player shows another equipment set (at least 11 bytes).
struct EquipChange {
  CVGAME_MESSAGE_HEAD(kEquipChange, "GMA2C_EQUIP_CHANGE", false)
  Mpid player;
  uint8_t set = 0;
};

// A player puts on an item: the inventory slot it comes from and its
// compact record (at least 14 + the record's length).
struct ItemEquip {
  CVGAME_MESSAGE_HEAD(kItemEquip, "GMA2C_ITEM_EQUIP", false)
  Mpid player;
  uint8_t inventorySlot = 0;
  uint8_t unread = 0;
  Bytes record;
};

// A player takes off the item at an equipment position into an inventory
// slot (at least 12 bytes).
struct ItemUnequip {
  CVGAME_MESSAGE_HEAD(kItemUnequip, "GMA2C_ITEM_UNEQUIP", false)
  Mpid player;
  uint8_t position = 0;
  uint8_t inventorySlot = 0;
};

// A player's equipment: compact records back to back (at least 12 + their
// length).
struct EquipData {
  CVGAME_MESSAGE_HEAD(kEquipData, "GMA2C_EQUIP_DATA", false)
  Mpid player;
  Bytes records;
};

// The bank's list: the record count, then compact records up to the
// message's end (at least 4 bytes).
struct ItemBank {
  CVGAME_MESSAGE_HEAD(kItemBank, "GMA2C_ITEM_BANK", false)
  uint16_t count = 0;
  Bytes records;
};

// An item goes into the bank (at least 8 bytes).
struct ItemDeposit {
  CVGAME_MESSAGE_HEAD(kItemDeposit, "GMA2C_ITEM_DEPOSIT", false)
  uint8_t inventorySlot = 0;
  uint8_t bankSlot = 0;
  uint32_t count = 0;
};

// An item comes out of the bank (at least 4 bytes).
struct ItemWithdraw {
  CVGAME_MESSAGE_HEAD(kItemWithdraw, "GMA2C_ITEM_WITHDRAW", false)
  uint8_t bankSlot = 0;
  uint8_t inventorySlot = 0;
};

// Another player offers the user a pet (at least 10 bytes).
struct ItemGivePet {
  CVGAME_MESSAGE_HEAD(kItemGivePet, "GMA2C_ITEM_GIVEPET", false)
  Mpid giver;
};

// The user's answer to a pet offer: 1 accepts, 0 refuses (exactly 11).
struct GivePetAnswer {
  CVGAME_MESSAGE_HEAD(kGivePetAnswer, "GMC2A_ITEM_GIVEPET_ANSWER", true)
  uint8_t answer = 0;
  Mpid giver;
};

// The visible effect of an item a player used (exactly 14 bytes).
struct UseItemEffect {
  CVGAME_MESSAGE_HEAD(kUseItemEffect, "GMA2C_USE_ITEM_EFFECT", true)
  Mpid player;
  uint32_t itemId = 0;
};

// The user asks for the gem of a hole (0..3) of an inventory slot's
// equipment to come out with the activator of another slot: 8 bytes sent
// as zero, kept as they came, then the three slots (exactly 13 bytes).
struct GemRemoveRequest {
  CVGAME_MESSAGE_HEAD(kGemRemoveRequest, "GMC2A_GEM_REMOVE", true)
  uint8_t zero[8] = {};
  uint8_t equipmentSlot = 0;
  uint8_t hole = 0;
  uint8_t activatorSlot = 0;
};

// The gamble shop's purchase of a good: its index in the shop's list,
// from 0 in the order of "gamable.xml" (exactly 3 bytes).
enum GambleMessageId : uint16_t {
  kGambleBuyRequest = 480,
};
struct GambleBuyRequest {
  CVGAME_MESSAGE_HEAD(kGambleBuyRequest, "GMC2A_GAMBLE_BUY", true)
  uint8_t good = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeItems(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                   bool& known);

}  // namespace cvgame::msg
