/*
 * Binds the item description records to Lua through luabind, together with type and flag tests,
 * two scaling formulas and a set of battle constants. Script calls reach the record's arrays
 * through indexedValue, and the tests read bits of nType or flags. The two scope functions just
 * build bindings: registerItemInfoScript installs the first, while calcAffectScope hands its
 * result to a caller. The constants don't use luabind; registerBattleConstants writes them as Lua
 * globals through the plain Lua API.
 */
#include "zephrin/item_info_script.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "script/registration_once.h"
#include "zephrin/item_info.h"

namespace zephrin {
namespace {

// Wrapping products and negations: the arithmetic of 32-bit registers.
int32_t wrapMul(int32_t a, int32_t b) {
  // Signed overflow is undefined in C++, unsigned arithmetic wraps modulo 2^32. So 0x10000 times
  // 0x10000 gives 0 here.
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// The lowest int32_t has no positive counterpart and comes back unchanged.
int32_t wrapNeg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
int32_t wrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// nType has to equal exactType, so an item with further type bits gives 0. Otherwise the first of
// the eight slots with function 1 and a valueX from 0x2D0000 to 0x2DFFFF supplies its valueY, and
// 0 also means that no slot matched.
uint32_t typeFromFunctions(const ItemInfoBase& info, uint32_t exactType) {
  if (info.nType != exactType) return 0;
  for (int i = 0; i < 8; ++i)
    if (info.functionId[i] == 1 && (info.valueX[i] >> 16) == 0x2D) return info.valueY[i];
  return 0;
}

// Indices count from 0. A negative one turns into a huge unsigned number, -1 into 4294967295, and
// fails the same test as one that is too large; the script then gets a zero value. N is deduced
// from the array, so the bound follows the field's declaration.
template <class T, size_t N>
T indexedValue(const T (&values)[N], int index) {
  const uint32_t at = static_cast<uint32_t>(index);
  return at < N ? values[at] : T{};
}

// One shared bit is enough, so a mask with several bits asks for any of those types.
bool typeBit(const ItemInfoBase& info, uint32_t mask) { return (info.nType & mask) != 0; }

// Returns the first matching slot, 0 to 7, or -1. Lua treats both 0 and -1 as true, so a script
// has to compare the result with -1.
int havefunc(const ItemInfoBase& info, int id) {
  for (int i = 0; i < 8; ++i)
    if (info.functionId[i] == id) return i;
  return -1;
}

// Generates named functions rather than lambdas so that itemInfoScope can take their addresses.
#define TYPE_TEST(name, mask) \
  bool name(const ItemInfoBase& info) { return typeBit(info, mask); }
// Most masks below are a single bit. The one of isSellItem joins the twelve lowest bits with
// 0x20000000, so it also accepts whatever isWeapon, isRing or isHoly accept, but not an item with
// just 0x10000000 or 0x40000000.
TYPE_TEST(isWeapon, 0x200)
TYPE_TEST(isFmtExpContainer, 0x10000000)
TYPE_TEST(isSellItem, 0x20000FFF)
TYPE_TEST(isOffHand, 0x400)
TYPE_TEST(isRing, 0x100)
TYPE_TEST(isNeckLace, 0x80)
TYPE_TEST(isHelm, 0x1)
TYPE_TEST(isMask, 0x2)
TYPE_TEST(isHand, 0x8)
TYPE_TEST(isBack, 0x40)
TYPE_TEST(isBody, 0x4)
TYPE_TEST(isFoot, 0x10)
TYPE_TEST(isLeg, 0x20)
TYPE_TEST(isHoly, 0x20000000)
TYPE_TEST(isUnExpendable, 0x40000000)
#undef TYPE_TEST

#define FLAG_TEST(name, bit) \
  bool name(const ItemInfoBase& info) { return (info.flags >> (bit)) & 1u; }
FLAG_TEST(isBindObtained, 10)
FLAG_TEST(isBindEquiped, 8)
FLAG_TEST(isBindUsed, 9)
FLAG_TEST(isTrade, 2)
#undef FLAG_TEST

struct LevelMobGenData {};

}  // namespace

uint32_t getItemWeaponType(const ItemInfoBase& info) { return typeFromFunctions(info, 0x200); }
uint32_t getItemHolyType(const ItemInfoBase& info) { return typeFromFunctions(info, 0x20000000); }

// Sorts an item into 1, 2, 3 or 0 for none of these. The order of the tests counts: an item with
// one of the seven lowest type bits gives 1 whatever else is set.
int32_t getUpgradeQualityType(const ItemInfoBase& info) {
  if ((info.nType & 0x7F) != 0) return 1;
  const int32_t r = info.nType == 0x800 ? 3 : 0;
  // Needs a weapon type with some bit outside 0xE000: 0x2000 alone gives 0, 0x2001 gives 2.
  // getItemWeaponType returns 0 unless nType is exactly 0x200, so a weapon with more type bits
  // doesn't get 2.
  if ((info.nType & 0x200) != 0 && (getItemWeaponType(info) & ~0xE000u) != 0) return 2;
  return r;
}

// percent counts in 256ths: value 200 with percent 128 gives 25600 >> 8 = 100 in mode 1 and -100
// in mode 3. Mode 2 ignores percent, and an unknown mode returns the value unchanged.
int32_t CalcAffectByMode(int32_t mode, int32_t value, int32_t percent) {
  switch (mode) {
    case 1: return wrapMul(value, percent) >> 8;
    case 2: return wrapNeg(value);
    // Negating before the shift affects rounding, because the shift rounds down: 3 * 128 = 384
    // gives 1 in mode 1, but -384 gives -2 here.
    case 3: return wrapNeg(wrapMul(value, percent)) >> 8;
    default: return value;
  }
}

// Adds a share of value to base, with percent again in 256ths. For a negative percent the product
// is negated first, so base 10, value 100 and percent -128 give 10 + (12800 >> 8) = 60, the same
// as percent 128.
int32_t CalcAffectByPercentAbs(int32_t percent, int32_t base, int32_t value) {
  // 255 stands for the full value. The formula below would fall short: 255 * 100 >> 8 is 99.
  if (percent == 255) return wrapAdd(base, value);
  if (percent >= 0) return wrapAdd(base, wrapMul(percent, value) >> 8);
  return wrapAdd(base, wrapNeg(wrapMul(percent, value)) >> 8);
}

// The unary plus turns a lambda without captures into a plain function pointer, whose signature
// luabind can deduce. The commas join the classes and functions into one scope. Is_1h_Weapon and
// Is_2h_Weapon test the bits they are passed, not the record they are called on.
luabind::scope itemInfoScope() {
  using luabind::class_;
  using luabind::def;
  return class_<ItemSet>("ItemSet")
             .def(
                 "GetItemSetFunc",
                 +[](const ItemSet& set, int i) { return indexedValue(set.functionId, i); })
             .def(
                 "GetItemSetValueX",
                 +[](const ItemSet& set, int i) { return indexedValue(set.valueX, i); })
             .def(
                 "GetItemSetValueY",
                 +[](const ItemSet& set, int i) { return indexedValue(set.valueY, i); }),
         class_<ItemInfoBase>("ItemInfoBase")
             .def_readonly("nID", &ItemInfoBase::nID)
             .def_readonly("nType", &ItemInfoBase::nType)
             .def_readonly("wCountOrEndureMax", &ItemInfoBase::wCountOrEndureMax)
             .def_readonly("_wNeedTarget", &ItemInfoBase::_wNeedTarget)
             .def_readonly("_nTargetSort", &ItemInfoBase::_nTargetSort)
             .def(
                 "checkNeedTargetType",
                 +[](const ItemInfoBase& info, uint32_t bits) {
                   // True if at least one of the asked bits is set; a mask of 0 gives false.
                   return (info._wNeedTarget & bits) != 0;
                 })
             .def_readonly("_wSetID", &ItemInfoBase::_wSetID)
             .def(
                 "getUseCondition",
                 +[](const ItemInfoBase& info, int i) {
                   return static_cast<int>(indexedValue(info.useCondition, i));
                 })
             .def(
                 "getUseConditionValue",
                 +[](const ItemInfoBase& info, int i) {
                   return indexedValue(info.useConditionValue, i);
                 })
             .def(
                 "getItemInfoBaseFunc",
                 +[](const ItemInfoBase& info, int i) { return indexedValue(info.functionId, i); })
             .def(
                 "getItemInfoBaseValueX",
                 +[](const ItemInfoBase& info, int i) { return indexedValue(info.valueX, i); })
             .def(
                 "getItemInfoBaseValueY",
                 +[](const ItemInfoBase& info, int i) { return indexedValue(info.valueY, i); })
             .property(
                 "_cRare", +[](const ItemInfoBase& info) { return static_cast<int>(info._cRare); })
             .def_readonly("_nNextQualityID", &ItemInfoBase::_nNextQualityID)
             .def("isWeapon", &isWeapon)
             .def("isFmtExpContainer", &isFmtExpContainer)
             .def("Is_SellItem", &isSellItem)
             .def("Is_OffHand", &isOffHand)
             .def("Is_Ring", &isRing)
             .def("Is_NeckLace", &isNeckLace)
             .def("Is_Helm", &isHelm)
             .def("Is_Mask", &isMask)
             .def("Is_Hand", &isHand)
             .def("Is_Back", &isBack)
             .def("Is_Body", &isBody)
             .def("Is_Foot", &isFoot)
             .def("Is_Leg", &isLeg)
             .def("Is_Holy", &isHoly)
             .def("Is_UnExpendable", &isUnExpendable)
             .def(
                 "Is_1h_Weapon",
                 +[](const ItemInfoBase&, uint32_t bits) { return (bits & 0x1FF) != 0; })
             .def(
                 "Is_2h_Weapon",
                 +[](const ItemInfoBase&, uint32_t bits) { return (bits & ~0x1FFu) != 0; })
             .def("havefunc", &havefunc)
             .def(
                 "getCDID", +[](const ItemInfoBase& info) { return info.cooldownId; })
             .def("isBindObtained", &isBindObtained)
             .def("isBindEquiped", &isBindEquiped)
             .def("isBindUsed", &isBindUsed)
             .property(
                 "_cLvl", +[](const ItemInfoBase& info) { return static_cast<int>(info._cLvl); })
             .def("isTrade", &isTrade),
         def("getItemHolyType", &getItemHolyType), def("getItemWeaponType", &getItemWeaponType),
         def("getUpgradeQualityType", &getUpgradeQualityType),
         class_<LevelMobGenData>("LevelMobGenData");
}

luabind::scope calcAffectScope() {
  return luabind::def("CalcAffectByMode", &CalcAffectByMode),
         luabind::def("CalcAffectByPercentAbs", &CalcAffectByPercentAbs);
}

// Does nothing when beginScriptRegistration returns false. The module has no name, so the classes
// and functions become Lua globals.
void registerItemInfoScript(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "registerItemInfoScript")) return;
  luabind::module(L)[itemInfoScope()];
}

