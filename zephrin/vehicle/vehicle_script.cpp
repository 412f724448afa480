// The script view of the vehicle records. The type and seat records are
// byte-packed, so their properties go through getters that copy values: no
// reference to a packed field reaches the binding.
#include <luabind/luabind.hpp>

#include "script/lua_manager.h"
#include "zephrin/vehicle_records.h"

namespace zephrin {
namespace {

#define PACKED_GETTER(name, Record, field) \
  auto name(const Record& record) { return record.field; }
PACKED_GETTER(infoDbId, VehicleInfo, _nDBID)
PACKED_GETTER(infoType, VehicleInfo, _cType)
PACKED_GETTER(infoRace, VehicleInfo, _nRaceID)
PACKED_GETTER(infoJob, VehicleInfo, _nJobID)
PACKED_GETTER(infoStr, VehicleInfo, _wStrBase)
PACKED_GETTER(infoVit, VehicleInfo, _wVitBase)
PACKED_GETTER(infoAgi, VehicleInfo, _wAgiBase)
PACKED_GETTER(infoSta, VehicleInfo, _wStaBase)
PACKED_GETTER(infoInt, VehicleInfo, _wIntBase)
PACKED_GETTER(infoSpeed, VehicleInfo, _nMoveSpeed)
PACKED_GETTER(seatDriveMove, SeatInfo, _bDriveMove)
PACKED_GETTER(seatDriveTurn, SeatInfo, _bDriveTurn)
PACKED_GETTER(seatUserSkill, SeatInfo, _bAllowUserSkill)
#undef PACKED_GETTER

// Script indices arrive signed and are compared unsigned.
uint32_t skillId(const SeatInfo& seat, int index) {
  return seatSkillId(seat, static_cast<uint32_t>(index));
}
uint32_t skillLevel(const SeatInfo& seat, int index) {
  return seatSkillLevel(seat, static_cast<uint32_t>(index));
}

}  // namespace

void regVehicleLua() {
  using luabind::class_;
  luabind::module(LuaManager::getInstance()->getMainState())
      [class_<VehicleAttribute>("VehicleAttribute")
           .def_readwrite("_nCurHP", &VehicleAttribute::_nCurHP)
           .def_readwrite("_nCurMP", &VehicleAttribute::_nCurMP)
           .def_readwrite("_nCurEP", &VehicleAttribute::_nCurEP)
           .def_readwrite("_nMaxHP", &VehicleAttribute::_nMaxHP)
           .def_readwrite("_nMaxMP", &VehicleAttribute::_nMaxMP)
           .def_readwrite("_nMaxEP", &VehicleAttribute::_nMaxEP)
           .def_readwrite("_fBaseAttack", &VehicleAttribute::_fBaseAttack)
           .def_readwrite("_fExtAttack", &VehicleAttribute::_fExtAttack)
           .def_readwrite("_fAttackRange", &VehicleAttribute::_fAttackRange)
           .def_readwrite("_fBaseCritLv", &VehicleAttribute::_fBaseCritLv)
           .def_readwrite("_fExtCritLv", &VehicleAttribute::_fExtCritLv)
           .def_readwrite("_fExtCritChance", &VehicleAttribute::_fExtCritChance)
           .def_readwrite("_fBaseCritDmgRatio", &VehicleAttribute::_fBaseCritDmgRatio)
           .def_readwrite("_fExtCritDmgRatio", &VehicleAttribute::_fExtCritDmgRatio),
       class_<VehicleInfo>("VehicleInfo")
           .property("_nDBID", &infoDbId)
           .property("_sName", &vehicleName)
           .property("_cType", &infoType)
           .property("_nRaceID", &infoRace)
           .property("_nJobID", &infoJob)
           .property("_wStrBase", &infoStr)
           .property("_wVitBase", &infoVit)
           .property("_wAgiBase", &infoAgi)
           .property("_wStaBase", &infoSta)
           .property("_wIntBase", &infoInt)
           .property("_nMoveSpeed", &infoSpeed),
       class_<SeatInfo>("SeatInfo")
           .property("_sName", &seatName)
           .property("_bDriveMove", &seatDriveMove)
           .property("_bDriveTurn", &seatDriveTurn)
           .property("_bAllowUserSkill", &seatUserSkill)
           .def("getSkillID", &skillId)
           .def("getSkillLv", &skillLevel)];
}

}  // namespace zephrin
