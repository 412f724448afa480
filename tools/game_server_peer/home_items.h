#pragma once
// What the stand-in's Home script and the sample's home data share: the
// user's home (its zone, address, name and map instance), the key item
// kinds of the sample's item table and homeconfig.xml, the pay items the
// rent takes (the client's default ids), the chief key and the pay items
// the user carries, and the rent the stand-in confirms.
#include <cstdint>

#include "inventory_items.h"

namespace orvix::testpeer {

// The user's home: zone 1 (a zone below the apartments, paid with the
// dorm item), address 7, in map instance 5 (the world entry's home id
// too while the script runs).
inline constexpr uint8_t kHomeZone = 1;
inline constexpr uint16_t kHomeAddress = 7;
inline constexpr const char* kHomeName = "Sample Home";
inline constexpr uint32_t kHomeMapInstance = 5;
// Where the world entry (the user record from its byte 19 on) carries the
// map instance the user stands in: the record's home id at its byte 383.
inline constexpr uint32_t kWorldEntryHomeIdOffset = 402;

// The key kinds of the item table, by their function flags (16 a chief
// key, 32 a sub key, 64 a title deed) and homeconfig.xml's four key ids:
// the chief and sub keys and their VIP kinds.
struct HomeKeyType {
  InventoryItemType type;
  uint32_t functionFlag;
};
inline constexpr HomeKeyType kChiefKeyType{{1201, "Chief Key", 0x10000, 1}, 16};
inline constexpr HomeKeyType kSubKeyType{{1202, "Spare Key", 0x10000, 1}, 32};
inline constexpr HomeKeyType kTitleDeedType{{1203, "Title Deed", 0x10000, 1}, 64};
inline constexpr HomeKeyType kVipChiefKeyType{{1204, "Gilded Chief Key", 0x10000, 1}, 16};
inline constexpr HomeKeyType kVipSubKeyType{{1205, "Gilded Spare Key", 0x10000, 1}, 32};
inline constexpr HomeKeyType kHomeKeyTypes[] = {kChiefKeyType, kSubKeyType, kTitleDeedType,
                                                kVipChiefKeyType, kVipSubKeyType};

// The rent's pay items: the dorm's (zones below 100) and the apartment's,
// at the ids the client takes when the scripts set none.
inline constexpr InventoryItemType kDormPayType{16281, "Dorm Rent Token", 0x1000, 99};
inline constexpr InventoryItemType kApartmentPayType{16282, "Apartment Rent Token", 0x1000, 99};

// The inventory the script sends (305): the chief key of the home with
// its lock, and a stack of dorm pay items, more than the weeks paid.
inline constexpr uint8_t kHomeKeySlot = 5;
inline constexpr uint32_t kHomeKeyLock = 99;
inline constexpr uint8_t kHomePaySlot = 6;
inline constexpr uint16_t kHomePayCount = 3;

// The home's item slot that holds a second sword (933), and the rent's
// weeks the stand-in confirms whatever was paid (893).
inline constexpr uint8_t kHomeSwordSlot = 0;
inline constexpr uint8_t kHomePaidWeeks = 2;

// The purchase another player made that the script's last message (1330)
// tells every player of: a home of the plain style (1) in zone 1.
inline constexpr const char* kHomeBuyerName = "Ash";
inline constexpr uint8_t kBoughtHomeZone = 1;
inline constexpr uint8_t kBoughtHomeStyle = 1;

}  // namespace orvix::testpeer
