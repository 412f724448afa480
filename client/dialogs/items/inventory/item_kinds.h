#pragma once
// The kinds of item types by their type word, and the fields of a record
// that the container kind keeps in the use block: the low 16 bits of the
// id of the item kept inside (record byte 19) and how many (byte 21).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zephrin/item.h"
#include "zephrin/item_info.h"

namespace client::dialogs {

inline constexpr uint32_t kEquipmentKinds = 0x20000FFF;

inline bool isStackableKind(const zephrin::ItemInfoBase& type) {
  return (type.nType & zephrin::ItemInfoBase::kStackable) != 0;
}
inline bool isChargedKind(const zephrin::ItemInfoBase& type) {
  return (type.nType & zephrin::ItemInfoBase::kStacksByUses) != 0;
}
inline bool isContainerKind(const zephrin::ItemInfoBase& type) {
  return (type.nType & zephrin::ItemInfoBase::kContainer) != 0;
}
inline bool isEquipmentKind(const zephrin::ItemInfoBase& type) {
  return (type.nType & kEquipmentKinds) != 0;
}

// A little-endian field of the record at a byte offset.
template <class T>
T fieldAt(const zephrin::Item& item, size_t offset) {
  T value{};
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&item) + offset, sizeof value);
  return value;
}
template <class T>
void setFieldAt(zephrin::Item& item, size_t offset, T value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&item) + offset, &value, sizeof value);
}

inline constexpr size_t kStoredKeyAt = 19;
inline constexpr size_t kStoredCountAt = 21;
inline uint16_t storedKey(const zephrin::Item& item) {
  return fieldAt<uint16_t>(item, kStoredKeyAt);
}
inline void setStoredKey(zephrin::Item& item, uint16_t key) { setFieldAt(item, kStoredKeyAt, key); }
inline uint16_t storedCount(const zephrin::Item& item) {
  return fieldAt<uint16_t>(item, kStoredCountAt);
}
inline void setStoredCount(zephrin::Item& item, uint16_t count) {
  setFieldAt(item, kStoredCountAt, count);
}
// A container record that holds something.
inline bool holdsContent(const zephrin::Item& item) {
  return storedKey(item) != 0 && storedCount(item) != 0;
}

// The index 0..7 of the function among the type's functions, -1 when absent.
inline int32_t functionIndex(const zephrin::ItemInfoBase& type, uint16_t function) {
  for (int32_t i = 0; i < 8; ++i)
    if (type.functionId[i] == function) return i;
  return -1;
}

// The number a cell shows: the stack count of a stackable kind, else the
// uses of the charged kind, each only when the type stacks to 2 or more.
struct ItemNumber {
  int32_t value = 0;
  bool shown = false;
};
inline ItemNumber shownNumber(const zephrin::Item& item, const zephrin::ItemInfoBase& type) {
  if (type.wCountOrEndureMax < 2) return {};
  if (isStackableKind(type)) return {item.wCountOrEndure, true};
  if (isChargedKind(type)) return {static_cast<int32_t>(item.numberOfUses()), true};
  return {};
}

// The number a store's cell (the bank, the home) shows: the stack count of
// a kind that stacks to 2 or more, else the stored amount of the charged
// kind unless the record's maximum is 1.
inline ItemNumber storedNumber(const zephrin::Item& item, const zephrin::ItemInfoBase& type) {
  if (isStackableKind(type) && type.wCountOrEndureMax >= 2) return {item.wCountOrEndure, true};
  if (isChargedKind(type) && item.wCurrEndureMax != 1)
    return {static_cast<int32_t>(item.numberOfUses()), true};
  return {};
}

// How many a record counts as: its stack, its uses, or 1.
inline uint32_t pieceCount(const zephrin::Item& item, const zephrin::ItemInfoBase& type) {
  if (isStackableKind(type)) return item.wCountOrEndure;
  if (isChargedKind(type)) return item.numberOfUses();
  return 1;
}

}  // namespace client::dialogs
