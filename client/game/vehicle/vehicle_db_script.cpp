// The script view of the client's vehicle and seat records.
#include <luabind/luabind.hpp>

#include "client/game/vehicle/vehicle_db.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"

namespace cvgame::vehicle {
namespace {

// Script indices arrive signed; a negative one is no seat.
ClientSeatInfo* seatInfo(const ClientVehicleInfo& info, int index) {
  if (index < 0 || index > 255) return info.getClientSeatInfo(255);
  return info.getClientSeatInfo(static_cast<uint8_t>(index));
}

int32_t lookId(const ClientVehicleInfo& info) { return info._nLookID; }

}  // namespace

void registerVehicleRecordScripts() {
  using luabind::class_;
  lua_State* state = LuaManager::getInstance()->getMainState();
  if (!orvix::script::beginScriptRegistration(state, "ClientVehicleInfo")) return;
  // The classes as one parenthesised list, so that the subscript holds a
  // single expression.
  luabind::module(state)[(class_<GuiRect>("GuiRect")
                              .def_readonly("x", &GuiRect::x)
                              .def_readonly("y", &GuiRect::y)
                              .def_readonly("width", &GuiRect::width)
                              .def_readonly("height", &GuiRect::height),
                          class_<ClientVehicleInfo, zephrin::VehicleInfo>("ClientVehicleInfo")
                              .property("_nLookID", &lookId)
                              .def_readonly("_sGuiStyle", &ClientVehicleInfo::_sGuiStyle)
                              .def_readonly("_vGuiRect", &ClientVehicleInfo::_vGuiRect)
                              .def("getClientSeatInfo", &seatInfo),
                          class_<ClientSeatInfo, zephrin::SeatInfo>("SeatInfo")
                              .def_readonly("_bShowPanel", &ClientSeatInfo::_bShowPanel)
                              .def_readonly("_sAttachBone", &ClientSeatInfo::_sAttachBone)
                              .def_readonly("_sSitAction", &ClientSeatInfo::_sSitAction)
                              .def_readonly("_sGuiStyle", &ClientSeatInfo::_sGuiStyle)
                              .def_readonly("_vGuiRect", &ClientSeatInfo::_vGuiRect))];
}

}  // namespace cvgame::vehicle
