// The process's script configuration values.
#include "client/scripts/script_values.h"

#include "script/lua_manager.h"

namespace client::scripts {

// Made after the script manager, so that the two formula references go
// before it at the process's end.
ScriptConfigValues& scriptConfigValues() {
  static ScriptConfigValues* made = [] {
    LuaManager::getInstance();
    static ScriptConfigValues values;
    return &values;
  }();
  return *made;
}

}  // namespace client::scripts
