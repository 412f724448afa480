// The script class "ClientSeat".
#include <luabind/luabind.hpp>

#include "client/characters/vehicle_seat_script.h"
#include "client/game/vehicle/client_seat.h"
#include "client/game/vehicle/vehicle_db.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"

namespace cvgame::vehicle {
namespace {

// Script slots arrive signed; a negative one is no slot.
uint32_t scriptSkillLevel(const ClientSeat& seat, int slot) {
  // Tested before the cast, which would turn -1 into 4294967295. The level includes the seat's
  // additions.
  return slot < 0 ? 0 : seat.getSkillLevel(static_cast<uint32_t>(slot));
}
const ClientSeatInfo* seatInfo(const ClientSeat& seat) { return seat.getSeatInfo(); }
// Looks the character up on each call, so a script may get nil for a seat whose passenger isn't
// found.
client::characters::CClientCharBase* passenger(const ClientSeat& seat) {
  return seat.getPassenger();
}

}  // namespace

void ClientSeat::registerScript() {
  using luabind::class_;
  lua_State* state = LuaManager::getInstance()->getMainState();
  // When this refuses, the whole rest is skipped, the object maker as well as the class.
  if (!orvix::script::beginScriptRegistration(state, "ClientSeat")) return;
  // A character's "getVehicleSeat" shows its seat through this class.
  client::characters::setVehicleSeatObjectMaker(
      [](lua_State* L, client::characters::VehicleSeat& seat) {
        // Only seats of this class can be shown through it; another kind of seat gives an empty
        // object. The script receives a plain pointer and doesn't own the seat, which must outlive
        // the script's use of it.
        auto* ours = dynamic_cast<ClientSeat*>(&seat);
        return ours != nullptr ? luabind::object(L, ours) : luabind::object();
      });
  // Scripts can read _cPos but not assign it.
  luabind::module(state)[class_<ClientSeat>("ClientSeat")
                             .def("getSeatInfo", &seatInfo)
                             .def("isEmpty", &ClientSeat::isEmpty)
                             .def_readonly("_cPos", &ClientSeat::_cPos)
                             .def("getPassenger", &passenger)
                             .def("getSkillLevel", &scriptSkillLevel)
                             .def("getSkillPoints", &ClientSeat::getSkillPoints)
                             .def("getBonePosition", &ClientSeat::getBonePosition)
                             .def("getLocalBonePosition", &ClientSeat::getLocalBonePosition)];
}

}  // namespace cvgame::vehicle
