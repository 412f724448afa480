// The rules of where a piece of equipment may go.
#include <array>

#include "client/data/item_db.h"
#include "equip_rules.h"
#include "zephrin/item.h"
#include "zephrin/item_info.h"
#include "zephrin/item_info_script.h"

namespace client::dialogs::equip_rules {

namespace {
// Decides which position suits an item, working from the item type's bits and the kinds already
// worn. The table is indexed by position, so its order must match that of the cells: position 4
// gives 0x20. The last two positions share kHolyBit, so the bit alone cannot tell them apart and
// holyPosition chooses by kind.
constexpr std::array<uint32_t, 14> kPositionBits = {
    0x1, 0x2, 0x4, 0x8, 0x20, 0x40, 0x10, 0x200, 0x400, 0x80, 0x100, 0x800, kHolyBit, kHolyBit,
};
}  // namespace

// The id must be one that the item table holds, as the result is a reference.
const zephrin::ItemInfoClient& typeOf(uint32_t itemId) {
  return *cvdata::ItemDBClient::instance().getItemInfo(itemId);
}

bool isEquipment(uint32_t typeBits) { return (typeBits & kEquipmentBits) != 0; }

uint32_t positionBit(uint32_t position) {
  return position < kPositionBits.size() ? kPositionBits[position] : 0;
}

int32_t naturalPosition(uint32_t typeBits) { return zephrin::getEquipSlot(typeBits); }

// One bit outside the one-handed kinds is enough; a weapon type of 0 gives false.
bool isTwoHanded(const zephrin::ItemInfoBase& type) {
  return (zephrin::getItemWeaponType(type) & ~kOneHandedKinds) != 0;
}

uint32_t holyKind(const zephrin::ItemInfoBase& type) { return zephrin::getItemHolyType(type); }

// A kind of 0 means an empty position. The same kind is replaced where it sits, then a free
// position is taken, and with both held by other kinds the first gives way. For kind 2: worn 0 and
// 2 gives the second, 1 and 0 the second, 1 and 3 the first.
uint8_t holyPosition(uint32_t kind, uint32_t kindAtFirst, uint32_t kindAtSecond) {
  if (kindAtFirst == 0) return kindAtSecond == kind ? kSecondHolyPosition : kFirstHolyPosition;
  if (kindAtFirst == kind) return kFirstHolyPosition;
  if (kindAtSecond == 0) return kSecondHolyPosition;
  return kFirstHolyPosition;
}

}  // namespace client::dialogs::equip_rules
