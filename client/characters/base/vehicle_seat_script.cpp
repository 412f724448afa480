// The maker of the script objects of vehicle seats.
#include "client/characters/vehicle_seat_script.h"

namespace client::characters {
namespace {

VehicleSeatObjectMaker g_maker = nullptr;

}  // namespace

void setVehicleSeatObjectMaker(VehicleSeatObjectMaker maker) { g_maker = maker; }

luabind::object vehicleSeatObject(lua_State* L, VehicleSeat* seat) {
  if (seat == nullptr || g_maker == nullptr) return {};
  return g_maker(L, *seat);
}

}  // namespace client::characters
