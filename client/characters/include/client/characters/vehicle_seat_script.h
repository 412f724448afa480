#pragma once
// The script object of a character's vehicle seat ("getVehicleSeat"). The
// seats' own class lives above the characters: the code that registers it
// sets the maker; until then, and for a character without a seat, scripts
// get nil. Main thread only.
#include <luabind/object.hpp>

struct lua_State;

namespace client::characters {

class VehicleSeat;

using VehicleSeatObjectMaker = luabind::object (*)(lua_State* L, VehicleSeat& seat);

// Sets the maker; null leaves seats as nil.
void setVehicleSeatObjectMaker(VehicleSeatObjectMaker maker);
// The seat's script object; nil without a seat or a maker.
luabind::object vehicleSeatObject(lua_State* L, VehicleSeat* seat);

}  // namespace client::characters
