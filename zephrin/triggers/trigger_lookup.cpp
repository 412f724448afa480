#include "common/trigger_lookup.h"

#include <lua.h>

#include "script/lua_manager.h"

namespace zephrin::detail {

bool findTriggerFunction(const TriggerPath& path, luabind::object& out) {
  LuaManager& manager = *LuaManager::getInstance();
  out = manager.getGlobals()["TRIGGER"];
  if (!manager.checkObjType(out, LUA_TTABLE, true, path.labels[0])) return false;
  out = out[path.table];
  if (!manager.checkObjType(out, LUA_TTABLE, true, path.labels[1])) return false;
  out = out[path.function];
  return manager.checkObjType(out, LUA_TFUNCTION, true, path.labels[2]);
}

}  // namespace zephrin::detail
