// The script class "CClientCharVehicle": the vehicle's record, seats, seat
// records, first player passenger, attribute record and the seat whose
// skill is in use. Registered with the seat and record classes after it.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_player.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/vehicle_db.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"

namespace cvgame::vehicle {

namespace {

// The seat's record; none (with an Error line) beyond the seats, and none
// for a seat without one.
ClientSeatInfo* seatInfo(CClientCharVehicle& vehicle, int index) {
  ClientSeat* seat = index >= 0 && index < vehicle.getSeatCount()
                         ? vehicle.getSeat(static_cast<uint8_t>(index))
                         : nullptr;
  if (seat == nullptr) {
    orvix::kernel::LogError("[getClientSeatInfo]: cSeatPos<%d> invalid! \r\n", index);
    return nullptr;
  }
  return seat->getSeatInfo();
}

ClientSeat* seatAt(CClientCharVehicle& vehicle, int index) {
  return index >= 0 && index < vehicle.getSeatCount() ? vehicle.getSeat(static_cast<uint8_t>(index))
                                                      : nullptr;
}

int seatCount(const CClientCharVehicle& vehicle) { return vehicle.getSeatCount(); }
int seatUsingSkill(const CClientCharVehicle& vehicle) { return vehicle._cSeatUsingSkill; }
void setSeatUsingSkill(CClientCharVehicle& vehicle, int seat) {
  vehicle._cSeatUsingSkill = static_cast<uint8_t>(seat);
}

}  // namespace

void CClientCharVehicle::registerScript() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L != nullptr && orvix::script::beginScriptRegistration(L, "CClientCharVehicle")) {
    using luabind::class_;
    luabind::module(
        L)[class_<CClientCharVehicle, client::characters::CClientCharBase>("CClientCharVehicle")
               .def("getVehicleInfo", &CClientCharVehicle::getVehicleInfo)
               .def("getSeatInfo", &seatInfo)
               .def("getSeat", &seatAt)
               .def("getSeatCount", &seatCount)
               .def("getFirstPlayerPassenger", &CClientCharVehicle::getFirstPlayerPassenger)
               .def("getAttribute", &CClientCharVehicle::getAttribute)
               .property("_cSeatUsingSkill", &seatUsingSkill, &setSeatUsingSkill)];
  }
  ClientSeat::registerScript();
  registerVehicleRecordScripts();
}

}  // namespace cvgame::vehicle
