#pragma once
// Where a piece of equipment may go: the type bit of each position, the
// natural position of a type word, the weapons that take both hands and
// the holy kinds. Shared by the requests, the messages and the panel of
// the equipment dialog.
#include <cstdint>

namespace zephrin {
struct ItemInfoBase;
struct ItemInfoClient;
}  // namespace zephrin

namespace client::dialogs::equip_rules {

// A type word with one of these bits is equipment.
inline constexpr uint32_t kEquipmentBits = 0x20000FFF;
inline constexpr uint32_t kWeaponBit = 0x200;
inline constexpr uint32_t kOffhandBit = 0x400;
inline constexpr uint32_t kHolyBit = 0x20000000;
// Repairable types: armour, weapons and the other worn kinds.
inline constexpr uint32_t kRepairableBits = 0x600FFF;
inline constexpr uint8_t kWeaponPosition = 7;
inline constexpr uint8_t kOffhandPosition = 8;
inline constexpr uint8_t kFirstHolyPosition = 12;
inline constexpr uint8_t kSecondHolyPosition = 13;
// A weapon kind with a bit above these takes both hands.
inline constexpr uint32_t kOneHandedKinds = 0x1FF;

// The type of an item id (the table's default record for an id it lacks).
const zephrin::ItemInfoClient& typeOf(uint32_t itemId);
bool isEquipment(uint32_t typeBits);
// The type bit that fits a position 0..13; 0 for any other.
uint32_t positionBit(uint32_t position);
// The first fitting position of a type word; -1 when none fits.
int32_t naturalPosition(uint32_t typeBits);
bool isTwoHanded(const zephrin::ItemInfoBase& type);
// The holy kind of a pure holy type; 0 for any other.
uint32_t holyKind(const zephrin::ItemInfoBase& type);
// Which of the two holy positions an item of the kind takes, given what
// they hold (kind 0: empty).
uint8_t holyPosition(uint32_t kind, uint32_t kindAtFirst, uint32_t kindAtSecond);

}  // namespace client::dialogs::equip_rules
