#pragma once
// The script view of item descriptions and item sets: the read-only classes
// "ItemInfoBase" and "ItemSet", the functions "getItemHolyType",
// "getItemWeaponType" and "getUpgradeQualityType", the class
// "LevelMobGenData" (a name only), and the battle constants with the tables
// "BATTLETYPE", "RARE" and "WEAPONTYPE". "CalcAffectByMode" and
// "CalcAffectByPercentAbs" are scopes the game-logic registration places in
// its own list.
#include <cstdint>

#include <luabind/scope.hpp>

struct lua_State;

namespace zephrin {

struct ItemInfoBase;

// The Y value of the first function with id 1 whose X value has 0x2D in its
// upper 16 bits, for a pure weapon (nType 0x200) or a pure holy item
// (nType 0x20000000); 0 otherwise.
uint32_t getItemWeaponType(const ItemInfoBase& info);
uint32_t getItemHolyType(const ItemInfoBase& info);
// 1 for armour, 2 for a weapon whose weapon type has bits outside 0xE000,
// 3 for nType 0x800, else 0.
int32_t getUpgradeQualityType(const ItemInfoBase& info);

// 32-bit two's complement arithmetic with arithmetic right shifts.
int32_t CalcAffectByMode(int32_t mode, int32_t value, int32_t percent);
int32_t CalcAffectByPercentAbs(int32_t percent, int32_t base, int32_t value);

luabind::scope itemInfoScope();
luabind::scope calcAffectScope();
// Registers the item-info scopes on the state.
void registerItemInfoScript(lua_State* L);
// Sets the battle constants and tables as globals of the state.
void registerBattleConstants(lua_State* L);

}  // namespace zephrin
