// The "orvix_load" table of load-time scripts.
#include "orvix/engine/material/prepare_load.h"

#include <lua.h>

#include "script/lua_manager.h"
#include "script/script_call.h"

namespace orvix::engine {

// Returns the global script table "orvix_load" and creates it when the global holds anything but a
// table, nil included. After newTable the global is read again, because result still holds the
// earlier value.
luabind::object PrepareLoad() {
  luabind::object result;
  orvix::script::ScriptCall("orvix::engine::PrepareLoad()", [&](lua_State*) {
    LuaManager* manager = LuaManager::getInstance();
    luabind::object& globals = manager->getGlobals();
    result = globals["orvix_load"];
    if (luabind::type(result) != LUA_TTABLE) {
      manager->newTable(globals, "orvix_load");
      result = globals["orvix_load"];
    }
  });
  return result;
}

}  // namespace orvix::engine
