/*
 * Reads and writes values at fixed byte offsets inside an item record, clears the record, and maps
 * item type bits to equipment positions. The accessors all go through readAt and writeAt, which
 * copy bytes and don't check that the offset lies within the record.
 */
#include <cstring>

#include "zephrin/item.h"

namespace zephrin {
namespace {

// memcpy is needed because an offset in a packed record may be misaligned for T, and reading
// through a cast pointer would be undefined.
template <class T>
T readAt(const Item& item, size_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&item) + offset, sizeof value);
  return value;
}

template <class T>
void writeAt(Item& item, size_t offset, T value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&item) + offset, &value, sizeof value);
}

}  // namespace

// Zeroing raw bytes is valid as long as Item has no virtual functions and no members that own
// resources.
void Item::clear() { std::memset(static_cast<void*>(this), 0, sizeof(Item)); }

uint16_t Item::skillId() const { return readAt<uint16_t>(*this, kItemSkillIdAt); }
void Item::setSkillId(uint16_t value) { writeAt(*this, kItemSkillIdAt, value); }
uint32_t Item::numberOfUses() const { return readAt<uint32_t>(*this, kItemUsesAt); }
void Item::setNumberOfUses(uint32_t value) { writeAt(*this, kItemUsesAt, value); }
uint16_t Item::mapId() const { return readAt<uint16_t>(*this, kItemMapIdAt); }
void Item::setMapId(uint16_t value) { writeAt(*this, kItemMapIdAt, value); }
float Item::x() const { return readAt<float>(*this, kItemXAt); }
void Item::setX(float value) { writeAt(*this, kItemXAt, value); }
float Item::y() const { return readAt<float>(*this, kItemYAt); }
void Item::setY(float value) { writeAt(*this, kItemYAt, value); }
float Item::z() const { return readAt<float>(*this, kItemZAt); }
void Item::setZ(float value) { writeAt(*this, kItemZAt, value); }

// The first matching row wins, so order matters for items with several bits: 0x201 gives 0, not 7.
// Without a match the result is -1.
int8_t getEquipSlot(uint32_t typeBits) {
  static constexpr struct {
    uint32_t bit;
    int8_t slot;
  } kSlots[] = {{0x20000000, 12}, {0x1, 0},    {0x2, 1},  {0x4, 2},   {0x8, 3},
                {0x10, 6},        {0x20, 4},   {0x40, 5}, {0x200, 7}, {0x400, 8},
                {0x800, 11},      {0x100, 10}, {0x80, 9}};
  for (const auto& row : kSlots)
    if ((typeBits & row.bit) != 0) return row.slot;
  return -1;
}

// Each page spans 14 indices: slot 3 on page 2 gives 3 + 28 = 31.
int32_t getEquipIndex(int32_t slot, int32_t page) {
  return static_cast<int32_t>(static_cast<uint32_t>(slot) + 14u * static_cast<uint32_t>(page));
}

}  // namespace zephrin