namespace {

struct Constant {
  const char* name;
  double value;
};

// Leaves the Lua stack as it found it: each setfield pops the number pushed before it, and the
// last one pops the table. A global already under that name is replaced as a whole, not merged.
void setTable(lua_State* L, const char* table, std::initializer_list<Constant> constants) {
  lua_newtable(L);
  for (const Constant& c : constants) {
    lua_pushnumber(L, c.value);
    // The table is at -2 because the number lies on top of it.
    lua_setfield(L, -2, c.name);
  }
  // LUA_GLOBALSINDEX exists in Lua 5.1 and was removed in 5.2, so this code is tied to the older
  // API.
  lua_setfield(L, LUA_GLOBALSINDEX, table);
}

}  // namespace

// Scripts reach the battle types as BATTLETYPE.BATTLETYPE_PVE, while the names in kGlobals stand
// alone without a table in front.
void registerBattleConstants(lua_State* L) {
  setTable(L, "BATTLETYPE",
           {{"BATTLETYPE_PVE", 0},
            {"BATTLETYPE_QUEST", 1},
            {"BATTLETYPE_PVP", 2},
            {"BATTLETYPE_GUILDWAR", 3},
            {"BATTLETYPE_DUEL", 4},
            {"BATTLETYPE_NPC", 5},
            {"BATTLETYPE_GM", 6},
            {"BATTLETYPE_LUA", 7},
            {"BATTLETYPE_DUELVERBAL", 8},
            {"BATTLETYPE_PVPVERBAL", 9}});
  static constexpr Constant kGlobals[] = {
      {"BATTLE_MAX_BATTLE_ROLE", 30},
      {"BATTLE_MAX_BATTLE_ROLE_HALF", 15},
      {"BATTLECOMMAND_NONE", 0},
      {"BATTLE_COMMAND_COMMON", 1},
      {"BATTLE_COMMAND_ITEM", 2},
      {"BATTLE_COMMAND_SKILL", 3},
      {"BATTLE_COMMAND_PROFESSION", 4},
      {"BATTLE_TARGETTYPE_ALLY", 16},
      {"BATTLE_TARGETTYPE_SELFONLY", 32},
      {"BATTLE_SKILLCOMMON_NONE", 0},
      {"BATTLE_SKILLCOMMON_MELEE", 1},
      {"BATTLE_SKILLCOMMON_RANGE", 2},
      {"BATTLE_SKILLCOMMON_DEFENCE", 3},
      {"BATTLE_SKILLCOMMON_PROTECT", 4},
      {"BATTLE_SKILLCOMMON_SUMMONPET", 5},
      {"BATTLE_SKILLCOMMON_CALLBACKPET", 6},
      {"BATTLE_SKILLCOMMON_ESCAPE", 7},
      {"BATTLE_SKILLCOMMON_ITEM", 8},
      {"BATTLE_SKILLCOMMON_TAMEPET", 9},
      {"BATTLE_SKILLCOMMON_AUTOREVIVE", 10},
      {"BATTLE_CHAR_MOB", 0},
      {"BATTLE_CHAR_PLAYER", 1},
      {"BATTLE_CHAR_PET", 2},
      {"FRIEND_DELETE_ALL_FLAG", -255},
  };
  for (const Constant& c : kGlobals) {
    lua_pushnumber(L, c.value);
    lua_setfield(L, LUA_GLOBALSINDEX, c.name);
  }
  setTable(L, "RARE",
           {{"RECIPE_UINT32_PER_SKILL", 40},
            {"RECIPE_NUM_PER_PAGE", 30},
            {"MANUFACTURE_SKILL_WEAPON", 201},
            {"MANUFACTURE_SKILL_ARMOR", 204},
            {"MANUFACTURE_SKILL_CONSUME", 210}});
  // 65536 is bit 16, the first above the low 16 bits.
  setTable(L, "WEAPONTYPE", {{"WEAPONTYPE_16", 65536}});
}

}  // namespace zephrin
