#pragma once
// The client functions of the item table for the scripts: item records
// (also in their client forms "ItemInfoClient" and "ItemSetClient", whose
// classes the item-set registration makes) and their kind tests, the
// rarity colours and display names, the condition, money, number, time,
// race, sex and job texts, the item tooltips (buying and selling ones too)
// written into a "GUIPrompt", the title names and tables, the mail rates,
// the home item ids and the item and pet information requests. The text
// functions answer from one buffer each, copied into the script at return.
#include <cstdint>
#include <functional>
#include <luabind/scope.hpp>
#include <string>
#include <vector>

namespace zephrin {
struct Item;
}

namespace cvbind {

// The home item ids: the dormitory payment item and the apartment item.
struct HomeItemIds {
  int32_t dormPay = 16281;
  int32_t apartment = 16282;
};
HomeItemIds& homeItemIds();

// Requests 1138 (an item's information) and 196 (a pet's): 11 bytes, u16
// id, u32 a, u8 b, u32 c, little-endian, through the message sink.
inline constexpr uint16_t kItemInfoRequest = 1138;
inline constexpr uint16_t kPetInfoRequest = 196;
bool sendInfoRequest(uint16_t id, int32_t a, int32_t b, int32_t c);

// What the inventory, equipment, item information, manufacture and home
// features answer the item functions. Until a feature fills its answer the
// answer is neutral (0, false, null, nothing done), with one Info line per
// answer and run.
struct ItemScriptPoints {
  // The inventory: counts of an item id (stacks summed), with a condition
  // on the items' extra data (kind 1 rarity, kind 0 quality, other kinds
  // all), the room, the slots' records and locks, and the drop operation.
  std::function<int32_t(uint32_t id)> getItemCount;
  std::function<int32_t(uint32_t id, int32_t kind, int32_t value)> getConditionItemCount;
  std::function<int32_t()> getInvRoomCount;
  std::function<zephrin::Item*(uint8_t slot)> getInvItem;
  std::function<bool(uint8_t slot)> isInvItemLocked;
  std::function<void(uint8_t slot, bool locked)> setInvItemIsLock;
  std::function<void(uint8_t slot)> dropItem;
  // The equipment dialog: a worn item of that id and rarity test, the
  // title selection, and the refresh of the player's HP and MP.
  std::function<bool(uint32_t id, int32_t a, int32_t b)> findEquipRareLevel;
  std::function<void(int32_t titleId)> selectTitle;
  std::function<void(int32_t argument)> refreshUserHPMP;
  // The inventory's price text of the two values ("PRICE_INFO_GOLD",
  // "PRICE_INFO_TOKEN").
  std::function<std::string(int32_t a, int32_t b)> makePriceString;
  // The equipment dialog adds the item worn in the place of the id (slot
  // -1: its own place) to the tooltip being built.
  std::function<void(uint32_t id, int32_t slot)> compareEquip;
  // The composite box: the quality-upgrade match test of an equipment and
  // a material slot, and the check of a mode with two slots and a value
  // (each shows its own refusal hints).
  std::function<bool(int32_t flag, int32_t equipSlot, int32_t materialSlot)> checkEquipMatch;
  std::function<bool(int32_t mode, int32_t first, int32_t second, int32_t value)> modeCheck;
  // The item information dialog shows the item.
  std::function<void(zephrin::Item* item)> showItemInfo;
  // The manufacture dialog: switch to a profession, and bring it to the
  // front while it is shown.
  std::function<void(int32_t profession, int32_t subType)> setManufactureProfession;
  std::function<void()> bringManufactureToFront;
  // The manufacture dialog shows the recipe (type << 16 | id) of the
  // recipe type, going back to its first page when the type changes.
  std::function<void(int32_t recipeKey, int32_t type)> showManufacture;
  // The home state's home id.
  std::function<int32_t()> homeId;
  // Starts a program by its argument list, never through a shell, and
  // reaps it; the recharge page is opened with {"xdg-open", address}.
  std::function<bool(const std::vector<std::string>& argv)> startProcess;
  // The item mall opens its recharge page ("requestMallRecharge"); while
  // empty the string table's "MALL_RECHARGE_URL" is opened instead.
  std::function<void()> openMallRecharge;
  // The mail writing dialog keeps the scripts' sending rates
  // ("SetRateOfSendingItem", "SetRateOfSendingPet") and their limits; a
  // value that is no whole number reaches it as 0, which it refuses.
  std::function<void(int32_t rate)> setMailItemRate;
  std::function<void(int32_t rate)> setMailPetRate;
};
ItemScriptPoints& itemScriptPoints();

// The inventory as the points give it, with their neutral answers: the
// room, the record of a slot below 150 and below the room (null otherwise)
// and a slot's lock.
int32_t inventoryRoom();
zephrin::Item* inventorySlot(uint8_t slot);
bool inventorySlotLocked(uint8_t slot);
void setInventorySlotLocked(uint8_t slot, bool locked);

luabind::scope itemFunctions();

// The script class "CDlgManufacture" until the dialog itself is built: its
// "show" goes to the manufacture point.
struct ManufactureDialogScript {};
luabind::scope manufactureDialogScope();

// The gold cost of a composite operation on the inventory item in a slot:
// formula 18 for modes 0 and 11 (level, rarity, next level id), 20 for
// mode 1 (holes) and 22 for mode 2 (gems), with 1 + the holes made or
// filled as the count; 0 for an empty slot or another mode. A cost that is
// no finite number is 0; others are truncated and held to 32 bits.
int32_t calcCompositeGold(int32_t slot, int32_t mode);
// A formula's cost as that price: 0 when it is no finite number, else
// truncated and held to 32 bits.
int32_t compositeGoldOf(double cost);

// Adds the functions to the second group of the client functions, once.
bool installItemFunctions();

}  // namespace cvbind
