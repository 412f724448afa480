// The free functions of the registration's own list.
#include "gamelogic/function_scopes.h"

#include <luabind/luabind.hpp>

#include "orvix/kernel/clock.h"
#include "zephrin/game_logic_functions.h"
#include "zephrin/item_info.h"
#include "zephrin/item_info_script.h"
#include "zephrin/server_clock.h"

namespace zephrin::gamelogic {
namespace {

// The script names differ from the native ones: SMWholeRunTime reads getServerTime, while
// GetTickCount reads the kernel's GetTickMs.
uint32_t wholeRunTime() { return getServerTime(); }
uint32_t tickCount() { return orvix::kernel::GetTickMs(); }
// Script numbers arrive as int and keep their low 16 bits, as the native
// u16 parameter would.
bool gatherSkill(int id) { return isGatherSkill(static_cast<uint16_t>(id)); }
// 65737 is 65536 + 201, so it is tested as 201 and counts as a manufacture skill; -1 becomes 65535
// and does not.
bool manufactureSkill(int id) { return isManufactureSkill(static_cast<uint16_t>(id)); }
// The u16 result is widened to int, so scripts see 0 to 65535 and no negative number. For 131073
// (0x20001) the low half is 1 and the high half is 2.
int lowUint32(uint32_t value) { return LowUint32(value); }
int highUint32(uint32_t value) { return HighUint32(value); }

}  // namespace

luabind::scope collectTimeScope() { return luabind::def("SetGCCollectTime", &SetGCCollectTime); }
luabind::scope jobIndexScope() { return luabind::def("getJobIDByJobIndex", &getJobIDByJobIndex); }
luabind::scope serverRunTimeScope() { return luabind::def("SMWholeRunTime", &wholeRunTime); }
luabind::scope finalPriceScope() { return luabind::def("CalcFinalPrice", &CalcFinalPrice); }

// Several functions travel as one scope because luabind overloads the comma between scopes. The
// quoted names are what scripts call, so renaming a native function must leave them alone.
luabind::scope bitScopes() {
  using luabind::def;
  return def("luaBitAnd", &luaBitAnd), def("luaBitOr", &luaBitOr), def("MakeUint32", &MakeUint32),
         def("ShiftLeft", &ShiftLeft), def("ShiftRight", &ShiftRight), def("LowUint32", &lowUint32),
         def("HighUint32", &highUint32), def("OperateAnd", &OperateAnd);
}

luabind::scope strcmpScope() { return luabind::def("luaStrcmp", &luaStrcmp); }

// Binds the int wrappers above, not the native u16 functions, so that the narrowing happens in
// this file.
luabind::scope skillKindScopes() {
  return luabind::def("isGatherSkill", &gatherSkill),
         luabind::def("isManufactureSkill", &manufactureSkill);
}

luabind::scope tickCountScope() { return luabind::def("GetTickCount", &tickCount); }

// luabind takes the argument and result types from each function pointer, so changing a native
// signature also changes which script calls match.
luabind::scope itemKindScopes() {
  using luabind::def;
  return def("isItemCanStrengthen", &isItemCanStrengthen),
         def("isWeaponCanRefining", &isWeaponCanRefining),
         def("isItemCanIllusion", &isItemCanIllusion),
         def("getUpgradeQualityType", &getUpgradeQualityType),
         def("isWeaponCanSoul", &isWeaponCanSoul);
}

}  // namespace zephrin::gamelogic
