// The vehicle code's steps of a script call.
#include "vehicle_lua_calls.h"

#include <luabind/luabind.hpp>

#include "client/characters/client_char_base.h"
#include "client/scripts/cached_functions.h"
#include "script/script_call.h"

namespace cvgame::vehicle {

void pushUnit(lua_State* L, const client::characters::CClientCharBase* character) {
  if (character != nullptr && character->_objUnit.is_valid())
    character->_objUnit.push(L);
  else
    lua_pushnil(L);
}

void callPushed(lua_State* L, int nargs, int nresults) {
  if (lua_pcall(L, nargs, nresults, 0) != 0) throw luabind::error(L);
}

void refreshVehicleDialog(const char* label) {
  orvix::script::ScriptCall(label, [](lua_State* L) {
    luabind::object& refresh = client::scripts::cachedFunction("Vehicle.VehicleDlg.refresh");
    if (!refresh.is_valid() || luabind::type(refresh) != LUA_TFUNCTION) return;
    refresh.push(L);
    callPushed(L, 0, 0);
  });
}

}  // namespace cvgame::vehicle
