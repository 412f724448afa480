#pragma once
// The messages of the inventory and the equipment records: the lists, a new
// item, moves, counts, endurance, repair, money, signatures, enchantment,
// the equipment operations' results, teleport cards, item times, freezes
// and locks, fetch items and home keys, another player's shown equipment
// and the records got, repaired, enchanted and abandoned, the titles owned
// and worn, the extended data's refresh; and the client's inventory,
// item-use, enchant, equipment, title and player-flag requests; and the
// bank's moves, abandoned items and requests; the player trade's
// requests and its sides' changes; the gift request.
// Shared by the client and the game-server stand-in, like the login
// road's (login_messages.h). Item records stay in their compact bytes;
// `InventoryList::items` walks them. Bytes that the client does not read
// are kept, so that a record encodes to the bytes it was read from.
#include <cstdint>
#include <string>
#include <vector>

#include "client/game/messages/login_messages.h"
#include "client/game/messages/player_notice_messages.h"
#include "zephrin/item.h"

namespace cvgame::msg {

enum InventoryMessageId : uint16_t {
  kShopBuyRequest = 249,
  kShopSellRequest = 250,
  kShopRestoreRequest = 251,
  kEquipShow = 299,
  kItemEquipList = 303,
  kItemInventory = 305,
  kItemGet = 310,
  kEquipGet = 311,
  kItemMoveRequest = 312,
  kItemMove = 313,
  kItemDrop = 314,
  kItemUseRequest = 315,
  kItemUseTextRequest = 317,
  kItemSignInfo = 318,
  kItemCount = 319,
  kItemEndure = 320,
  kItemFixRequest = 321,
  kItemFix = 322,
  kEquipChangeRequest = 337,
  kItemEquipRequest = 338,
  kItemUnequipRequest = 339,
  kEquipFixRequest = 343,
  kEquipFix = 344,
  kBankMoveRequest = 345,
  kItemDepositRequest = 346,
  kItemWithdrawRequest = 347,
  kBankMove = 348,
  kItemGiveRequest = 351,
  kItemGold = 357,
  kTitleSelectRequest = 388,
  kTitleSelect = 389,
  kTitleDel = 390,
  kEnchantStartRequest = 403,
  kEnchantItemOk = 405,
  kEnchantEquipOk = 406,
  kTitleAdd = 430,
  kItemQuality = 489,
  kItemQualityFailed = 490,
  kItemHole = 491,
  kItemHoleFailed = 492,
  kItemGem = 493,
  kItemGemFailed = 494,
  kPrivityChange = 495,
  kGemRemove = 497,
  kSettingChoice = 592,
  kPlayerFlags = 593,
  kPlayerUpdateDataExt = 596,
  kGemRemoveFailed = 599,
  kBankAbandon = 636,
  kEquipAbandon = 637,
  kRecordTeleportPoint = 747,
  kRemoveFreeze = 757,
  kRemoveFreezeReply = 758,
  kHomeUnlockItem = 937,
  kItemSetHomeTime = 940,
  kItemTime = 1181,
  kItemFreeze = 1346,
  kItemLock = 1347,
  kCallBackMercenary = 1348,
  kFetchToItemRequest = 1387,
  kFetchToItem = 1388,
  kFetchToItemFailed = 1389,
};

// A list of compact item records after its u16 data length (at least 4
// bytes). The bytes are kept to the message's end; the records listed are
// those within both the data length and the bytes present.
struct InventoryList {
  uint16_t dataLength = 0;
  Bytes records;
  // The records' bytes: the smaller of the data length and the bytes kept.
  uint32_t listedBytes() const;
  // The listed records in order, up to the first that reads as nothing.
  std::vector<zephrin::Item> items() const;
  // A list of the records' compact forms, its data length theirs.
  static InventoryList of(const std::vector<zephrin::Item>& items);
};
// The user's 28 equipment records, each at its own `cSlot`.
struct ItemEquipList : InventoryList {
  CVGAME_MESSAGE_HEAD(kItemEquipList, "GMA2C_ITEM_EQUIPLIST", false)
};
// The whole inventory, each record at its own `cSlot`.
struct ItemInventory : InventoryList {
  CVGAME_MESSAGE_HEAD(kItemInventory, "GMA2C_ITEM_INVENTORY", false)
};

// A new item: the mode (3 is quiet) and its compact record (at least 5 +
// the record's length).
struct ItemGet {
  CVGAME_MESSAGE_HEAD(kItemGet, "GMA2C_ITEM_GET", false)
  uint8_t mode = 0;
  Bytes record;
};

// A move inside the inventory, asked for (exactly 6 bytes) and answered
// (at least 6); a count of 0 moves the whole record.
struct ItemMoveFields {
  uint8_t from = 0;
  uint8_t to = 0;
  uint16_t count = 0;
};
struct ItemMoveRequest : ItemMoveFields {
  CVGAME_MESSAGE_HEAD(kItemMoveRequest, "GMC2A_ITEM_MOVE", true)
};
struct ItemMove : ItemMoveFields {
  CVGAME_MESSAGE_HEAD(kItemMove, "GMA2C_ITEM_MOVE", false)
};

// A slot's signature text (exactly 34 bytes).
struct ItemSignInfo {
  CVGAME_MESSAGE_HEAD(kItemSignInfo, "GMA2C_ITEM_SIGN_INFO", true)
  uint8_t slot = 0;
  char signature[31] = {};
};

// A slot's new count for a reason (at least 6 bytes). A message of
// exactly 10 bytes also names the stored item of a container; its last
// two bytes are not read.
struct ItemCount {
  CVGAME_MESSAGE_HEAD(kItemCount, "GMA2C_ITEM_COUNT", false)
  static constexpr uint32_t kWithKey = 10;
  uint8_t reason = 0;
  uint8_t slot = 0;
  uint16_t count = 0;
  bool hasKey = false;
  uint16_t storedKey = 0;
  uint8_t keyUnread[2] = {};
};

// The endurance of an item of a character: location 1 the inventory, 0
// the equipment (at least 14 bytes).
struct ItemEndure {
  CVGAME_MESSAGE_HEAD(kItemEndure, "GMA2C_ITEM_ENDURE", false)
  uint8_t location = 0;
  uint8_t position = 0;
  uint16_t endurance = 0;
  Mpid player;
};

// A repaired slot's endurance and maximum (at least 7 bytes).
struct ItemFix {
  CVGAME_MESSAGE_HEAD(kItemFix, "GMA2C_ITEM_FIX", false)
  uint8_t slot = 0;
  uint16_t endurance = 0;
  uint16_t maximum = 0;
};

// The user's money (at least 6 bytes).
struct ItemGold {
  CVGAME_MESSAGE_HEAD(kItemGold, "GMA2C_ITEM_GOLD", false)
  int32_t money = 0;
};

// An enchanted slot (at least 3 bytes).
struct EnchantItemOk {
  CVGAME_MESSAGE_HEAD(kEnchantItemOk, "GMA2C_ENCHANT_ITEM_OK", false)
  uint8_t slot = 0;
};

// A slot's quality upgrade: its new item id and the property step, whose
// high bits name the added property byte and low two bits the gain (at
// least 16 bytes). A step of 16 or more names no byte of the record's four
// and is refused with an Error line.
struct ItemQuality {
  CVGAME_MESSAGE_HEAD(kItemQuality, "GMA2C_ITEM_QUALITY", false)
  static constexpr uint8_t kStepLimit = 16;
  Mpid player;
  uint8_t slot = 0;
  uint32_t itemId = 0;
  uint8_t step = 0;
  uint8_t propertyIndex() const { return static_cast<uint8_t>(step >> 2); }
  uint8_t propertyGain() const { return static_cast<uint8_t>(step & 3); }
};

// A failed quality upgrade or gem embedding: the endurance lost and the
// result (at least 14 bytes).
struct EquipOperationFailed {
  Mpid player;
  uint8_t slot = 0;
  uint16_t enduranceLoss = 0;
  uint8_t result = 0;
};
struct ItemQualityFailed : EquipOperationFailed {
  CVGAME_MESSAGE_HEAD(kItemQualityFailed, "GMA2C_ITEM_QUALITY_FAILED", false)
};
struct ItemGemFailed : EquipOperationFailed {
  CVGAME_MESSAGE_HEAD(kItemGemFailed, "GMA2C_ITEM_GEM_FAILED", false)
};

// A hole made in a slot's item (at least 11 bytes).
struct ItemHole {
  CVGAME_MESSAGE_HEAD(kItemHole, "GMA2C_ITEM_HOLE", false)
  Mpid player;
  uint8_t slot = 0;
};

// A failed hole: the result (at least 11 bytes).
struct ItemHoleFailed {
  CVGAME_MESSAGE_HEAD(kItemHoleFailed, "GMA2C_ITEM_HOLE_FAILED", false)
  Mpid player;
  uint8_t result = 0;
};

// A gem set into a hole of a slot's item (at least 14 bytes).
struct ItemGem {
  CVGAME_MESSAGE_HEAD(kItemGem, "GMA2C_ITEM_GEM", false)
  Mpid player;
  uint8_t slot = 0;
  uint8_t hole = 0;
  uint16_t gem = 0;
};

// An equipment record's new privity (at least 5 bytes).
struct PrivityChange {
  CVGAME_MESSAGE_HEAD(kPrivityChange, "GMA2C_PRIVITY_CHANGE", false)
  uint8_t index = 0;
  uint16_t privity = 0;
};

// A gem taken out of a hole of a slot's item (at least 12 bytes).
struct GemRemove {
  CVGAME_MESSAGE_HEAD(kGemRemove, "GMA2C_GEM_REMOVE", false)
  Mpid player;
  uint8_t slot = 0;
  uint8_t hole = 0;
};

// A failed gem removal (at least 10 bytes).
struct GemRemoveFailed {
  CVGAME_MESSAGE_HEAD(kGemRemoveFailed, "GMA2C_GEM_REMOVE_FAILED", false)
  Mpid player;
};

// The point a teleport card of a slot keeps: its item id, the map and the
// position (exactly 21 bytes).
struct RecordTeleportPoint {
  CVGAME_MESSAGE_HEAD(kRecordTeleportPoint, "GMA2C_RECORD_TELEPORT_POINT", true)
  uint8_t slot = 0;
  uint32_t itemId = 0;
  uint16_t mapId = 0;
  float position[3] = {};
};

// An unfrozen item's time: location 1 the inventory, 2 the bank, 0 the
// equipment (exactly 8 bytes).
struct RemoveFreezeReply {
  CVGAME_MESSAGE_HEAD(kRemoveFreezeReply, "GMA2C_REMOVEFREEZE_REPLY", true)
  uint8_t location = 0;
  uint8_t slot = 0;
  uint32_t time = 0;
};

// The bank's requests: a move inside it (exactly 4 bytes), a deposit of a
// count from an inventory slot into a bank slot (exactly 8) and a
// withdrawal from a bank slot into an inventory slot (exactly 4).
struct BankMoveRequest {
  CVGAME_MESSAGE_HEAD(kBankMoveRequest, "GMC2A_BANK_MOVE", true)
  uint8_t from = 0;
  uint8_t to = 0;
};
struct ItemDepositRequest {
  CVGAME_MESSAGE_HEAD(kItemDepositRequest, "GMC2A_ITEM_DEPOSIT", true)
  uint8_t inventorySlot = 0;
  uint8_t bankSlot = 0;
  uint32_t count = 0;
};
struct ItemWithdrawRequest {
  CVGAME_MESSAGE_HEAD(kItemWithdrawRequest, "GMC2A_ITEM_WITHDRAW", true)
  uint8_t bankSlot = 0;
  uint8_t inventorySlot = 0;
};
// The user gives a player an inventory slot's item (255: none) with a
// count, and gold (exactly 21 bytes: the fields end at byte 20, and the
// last byte, sent as zero, is kept as it came).
struct ItemGiveRequest {
  CVGAME_MESSAGE_HEAD(kItemGiveRequest, "GMC2A_ITEM_GIVE", true)
  static constexpr uint8_t kPlayerTarget = 0;
  static constexpr uint8_t kNoItem = 255;
  uint8_t targetKind = kPlayerTarget;
  Mpid target;
  uint8_t slot = kNoItem;
  uint32_t count = 0;
  uint32_t gold = 0;
  uint8_t tail = 0;
};
// The server's move inside the bank (at least 4 bytes) and a bank slot's
// item of an id thrown away (at least 7).
struct BankMove {
  CVGAME_MESSAGE_HEAD(kBankMove, "GMA2C_BANK_MOVE", false)
  uint8_t from = 0;
  uint8_t to = 0;
};
struct BankAbandon {
  CVGAME_MESSAGE_HEAD(kBankAbandon, "GMA2C_BANK_ABANDON", false)
  uint8_t slot = 0;
  uint32_t itemId = 0;
};

// A home key's slot is unlocked (exactly 3 bytes).
struct HomeUnlockItem {
  CVGAME_MESSAGE_HEAD(kHomeUnlockItem, "GMA2C_HOME_UNLOCKITEM", true)
  uint8_t slot = 0;
};

// A home key's time (exactly 7 bytes).
struct ItemSetHomeTime {
  CVGAME_MESSAGE_HEAD(kItemSetHomeTime, "GMA2C_ITEM_SET_HOME_TIME", true)
  uint8_t slot = 0;
  uint32_t time = 0;
};

// A slot's item time (at least 7 bytes).
struct ItemTime {
  CVGAME_MESSAGE_HEAD(kItemTime, "GMA2C_ITEM_TIME", false)
  uint8_t slot = 0;
  uint32_t time = 0;
};

// A slot's item time frozen (1) or running (0) (at least 4 bytes).
struct ItemFreeze {
  CVGAME_MESSAGE_HEAD(kItemFreeze, "GMA2C_ITEM_FREEZE", false)
  uint8_t slot = 0;
  uint8_t frozen = 0;
};

// A slot locked (1) or unlocked (0) by the server (at least 4 bytes).
struct ItemLock {
  CVGAME_MESSAGE_HEAD(kItemLock, "GMA2C_ITEM_LOCK", false)
  uint8_t slot = 0;
  uint8_t locked = 0;
};

// A fetch item's stored amount (at least 7 bytes).
struct FetchToItem {
  CVGAME_MESSAGE_HEAD(kFetchToItem, "GMA2C_FETCH_TO_ITEM", false)
  uint8_t slot = 0;
  uint32_t amount = 0;
};

// A fetch that failed (at least 2 bytes).
struct FetchToItemFailed {
  CVGAME_MESSAGE_HEAD(kFetchToItemFailed, "GMA2C_FETCH_TO_ITEM_FAILED", false)
};

// Another player's equipment at a position of the shown set: its compact
// record after a u16 length, no record for an emptied position (at least
// 13 + the record's length).
struct EquipShow {
  CVGAME_MESSAGE_HEAD(kEquipShow, "GMA2C_EQUIP_SHOW", false)
  Mpid player;
  uint8_t position = 0;
  Bytes record;
};

// An item that arrives in an equipment record: its compact record after a
// u16 length, the record's `cSlot` naming the index (at least 5 + the
// record's length). The byte after the id is not read.
struct EquipGet {
  CVGAME_MESSAGE_HEAD(kEquipGet, "GMA2C_EQUIP_GET", false)
  uint8_t unread = 0;
  Bytes record;
};

// A repaired equipment record's endurance and maximum, for the player of
// the MPID (at least 15 bytes).
struct EquipFix {
  CVGAME_MESSAGE_HEAD(kEquipFix, "GMA2C_EQUIP_FIX", false)
  uint8_t index = 0;
  uint16_t endurance = 0;
  uint16_t maximum = 0;
  Mpid player;
};

// An enchanted equipment record (at least 3 bytes).
struct EnchantEquipOk {
  CVGAME_MESSAGE_HEAD(kEnchantEquipOk, "GMA2C_ENCHANT_EQUIP_OK", false)
  uint8_t index = 0;
};

// An equipment record's item destroyed, when the record still holds that
// item id (at least 7 bytes).
struct EquipAbandon {
  CVGAME_MESSAGE_HEAD(kEquipAbandon, "GMA2C_EQUIP_ABANDON", false)
  uint8_t index = 0;
  uint32_t itemId = 0;
};

// The title worn by a player (the user or another), 255 for none (at
// least 11 bytes).
struct TitleSelect {
  CVGAME_MESSAGE_HEAD(kTitleSelect, "GMA2C_PLAYER_TITLESELECT", false)
  Mpid player;
  uint8_t title = 0;
};

// A title the user no longer owns (at least 3 bytes).
struct TitleDel {
  CVGAME_MESSAGE_HEAD(kTitleDel, "GMA2C_PLAYER_TITLEDEL", false)
  uint8_t title = 0;
};

// A title the user now owns (at least 3 bytes).
struct TitleAdd {
  CVGAME_MESSAGE_HEAD(kTitleAdd, "GMA2C_PLAYER_TITLEADD", false)
  uint8_t title = 0;
};

// The player's extended data changed: the HP and MP are shown again. Its
// bytes are not read, and kept.
struct PlayerUpdateDataExt {
  CVGAME_MESSAGE_HEAD(kPlayerUpdateDataExt, "GMA2C_PLAYER_UPDATE_DATA_EXT", false)
  Bytes rest;
};

// ---- client to server ----

// The user drops a slot's item (exactly 3 bytes).
struct ItemDrop {
  CVGAME_MESSAGE_HEAD(kItemDrop, "GMC2A_ITEM_DROP", true)
  uint8_t slot = 0;
};

// The user unfreezes the item of a location's slot (exactly 4 bytes).
struct RemoveFreeze {
  CVGAME_MESSAGE_HEAD(kRemoveFreeze, "GMC2A_REMOVEFREEZE", true)
  uint8_t location = 0;
  uint8_t slot = 0;
};

// The user calls back the mercenary of a slot's item (exactly 3 bytes).
struct CallBackMercenary {
  CVGAME_MESSAGE_HEAD(kCallBackMercenary, "GMC2A_CALLBACK_MERCENARY", true)
  uint8_t slot = 0;
};

// The user fills a slot's fetch item (exactly 3 bytes).
struct FetchToItemRequest {
  CVGAME_MESSAGE_HEAD(kFetchToItemRequest, "GMC2A_FETCH_TO_ITEM", true)
  uint8_t slot = 0;
};

// The user's 64-bit option word, low word first, and the settings' flag
// (exactly 11 bytes).
struct PlayerFlags {
  CVGAME_MESSAGE_HEAD(kPlayerFlags, "GMC2A_PLAYER_SETFLAGS", true)
  uint32_t low = 0;
  uint32_t high = 0;
  uint8_t argument = 0;
  uint64_t word() const { return low | static_cast<uint64_t>(high) << 32; }
  static PlayerFlags of(uint64_t word, uint8_t argument) {
    return {.low = static_cast<uint32_t>(word),
            .high = static_cast<uint32_t>(word >> 32),
            .argument = argument};
  }
};

// The user uses the item of a slot on a target: its kind (0 self, 1
// player, 2 NPC, 3 inventory item, 4 equipment, 5 pet, 7 another player's
// pet, 8 skill, 9 a clicked character, 10 mercenary), the target
// character's MPID (zeros without one) and the target's inventory slot,
// equipment index or pet index.
struct ItemUseFields {
  static constexpr uint8_t kNoTargetSlot = 127;
  uint8_t slot = 0;
  uint8_t targetKind = 0;
  Mpid target;
  uint8_t targetSlot = kNoTargetSlot;
};
// The use (exactly 13 bytes).
struct ItemUseRequest : ItemUseFields {
  CVGAME_MESSAGE_HEAD(kItemUseRequest, "GMC2A_ITEM_USE", true)
};
// The use of an item that takes a text, as signing does: up to 30 bytes
// and their zero in a 31-byte field (exactly 44 bytes).
struct ItemUseTextRequest : ItemUseFields {
  CVGAME_MESSAGE_HEAD(kItemUseTextRequest, "GMC2A_ITEM_USE_TEXT", true)
  char text[31] = {};
};

// The user starts enchanting: the id alone.
struct EnchantStartRequest {
  CVGAME_MESSAGE_HEAD(kEnchantStartRequest, "GMC2A_ENCHANT_START", true)
};

// The user shows equipment set 0 or 1 (exactly 3 bytes).
struct EquipChangeRequest {
  CVGAME_MESSAGE_HEAD(kEquipChangeRequest, "GMC2A_EQUIP_CHANGE", true)
  uint8_t set = 0;
};

// The user equips an inventory slot's item at a position 0 to 13 of the
// shown set (exactly 4 bytes).
struct ItemEquipRequest {
  CVGAME_MESSAGE_HEAD(kItemEquipRequest, "GMC2A_ITEM_EQUIP", true)
  uint8_t inventorySlot = 0;
  uint8_t position = 0;
};

// The user takes an item off into an inventory slot: from a position 0 to
// 13 of the shown set (exactly 4 bytes), or, absolute, from a record index
// 0 to 27, told by a last byte 1 (exactly 5 bytes). A fifth byte other
// than 1 makes the message bad.
struct ItemUnequipRequest {
  CVGAME_MESSAGE_HEAD(kItemUnequipRequest, "GMC2A_ITEM_UNEQUIP", true)
  static constexpr uint8_t kAbsoluteMark = 1;
  uint8_t from = 0;
  uint8_t to = 0;
  bool absolute = false;
};

// The user wears an owned title, or 255 to wear none (exactly 3 bytes).
struct TitleSelectRequest {
  CVGAME_MESSAGE_HEAD(kTitleSelectRequest, "GMC2A_PLAYER_TITLESELECT", true)
  static constexpr uint8_t kNoTitle = 255;
  uint8_t title = kNoTitle;
};

// The user's camera choice, 0 to 3 (exactly 3 bytes).
struct SettingChoice {
  CVGAME_MESSAGE_HEAD(kSettingChoice, "GMC2A_SETTING_CHOICE", true)
  uint8_t value = 0;
};

// One entry of a string-property record (GMA2C_PLAYER_PROPERTY_STRING):
// its type and its text, as a zero-terminated text of at most 124 bytes.
struct StringPropertyEntry {
  static constexpr uint32_t kTextRoom = 124;
  int8_t type = 0;
  std::string text;
  bool operator==(const StringPropertyEntry&) const = default;
};
// The entries of the record, its count byte first: each takes its bytes
// only from inside the record; the next entry follows its length byte's
// count of bytes, and an entry that ends past the record ends the list.
std::vector<StringPropertyEntry> stringPropertyEntries(const PlayerPropertyString& message);

// ---- the player trade ----
// The user's changes to the trade's offer and confirmations, and the
// server's echo of each side's (the owner's MPID names the side).
enum TradePlayerMessageId : uint16_t {
  kTradePlayerAddItemRequest = 175,
  kTradePlayerAddItem = 176,
  kTradePlayerRemoveItemRequest = 177,
  kTradePlayerRemoveItem = 178,
  kTradePlayerGoldRequest = 179,
  kTradePlayerGold = 180,
  kTradePlayerAddPetRequest = 181,
  kTradePlayerAddPet = 182,
  kTradePlayerRemovePetRequest = 183,
  kTradePlayerRemovePet = 184,
  kTradePlayerConfirmRequest = 185,
  kTradePlayerConfirm = 186,
  kTradePlayerConfirmGoodsRequest = 187,
  kTradePlayerConfirmGoods = 188,
  kTradePlayerCloseRequest = 190,
  kTradePlayerEnd = 191,
};

// The places of each side's offer.
inline constexpr uint32_t kTradeItemPlaces = 15;
inline constexpr uint32_t kTradePetPlaces = 3;

// An inventory slot offered at a trade slot (exactly 4 bytes).
struct TradePlayerAddItemRequest {
  CVGAME_MESSAGE_HEAD(kTradePlayerAddItemRequest, "GMC2A_TRADEPLAYER_ADDITEM", true)
  uint8_t inventorySlot = 0;
  uint8_t tradeSlot = 0;
};
// An item offered by a side: its inventory slot and trade slot, then its
// compact record after a u16 length, read only inside the message (at
// least 16 + the record's length).
struct TradePlayerAddItem {
  CVGAME_MESSAGE_HEAD(kTradePlayerAddItem, "GMA2C_TRADEPLAYER_ADDITEM", false)
  Mpid owner;
  uint8_t inventorySlot = 0;
  uint8_t tradeSlot = 0;
  Bytes record;
};
// A trade slot taken back (exactly 3 bytes).
struct TradePlayerRemoveItemRequest {
  CVGAME_MESSAGE_HEAD(kTradePlayerRemoveItemRequest, "GMC2A_TRADEPLAYER_REMOVEITEM", true)
  uint8_t tradeSlot = 0;
};
// A side's trade slot emptied, with the inventory slot it named (at least
// 12 bytes).
struct TradePlayerRemoveItem {
  CVGAME_MESSAGE_HEAD(kTradePlayerRemoveItem, "GMA2C_TRADEPLAYER_REMOVEITEM", false)
  Mpid owner;
  uint8_t tradeSlot = 0;
  uint8_t inventorySlot = 0;
};
// The money the user offers (exactly 6 bytes).
struct TradePlayerGoldRequest {
  CVGAME_MESSAGE_HEAD(kTradePlayerGoldRequest, "GMC2A_TRADEPLAYER_GOLD", true)
  uint32_t money = 0;
};
// The money a side offers (at least 14 bytes).
struct TradePlayerGold {
  CVGAME_MESSAGE_HEAD(kTradePlayerGold, "GMA2C_TRADEPLAYER_GOLD", false)
  Mpid owner;
  uint32_t money = 0;
};
// A pet of the user's list offered (exactly 3 bytes).
struct TradePlayerAddPetRequest {
  CVGAME_MESSAGE_HEAD(kTradePlayerAddPetRequest, "GMC2A_TRADEPLAYER_ADDPET", true)
  uint8_t petIndex = 0;
};
// A pet offered by a side: its index in the owner's list, the pet slot,
// the 110-byte pet record and the script-table stream to the message's
// end (at least 122 bytes).
struct TradePlayerAddPet {
  CVGAME_MESSAGE_HEAD(kTradePlayerAddPet, "GMA2C_TRADEPLAYER_ADDPET", false)
  static constexpr uint32_t kPetRecordSize = 110;
  Mpid owner;
  uint8_t petIndex = 0;
  uint8_t petSlot = 0;
  Bytes pet;
  Bytes stream;
};
// A pet slot taken back (exactly 3 bytes).
struct TradePlayerRemovePetRequest {
  CVGAME_MESSAGE_HEAD(kTradePlayerRemovePetRequest, "GMC2A_TRADEPLAYER_REMOVEPET", true)
  uint8_t petSlot = 0;
};
// A side's pet slot emptied (at least 11 bytes).
struct TradePlayerRemovePet {
  CVGAME_MESSAGE_HEAD(kTradePlayerRemovePet, "GMA2C_TRADEPLAYER_REMOVEPET", false)
  Mpid owner;
  uint8_t petSlot = 0;
};
// The user's final confirmation: the id alone.
struct TradePlayerConfirmRequest {
  CVGAME_MESSAGE_HEAD(kTradePlayerConfirmRequest, "GMC2A_TRADEPLAYER_CONFIRM", true)
};
// A side's final confirmation given (1) or withdrawn (0) (at least 11).
struct TradePlayerConfirm {
  CVGAME_MESSAGE_HEAD(kTradePlayerConfirm, "GMA2C_TRADEPLAYER_CONFIRM", false)
  Mpid owner;
  uint8_t confirmed = 0;
};
// The user's goods confirmation: withdrawn, the flag 0 alone (exactly 3
// bytes); given, the flag 1, a zero, the 15 inventory slots and the 3 pet
// indexes offered (255 empty), the money and a zero (exactly 27). A flag
// other than 0 or 1 makes the message bad.
struct TradePlayerConfirmGoodsRequest {
  CVGAME_MESSAGE_HEAD(kTradePlayerConfirmGoodsRequest, "GMC2A_TRADEPLAYER_CONFIRM_GOODS", true)
  uint8_t confirmed = 0;
  uint8_t itemSlots[kTradeItemPlaces] = {};
  uint8_t petSlots[kTradePetPlaces] = {};
  uint32_t money = 0;
};
// A side's goods confirmation given (1) or withdrawn (0) (at least 11).
struct TradePlayerConfirmGoods {
  CVGAME_MESSAGE_HEAD(kTradePlayerConfirmGoods, "GMA2C_TRADEPLAYER_CONFIRM_GOODS", false)
  Mpid owner;
  uint8_t confirmed = 0;
};
// The user closes the trade: the id alone.
struct TradePlayerCloseRequest {
  CVGAME_MESSAGE_HEAD(kTradePlayerCloseRequest, "GMC2A_TRADEPLAYER_CLOSE", true)
};
// The trade is over: no field is read, the bytes after the id are kept.
struct TradePlayerEnd {
  CVGAME_MESSAGE_HEAD(kTradePlayerEnd, "GMA2C_TRADEPLAYER_END", false)
  Bytes rest;
};

// The NPC shop's requests: a purchase of a count of the goods of an
// index in its list into an inventory slot (exactly 6 bytes), a sale of a
// count from a slot (exactly 5), the buy-back of the last sold item into a
// slot (exactly 3); and the repair at the shop of an inventory slot and of
// an equipment record (exactly 3 each).
struct ShopBuyRequest {
  CVGAME_MESSAGE_HEAD(kShopBuyRequest, "GMC2A_NPC_BUY", true)
  uint8_t goodsIndex = 0;
  uint8_t slot = 0;
  uint16_t count = 0;
};
struct ShopSellRequest {
  CVGAME_MESSAGE_HEAD(kShopSellRequest, "GMC2A_NPC_SELL", true)
  uint8_t slot = 0;
  uint16_t count = 0;
};
struct ShopRestoreRequest {
  CVGAME_MESSAGE_HEAD(kShopRestoreRequest, "GMC2A_NPC_RESTORE", true)
  uint8_t slot = 0;
};
struct ItemFixRequest {
  CVGAME_MESSAGE_HEAD(kItemFixRequest, "GMC2A_ITEM_FIX", true)
  uint8_t slot = 0;
};
struct EquipFixRequest {
  CVGAME_MESSAGE_HEAD(kEquipFixRequest, "GMC2A_EQUIP_FIX", true)
  uint8_t index = 0;
};

// ---- the stalls ----
// The user's own stall (open, close, a new advertisement), another
// player's stall looked at and bought from, and the server's answers.
// 500, 502 and 507 are the crafting family's (craft_messages.h).
enum StallMessageId : uint16_t {
  kStallStartRequest = 498,
  kStallCancelRequest = 501,
  kStallInfo = 504,
  kStallLeaveRequest = 505,
  kStallBuyRequest = 506,
  kStallAlreadySale = 508,
  kStallAdRenewRequest = 509,
  kStallOtherView = 970,
};

// The goods a stall holds, and the kinds of goods a purchase names.
inline constexpr uint32_t kStallItemPlaces = 20;
inline constexpr uint32_t kStallPetPlaces = 5;
inline constexpr uint8_t kStallGoodsItem = 11;
inline constexpr uint8_t kStallGoodsPet = 12;

// One goods entry of the own stall (6 bytes): price (0: the place is
// free), its own stall place, the inventory slot or pet slot.
struct StallGoodsEntry {
  uint32_t price = 0;
  uint8_t place = 0;
  uint8_t slot = 0;
  bool operator==(const StallGoodsEntry&) const = default;
};

// The stall opened under a title and an advertisement, each below 256
// bytes, with its priced item and pet entries (exactly 6 + the title, the
// advertisement and 6 bytes an entry).
struct StallStartRequest {
  CVGAME_MESSAGE_HEAD(kStallStartRequest, "GMC2A_STALL_START", true)
  Bytes title;
  Bytes ad;
  std::vector<StallGoodsEntry> items;
  std::vector<StallGoodsEntry> pets;
};
// The stall closed, and another player's stall left: the id alone.
struct StallCancelRequest {
  CVGAME_MESSAGE_HEAD(kStallCancelRequest, "GMC2A_STALL_CANCEL", true)
};
struct StallLeaveRequest {
  CVGAME_MESSAGE_HEAD(kStallLeaveRequest, "GMC2A_STALL_LEAVE", true)
};
// A new advertisement of fewer than 256 bytes (exactly 3 + its length).
struct StallAdRenewRequest {
  CVGAME_MESSAGE_HEAD(kStallAdRenewRequest, "GMC2A_STALL_ADRENEW", true)
  Bytes ad;
};
// A purchase from a vendor's stall: the stall byte of its contents, the
// goods' kind (11 item, 12 pet) and place (exactly 13 bytes).
struct StallBuyRequest {
  CVGAME_MESSAGE_HEAD(kStallBuyRequest, "GMC2A_STALL_BUY", true)
  Mpid vendor;
  uint8_t stallByte = 0;
  uint8_t kind = 0;
  uint8_t place = 0;
};

// A vendor's stall contents (at least 15 bytes): the stall byte, the
// advertisement, the item goods' bytes and the pet records. The stated
// lengths are kept as sent; the advertisement and the item bytes hold
// only what lies inside the message, and the pet bytes run to its end.
struct StallInfo {
  CVGAME_MESSAGE_HEAD(kStallInfo, "GMA2C_STALL_INFO", false)
  Mpid vendor;
  uint8_t stallByte = 0;
  uint8_t adLength = 0;
  uint16_t itemLength = 0;
  uint8_t petCount = 0;
  Bytes ad;
  Bytes items;
  Bytes pets;
};
// One item goods of a stall's contents: the record, its price and place.
struct StallItemGoods {
  zephrin::Item item{};
  uint32_t price = 0;
  uint8_t place = 0;
};
// One pet record of a stall's contents: its 115 bytes (the 110-byte pet
// record, the price at 110, the place at 114) and its script-table stream
// (a u32 length and that many bytes, the length word included).
struct StallPetGoods {
  static constexpr uint32_t kRecordSize = 115;
  static constexpr uint32_t kPetSize = 110;
  Bytes record;
  Bytes stream;
  uint32_t price() const;
  uint8_t place() const;
};
// The item goods in the order sent; the first that does not decode ends
// the list.
std::vector<StallItemGoods> stallInfoItems(const StallInfo& message);
// At most the stated count of pet records; a record or stream that runs
// past the message's end ends the list.
std::vector<StallPetGoods> stallInfoPets(const StallInfo& message);
// The item goods' bytes of a list (each entry's compact record, price and
// place) and a pet record with its stream, as a stall's contents carry
// them.
Bytes stallItemBytes(const std::vector<StallItemGoods>& goods);
Bytes stallPetBytes(const std::vector<StallPetGoods>& goods);

// Goods of a vendor's stall someone else bought first (at least 12 bytes).
struct StallAlreadySale {
  CVGAME_MESSAGE_HEAD(kStallAlreadySale, "GMA2C_STALL_ALREADY_SALE", false)
  Mpid vendor;
  uint8_t kind = 0;
  uint8_t place = 0;
};
// A player looks at the user's stall (at least 10 bytes).
struct StallOtherView {
  CVGAME_MESSAGE_HEAD(kStallOtherView, "GMA2C_STALL_OTHER_VIEW", false)
  Mpid viewer;
};

// ---- the consignment sale ----
// The user's sale packet of eight slots, its echoes, the offers of other
// players' packets, and the purchase of an offer.
enum SaleMessageId : uint16_t {
  kSaleList = 301,
  kSaleBuyRequest = 325,
  kSaleBuyAnswer = 330,
  kSaleSwap = 331,
  kSalePutRequest = 332,
  kSaleTakeBackRequest = 333,
  kSaleCount = 335,
  kSaleMove = 428,
};

// The places of a sale packet and the bytes of an item record in 325.
inline constexpr uint32_t kSalePlaces = 8;
inline constexpr uint32_t kSaleItemRecordSize = 73;

// The user's packet whole: a u16 byte count, then sale entries (compact
// record and u32 price) to the message's end, kept as they came: the
// packet reads the smaller of the count and the bytes kept (at least 4
// bytes).
struct SaleList {
  CVGAME_MESSAGE_HEAD(kSaleList, "GMA2C_ITEM_SALELIST", false)
  uint16_t dataLength = 0;
  Bytes entries;
};
// The purchase of a seller's offer: the seller's database id, the 73-byte
// item record (id, slot, count and maximum; the rest zeros) and the price
// (exactly 83 bytes).
struct SaleBuyRequest {
  CVGAME_MESSAGE_HEAD(kSaleBuyRequest, "GMC2A_SALE_BUY", true)
  uint32_t sellerId = 0;
  uint8_t item[kSaleItemRecordSize] = {};
  uint32_t price = 0;
};
// A purchase went through: the seller's database id and his slot (at
// least 7 bytes).
struct SaleBuyAnswer {
  CVGAME_MESSAGE_HEAD(kSaleBuyAnswer, "GMA2C_SALE_BUYANSWER", false)
  uint32_t sellerId = 0;
  uint8_t slot = 0;
};
// A seller's packet slot exchanged with his inventory (1) or equipment
// (0): four bytes not read, the seller's MPID, the source container and
// slot, then the sale entry to the message's end (at least 16 bytes).
struct SaleSwap {
  CVGAME_MESSAGE_HEAD(kSaleSwap, "GMA2C_SALE_SWAP", false)
  uint32_t unread = 0;
  Mpid seller;
  uint8_t container = 0;
  uint8_t sourceSlot = 0;
  Bytes entry;
};
// The user puts a container's slot (0 equipment, 1 inventory) into a
// packet place at a price (exactly 9 bytes).
struct SalePutRequest {
  CVGAME_MESSAGE_HEAD(kSalePutRequest, "GMC2A_SALE_PUT", true)
  uint32_t price = 0;
  uint8_t container = 0;
  uint8_t sourceSlot = 0;
  uint8_t place = 0;
};
// The user takes a packet place back (exactly 3 bytes).
struct SaleTakeBackRequest {
  CVGAME_MESSAGE_HEAD(kSaleTakeBackRequest, "GMC2A_SALE_TAKEBACK", true)
  uint8_t place = 0;
};
// The user's packet place emptied (at least 3 bytes).
struct SaleCount {
  CVGAME_MESSAGE_HEAD(kSaleCount, "GMA2C_SALE_COUNT", false)
  uint8_t place = 0;
};
// A seller moved a packet place to another: his MPID, four bytes not
// read, from and to (at least 16 bytes).
struct SaleMove {
  CVGAME_MESSAGE_HEAD(kSaleMove, "GMA2C_SALE_MOVE", false)
  Mpid seller;
  uint32_t unread = 0;
  uint8_t from = 0;
  uint8_t to = 0;
};

// The composite box's request: the mode, how many of its first two cells
// are filled, their slots (inventory slots for items, pet indices for
// pets; the second 0 when only one is filled), the extra item's slot (255
// for none) and, for a pet compound, the larger and the smaller monster
// id (exactly 15 bytes).
enum CompositeMessageId : uint16_t {
  kCompositeRequest = 488,
};
struct CompositeRequest {
  CVGAME_MESSAGE_HEAD(kCompositeRequest, "GMC2A_ITEM_COMPOSITE", true)
  uint8_t mode = 0;
  uint8_t filled = 0;
  uint8_t first = 0;
  uint8_t second = 0;
  uint8_t extra = 255;
  uint32_t largerMob = 0;
  uint32_t smallerMob = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeInventory(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                       bool& known);

}  // namespace cvgame::msg
