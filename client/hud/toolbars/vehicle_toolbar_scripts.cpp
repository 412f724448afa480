// The vehicle tool bar's script side: the repeat questions, the cool-down
// objects' methods, the vehicle window and the show hooks, and its class.
#include <lua.h>

#include <cmath>
#include <luabind/luabind.hpp>

#include "client/hud/toolbars/vehicle_toolbar.h"
#include "client/scripts/cached_functions.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::hud {

namespace {

using luabind::object;

// A script number as an integer ms value; 0 for one that is not finite,
// held within the 32-bit range.
int32_t wholeNumber(const object& value) {
  const double number = luabind::object_cast<double>(value);
  if (!std::isfinite(number)) return 0;
  if (number >= 2147483647.0) return INT32_MAX;
  if (number <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(number);
}

// table:method() of a table whose field is a function; false when the
// object is no such table or the answer no number.
bool callNumberMethod(const char* label, const object& table, const char* method, int32_t& answer) {
  if (table.interpreter() == nullptr || luabind::type(table) != LUA_TTABLE) return false;
  bool found = false;
  orvix::script::ScriptCall(label, [&](lua_State*) {
    const object function = table[method];
    if (luabind::type(function) != LUA_TFUNCTION) return;
    const object result = luabind::call_function<object>(function, table);
    if (luabind::type(result) != LUA_TNUMBER) return;
    answer = wholeNumber(result);
    found = true;
  });
  return found;
}

}  // namespace

bool CDlgVehicleMainToolbar::askAutoUse(const char* name, uint16_t id, uint8_t level) {
  const object& function = client::scripts::cachedFunction(name);
  if (function.interpreter() == nullptr || luabind::type(function) != LUA_TFUNCTION) return false;
  return orvix::script::ScriptCallResult(name, false, [&](lua_State*) {
    const object answer = luabind::call_function<object>(function, 0, 0, static_cast<int>(id),
                                                         static_cast<int>(level), 0, 0, 0);
    return luabind::type(answer) == LUA_TBOOLEAN && luabind::object_cast<bool>(answer);
  });
}

void CDlgVehicleMainToolbar::showVehicleDialog() {
  const object& function = client::scripts::cachedFunction("Vehicle.VehicleDlg.ShowHide");
  if (function.interpreter() == nullptr || luabind::type(function) != LUA_TFUNCTION) return;
  orvix::script::ScriptCall("g_funcShowHideVehicleDlg",
                            [&](lua_State*) { luabind::call_function<void>(function); });
}

void CDlgVehicleMainToolbar::showScripts(bool show) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  orvix::script::ScriptCall("CDlgVehicleMainToolbar::Show", [&](lua_State* state) {
    // The outline dialog's hook is looked up by its name each time.
    object outline = luabind::globals(state)["Vehicle"];
    for (const char* part : {"VehicleOutlineDlg", "show"}) {
      if (luabind::type(outline) != LUA_TTABLE) return;
      outline = outline[part];
    }
    if (luabind::type(outline) == LUA_TFUNCTION) luabind::call_function<void>(outline, show);
  });
  const object& onShow =
      client::scripts::cachedFunction("Vehicle.VehicleDlg.onVehicleMaintoolbarShow");
  if (onShow.interpreter() == nullptr || luabind::type(onShow) != LUA_TFUNCTION) return;
  orvix::script::ScriptCall("CDlgVehicleMainToolbar::Show",
                            [&](lua_State*) { luabind::call_function<void>(onShow, show); });
}

int32_t CDlgVehicleMainToolbar::getDelayTime(const object& cooldown) {
  int32_t delay = 0;
  return callNumberMethod("CDlgVehicleMainToolbar::getDelayTime", cooldown, "getDelayTime", delay)
             ? delay
             : 0;
}

bool CDlgVehicleMainToolbar::luaUpdateCD(const object& cooldown) {
  if (actionBar_) actionBar_->updateAll();
  int32_t left = 0;
  if (callNumberMethod("CDlgVehicleMainToolbar::luaUpdateCD", cooldown, "check", left) &&
      left <= 0 && vehicleToolbarWorld().regionSelectKind() != 3 && actionBar_)
    actionBar_->retryPendingUse();
  return true;
}

luabind::scope vehicleToolbarClass() {
  return luabind::class_<CDlgVehicleMainToolbar, MainToolbar>("CDlgVehicleMainToolbar")
      .def("updateCD", &CDlgVehicleMainToolbar::luaUpdateCD)
      .def("updateSkillPoints", &CDlgVehicleMainToolbar::updateSkillPoints);
}

}  // namespace client::hud
