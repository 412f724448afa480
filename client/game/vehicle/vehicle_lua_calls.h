#pragma once
// The vehicle code's steps of a script call: the function of a table, the
// character's script value, the protected call that raises on failure, and
// the vehicle dialog's refresh. Inside a script call scope only.
#include <lua.h>

#include "client/scripts/table_function.h"

namespace client::characters {
class CClientCharBase;
}

namespace cvgame::vehicle {

using client::scripts::pushTableFunction;
// The character's script value; nil without a character.
void pushUnit(lua_State* L, const client::characters::CClientCharBase* character);
// Calls the pushed function; a failure raises for the scope to log.
void callPushed(lua_State* L, int nargs, int nresults);
// "Vehicle.VehicleDlg.refresh" through its cached reference, in a scope of
// its own; nothing while the scripts define none.
void refreshVehicleDialog(const char* label);

}  // namespace cvgame::vehicle
