#pragma once
// The home keys: items of the inventory whose item-table function flags
// mark them as chief keys (16), sub keys (32) or title deeds (64). Their
// records hold the home's address (bytes 17-18), zone (byte 19) and lock
// value (bytes 20-23); a key of lock 0 opens nothing and is not listed.
// HomeKeys keeps the three lists the scripts read, answers a key's zone and
// sends the key requests after their local checks. The inventory, the item
// table, the hints, the tooltip and the connection are reached through
// HomeKeyServices; an empty service answers neutrally (nothing there, 0,
// 255 for no free slot, nothing sent) with one Info line per service and
// run. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/data/absent_part_notes.h"
#include "client/game/home/home_config.h"
#include "zephrin/item.h"

namespace cvgame::home {

inline constexpr uint32_t kChiefKeyFunction = 16;
inline constexpr uint32_t kSubKeyFunction = 32;
inline constexpr uint32_t kTitleDeedFunction = 64;
// The most inventory slots any inventory has; slots at or above are
// outside whatever room the inventory reports.
inline constexpr int32_t kInventorySlotLimit = 150;
inline constexpr uint8_t kNoSlot = 255;
inline constexpr int32_t kNoZone = 255;
// Zones from this one up pay with the apartment item, those below with the
// dorm item.
inline constexpr int32_t kFirstApartmentZone = 100;
inline constexpr int32_t kMostRentalWeeks = 10;

// The key fields of an item record.
uint16_t KeyAddress(const zephrin::Item& item);
uint8_t KeyZone(const zephrin::Item& item);
uint32_t KeyLock(const zephrin::Item& item);
void SetKeyLock(zephrin::Item& item, uint32_t lock);
// The home a key opens: zone * 65536 + address.
uint32_t KeyHome(const zephrin::Item& item);

// One listed key (the script class "HomeKey"): its inventory slot and its
// description text.
struct HomeKeyInfo {
  int32_t nPos = 0;
  std::string nStr;
  bool operator==(const HomeKeyInfo&) const = default;
};

struct HomeKeyServices {
  // The inventory: its room, the record of a slot (null when empty), the
  // first slot from start on whose item shares a function flag with
  // functions and has a lock value other than 0 (-1 when none), the first
  // free slot (255 when full), the count of an item id, and a slot's key
  // lock written.
  std::function<int32_t()> inventoryRoom;
  std::function<const zephrin::Item*(uint8_t slot)> slotItem;
  std::function<int32_t(uint32_t functions, int32_t start)> nextKeySlot;
  std::function<uint8_t()> firstFreeSlot;
  std::function<uint32_t(uint32_t itemId)> itemCount;
  std::function<void(uint8_t slot, uint32_t lock)> setKeyLock;
  // The item table's function flags of an item id (0 for none).
  std::function<uint32_t(uint32_t itemId)> itemFunctions;
  // A string-table hint by key, the item tooltip marked for rebuilding,
  // and a request sent with the world relay.
  std::function<void(const char* key)> showHint;
  std::function<void()> rebuildTooltip;
  std::function<void(const uint8_t* bytes, uint32_t length)> send;
};

class HomeKeys {
 public:
  // The configuration (its four key ids) must outlive the keys.
  explicit HomeKeys(const HomeConfig& config, HomeKeyServices services = {});

  void setServices(HomeKeyServices services) { services_ = std::move(services); }

  // Refills the list of a flag (16, 32 or 64; any other does nothing) with
  // the keys of a live lock in slot order, of the zone only unless -1.
  void freshKeyList(uint32_t flag, int32_t zone);
  // The lists of the flags 16, 32 and 64 ("chiefkeys", "subkeys",
  // "titlekeys"); the list of any other flag is empty.
  const std::vector<HomeKeyInfo>& keyList(uint32_t flag) const;
  // The zone byte of the key in a slot; 255 outside the inventory, for an
  // empty slot, or for an item that is none of the four key ids.
  int32_t getKeyZone(int32_t slot) const;
  // The description text of a key: empty.
  static std::string getKeyName(int32_t zone, int32_t address);

  // 923 when the inventory has a free slot, else the hint
  // "STRING_ITEM_FULL".
  void copyKey(uint8_t slot);
  // 899 for a slot of the inventory holding a chief key.
  void changeLock(int32_t slot);
  // 894 for weeks 1-10 and a slot of the inventory holding a chief or sub
  // key when the inventory holds at least weeks of the zone's pay item:
  // 1 when sent, else 0.
  int32_t payRental(int32_t slot, int32_t weeks);
  // 941 when both slots lie in the inventory.
  void useVipOnKey(int32_t vipSlot, int32_t keySlot);
  // The server's key message: with flag 0 and a slot of the inventory
  // other than 255 the key there gets lock 0; the tooltip is rebuilt in
  // any case.
  void onKeyFunction(uint8_t flag, uint8_t slot);

 private:
  bool insideInventory(int32_t slot) const;
  const zephrin::Item* item(int32_t slot) const;
  uint32_t functions(uint32_t itemId) const;
  void send(const std::vector<uint8_t>& bytes);
  void absent(const char* service) const { notes_.note(service, service); }

  const HomeConfig& config_;
  HomeKeyServices services_;
  std::vector<HomeKeyInfo> chiefKeys_, subKeys_, titleKeys_;
  mutable cvdata::AbsentPartNotes notes_{"HomeKeyServices"};
};

}  // namespace cvgame::home
