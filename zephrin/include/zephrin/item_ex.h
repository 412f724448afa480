#pragma once
// Item extra data: the attributes beyond the item record that the script
// item manager keeps ("ItemManager.ItemExtra" objects), their binary form
// that follows an item in chat links, and the bridges between both.
//
// Binary form: a head of group flags, rarity, name activation and a packed
// byte (bit 0 identified, bits 1-3 binding, bits 4-5 sex), then the groups
// whose flag is set, in flag order: 0 enchantment (u8 type, u8 value),
// 1 front name (u32), 2 behind name (u32), 3 quality (u8 limit, u8 level,
// four u16), 4 gear skill (u16), 5 experience format (u32), 6 level block
// (u32 type, u32 experience, u8 level, u8 available talents, and five
// talent bytes of two 4-bit talents each when the object has a talent
// table), 7 luck person (u8 length and at most 30 bytes). At most 76 bytes.
//
// The encoder writes a group only when all of it fits and leaves its flag
// clear otherwise; a luck-person name longer than 30 bytes is cut to 30.
// The decoder stores 0 for a field that does not fit and refuses names of
// 31 bytes or more.
#include <cstddef>
#include <cstdint>
#include <span>

#include <luabind/object.hpp>

namespace zephrin {

struct Item;

inline constexpr size_t kItemExMax = 76;
inline constexpr size_t kEquipEntrySize = 16;

// A value of the object through "ItemManager.ItemExtra.getValue": a number
// as u32, a boolean as 1 or 0, anything else 0xFFFFFFFF (logged).
uint32_t getItemExValue(const luabind::object& ex, const char* key);
uint32_t getItemTalentValue(const luabind::object& talents, int index);
// Stores through "ItemManager.ItemExtra.setValue"; false only when that
// function cannot be loaded.
bool setItemExValue(const luabind::object& ex, const char* key, uint8_t value);
bool setItemExValue(const luabind::object& ex, const char* key, uint16_t value);
bool setItemExValue(const luabind::object& ex, const char* key, uint32_t value);
bool setItemExValue(const luabind::object& ex, const char* key, bool value);
bool setItemTalentValue(const luabind::object& talents, int index, uint32_t value);

// The binary form of the object written into out; the bytes written, 0 on
// failure (logged).
int32_t encodeItemEx(const luabind::object& ex, std::span<uint8_t> out);
// The binary form read into the object; the bytes read, 0 on failure.
int32_t decodeItemEx(const luabind::object& ex, std::span<const uint8_t> bytes);

// A new extra-data object ("ItemManager.ItemExtra:new()"), or nil.
luabind::object newItemExtra();
// A new extra-data object filled from a table encoding (a mail
// attachment); nil (logged) when the bytes do not decode.
luabind::object buffer2ItemExt(const uint8_t* bytes, size_t size);
// A 16-byte equipment entry (id, slot, count, quality level, four holes)
// into the item record, and its quality level to the script item manager.
void setFromEquipEntry(const uint8_t* entry, Item& item, uint32_t databaseId);

}  // namespace zephrin
