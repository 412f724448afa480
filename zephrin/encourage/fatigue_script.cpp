/*
 * Gives the scripts the three fatigue types as globals and the setters of the shared fatigue rules
 * as functions, so that scripts can set the limits.
 */
#include <luabind/luabind.hpp>

#include "script/lua_manager.h"
#include "zephrin/fatigue_rules.h"

namespace zephrin {

void regFatigueLua() {
  LuaManager& manager = *LuaManager::getInstance();
  luabind::object& globals = manager.getGlobals();
  globals["FATIGUE_TYPE_NORMAL"] = FATIGUE_TYPE_NORMAL;
  globals["FATIGUE_TYPE_DE"] = FATIGUE_TYPE_DE;
  globals["FATIGUE_TYPE_NO"] = FATIGUE_TYPE_NO;
  using luabind::def;
  // The functions go into the main state, so the script manager must have created it before this
  // runs.
  luabind::module(manager.getMainState())[def("SetFatigueTime_DE", &SetFatigueTime_DE),
                                          def("SetFatigueTime_NO", &SetFatigueTime_NO),
                                          def("SetFatigueCallNormal", &SetFatigueCallNormal),
                                          def("SetFatigueCallDE", &SetFatigueCallDE),
                                          def("SetFatigueCallNO", &SetFatigueCallNO),
                                          def("setFatigueKickRule", &setFatigueKickRule)];
}

}  // namespace zephrin
